#pragma once
// The mediation service's side of the adverts in a scene: the consent buttons, the interstitials
// that certain buttons ask for (paced by press counters) and the rewarded videos with the rewards
// they pay when watched to the end.
#include <functional>

#include "platform/SceneObjects.h"

class NewAds : public Component {
 public:
  enum class ButtonType { CoinShopButton = 0, ExhibitionButton = 1, OneTimeAdsButton = 2 };
  enum class RewardType { DoubleDaily = 0, DailyGift = 1, DoubleMatchReward = 2, PanelSaveMe = 3 };

  static inline NewAds* instance = nullptr;
  // Press counters, process-wide and never stored.
  static inline int buttonShopPresses = 0;       // CoinShopButton and OneTimeAdsButton
  static inline int exhibitionButtonPresses = 0;  // ExhibitionButton

  bool isInit = false;  // the mediation service was initialised from the consent panel

  // Set by the scene: the menu's consent panel (null on other screens).
  GameObject* panelAdsPrefs = nullptr;

  void AcceptPersonalAdsButton();
  void AcceptRandomAdsButton();
  // Whether the player still has to make the consent choice.
  static bool ConsentMissing();

  // One press of a button of the kind; shows an interstitial when the kind's pacing says so.
  void ShowInterAds(ButtonType type);
  // Asks for a rewarded video; CompleteReward pays when it was watched to the end. A video that
  // cannot be shown pays nothing and shows the requesting screen's notice.
  void ShowRewardVideo(RewardType rewardType);
  void CompleteReward(bool completed, RewardType rewardType);

  // Whether an interstitial asked for here is on screen now. What the player asked for while it
  // shows runs once it has closed (at once when none shows); a newer request replaces an older.
  static bool InterstitialOnScreen();
  // An interstitial or a rewarded video asked for here is on screen.
  static bool AdvertOnScreen();
  static void AfterInterstitial(std::function<void()> next);

  // The same calls for screens that may run without the advert object in their scene.
  static void Inter(ButtonType type);
  static void Reward(RewardType rewardType);

  // The scene's advert object.
  static NewAds& Create();

 private:
  void OnStart() override;
  void OnDestroy() override;

  void Accept(bool personalised);
  void ShowInterstitial();
  void ShowCantLoadNotice(RewardType rewardType);
};
