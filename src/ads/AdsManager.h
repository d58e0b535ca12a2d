#pragma once
// The advert manager kept for the whole run: the after-ad gate and its continuation by scene, the
// second network's rewarded video and its reward, and the (empty) banner operations.
#include <string>

#include "platform/SceneObjects.h"
#include "platform/WallClock.h"

// The mediation service's application and unit ids.
struct AdUnitIds {
  std::string idApp, idBanner, idFull, idReward, idOpenApp;
};

class AdsManager : public Component {
 public:
  static inline AdsManager* instance = nullptr;
  // The after-ad continuation key: "Survival" during a survival match, "Setting" from the pause
  // panel.
  static inline std::string mode_show_ful_ads;

  bool isTesting = true;  // the active ids stay the test ids
  float timeBetweenShowAds = 40;
  DateTime lastTimeShowAds = kEarliest;

  // Ids of the mediation service (settings): the active ones, test ids unless start-up copies the
  // production ids of Android over them.
  AdUnitIds active = kTestIds;
  AdUnitIds android;
  static inline const AdUnitIds kTestIds{"house-test-app", "house-test-banner", "house-test-interstitial",
                                         "house-test-rewarded", "house-test-app-open"};

  static constexpr DateTime kEarliest{1, 1, 1, 0, 0, 0};

  // The after-ad gate: within timeBetweenShowAds of the last reset the continuation runs;
  // otherwise the gate is reset and nothing else happens.
  void showFullAds();
  // The continuation after an advert, by the active scene.
  void ShowUIFullAds();
  void showRewardAdsVideo();
  // The second network's rewarded video was watched: the save-me offer of a match is taken.
  void RewardOK();

  // No banner is ever shown.
  void requestBannerAmod() {}
  void showBanner() {}
  void hideBanner() {}
  void HandleBannerLoaded() {}

  // Creates the manager for the whole run (a copy made while one exists removes itself).
  static void Create();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};
