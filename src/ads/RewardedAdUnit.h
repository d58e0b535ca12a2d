#pragma once
// A rewarded unit of the second network in a scene: loads and shows its videos and pays through the
// advert manager when one of its own was watched to the end.
#include <string>

#include "platform/Advertising.h"
#include "platform/SceneObjects.h"

class RewardedAdUnit : public Component {
 public:
  static inline RewardedAdUnit* instance = nullptr;

  // Settings: the unit of each platform; unitId is the running platform's, picked on creation.
  std::string androidAdUnitId = "Rewarded_Android";
  std::string iOSAdUnitId = "Rewarded_iOS";
  std::string unitId;

  void LoadAd();
  void ShowAd();

  // The network's callbacks for this unit (other units' are ignored).
  void OnAdFailedToLoad(const std::string& unit, const std::string& error, const std::string& message);
  void OnAdShowFailed(const std::string& unit, const std::string& error, const std::string& message);
  void OnAdShowComplete(const std::string& unit, AdShowState state);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};
