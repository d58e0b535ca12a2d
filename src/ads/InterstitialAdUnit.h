#pragma once
// An interstitial unit of the second network in a scene: loads and shows its adverts; when one ends
// (watched, clicked or failed to show) the advert manager's continuation runs.
#include <string>

#include "platform/Advertising.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class InterstitialAdUnit : public Component {
 public:
  static inline InterstitialAdUnit* instance = nullptr;
  // The last advert shown by the second network is this interstitial (not a rewarded video).
  static inline bool isShowFull = false;

  static constexpr float kReloadDelay = 5;  // seconds before a failed load is tried again

  // Settings: the unit of each platform; unitId is the running platform's, picked on creation.
  std::string androidAdUnitId = "Interstitial_Android";
  std::string iOSAdUnitId = "Interstitial_iOS";
  std::string unitId;

  void LoadAd();
  void ShowAd();

  // The network's callbacks for this unit (other units' are ignored).
  void OnAdFailedToLoad(const std::string& unit, const std::string& error, const std::string& message);
  void OnAdClicked(const std::string& unit);
  void OnAdShowFailed(const std::string& unit, const std::string& error, const std::string& message);
  void OnAdShowComplete(const std::string& unit, AdShowState state);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  Sequence waitReload();
  void Ended();
};
