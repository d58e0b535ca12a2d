/*
 * Runs the mediation service's adverts: it records consent, paces interstitials by counting
 * presses, and pays for rewarded videos. Screens call the static Inter and Reward, which pass the
 * request to the current scene's object or drop it when there is none. What is on screen is held
 * in process-wide flags that the service's callbacks clear, so an advert can outlast the object
 * that asked for it. A video's result goes through CompleteReward to the screen that offered the
 * reward, and each such screen is checked for null because it may be gone.
 */
#include "ads/NewAds.h"

#include <utility>

#include "ads/AdsManager.h"
#include "competitions/FullTime.h"
#include "match/GameController.h"
#include "platform/Advertising.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/DailyController.h"
#include "profile/Dailygift.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

namespace {

bool interstitialOnScreen = false;
bool videoOnScreen = false;
// One slot, not a queue: the action to run when the current interstitial closes, empty when
// nothing waits.
std::function<void()> afterInterstitial;

}  // namespace

static StaticReset resetNewAds([] {
  interstitialOnScreen = false;
  videoOnScreen = false;
  afterInterstitial = nullptr;
  NewAds::instance = nullptr;
  NewAds::buttonShopPresses = 0;
  NewAds::exhibitionButtonPresses = 0;
});

namespace {

// The active mediation ids live on the advert manager; without it the service's test ids serve.
const AdUnitIds& Ids() { return AdsManager::instance ? AdsManager::instance->active : AdsManager::kTestIds; }

}  // namespace

NewAds& NewAds::Create() { return CreateObject("NewAds").AddComponent<NewAds>(); }

void NewAds::OnStart() {
  if (!isInit) AdMediationService().Initialize(Ids().idApp);
  // The first object to start keeps the slot until it is destroyed; a later one does not take over
  // while it is set.
  if (!instance) instance = this;
}

void NewAds::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- Consent ----

bool NewAds::ConsentMissing() { return !AdMediationService().consent().has_value(); }

void NewAds::AcceptPersonalAdsButton() { Accept(true); }
void NewAds::AcceptRandomAdsButton() { Accept(false); }

void NewAds::Accept(bool personalised) {
  AdMediation& service = AdMediationService();
  // The choice is set before the service is initialised, so that initialisation already runs with
  // the player's answer.
  service.SetConsent(personalised);
  service.Initialize(Ids().idApp);
  if (panelAdsPrefs) panelAdsPrefs->Hide();
  isInit = true;
}

// ---- Interstitials ----

void NewAds::ShowInterAds(ButtonType type) {
  switch (type) {
    case ButtonType::CoinShopButton:
    case ButtonType::ExhibitionButton: {
      // An advert on every third press of the kind.
      int& presses = type == ButtonType::CoinShopButton ? buttonShopPresses : exhibitionButtonPresses;
      // The counter goes 0, 1, 2 on the first two presses; the third finds 2, shows the advert and
      // returns it to 0. The two kinds count separately, so shop presses never bring an exhibition
      // advert nearer.
      if (presses >= 2) {
        ShowInterstitial();
        presses = 0;
      } else {
        presses += 1;
      }
      break;
    }
    case ButtonType::OneTimeAdsButton:
      ShowInterstitial();
      // This advert also restarts the shop's pacing: the next CoinShopButton advert is again three
      // presses away.
      buttonShopPresses = 0;
      break;
  }
}

void NewAds::ShowInterstitial() {
  // Set before the service is called, so a callback that runs at once still leaves the flag false.
  interstitialOnScreen = true;
  AdMediationService().ShowInterstitial(Ids().idFull, [] {
    interstitialOnScreen = false;
    // The slot is emptied before the action runs, so the action may itself ask for an interstitial
    // and store a new follow-up without losing it.
    if (std::function<void()> next = std::exchange(afterInterstitial, nullptr)) next();
  });
}

bool NewAds::InterstitialOnScreen() { return interstitialOnScreen; }
bool NewAds::AdvertOnScreen() { return interstitialOnScreen || videoOnScreen; }

void NewAds::AfterInterstitial(std::function<void()> next) {
  // With no interstitial showing, no callback would come to run the action, so it runs here,
  // before the call returns.
  if (!interstitialOnScreen) {
    next();
    return;
  }
  afterInterstitial = std::move(next);
}

void NewAds::Inter(ButtonType type) {
  if (instance) instance->ShowInterAds(type);
}

// ---- Rewarded videos ----

void NewAds::ShowRewardVideo(RewardType rewardType) {
  AdMediation& service = AdMediationService();
  // Checked before the flag is raised: with no video there would be no callback to lower it, and
  // AdvertOnScreen would stay true and keep EscapeKey silent.
  if (!service.rewardedVideoReady()) {
    DebugLog("ads: no rewarded video to show");
    ShowCantLoadNotice(rewardType);
    return;
  }
  videoOnScreen = true;
  service.ShowRewardedVideo(Ids().idReward, [rewardType](bool completed) {
    videoOnScreen = false;
    // The screen may have gone while the video ran; its scene's advert object pays.
    if (instance) instance->CompleteReward(completed, rewardType);
  });
}

void NewAds::Reward(RewardType rewardType) {
  if (instance) instance->ShowRewardVideo(rewardType);
}

void NewAds::CompleteReward(bool completed, RewardType rewardType) {
  if (!completed) return;  // skipped or failed: nothing is paid
  switch (rewardType) {
    case RewardType::DoubleDaily:
      if (DailyController::instance) DailyController::instance->GetPrizeX2();
      break;
    case RewardType::DailyGift:
      if (Dailygift::instance) Dailygift::instance->GetGift();
      break;
    case RewardType::DoubleMatchReward:
      if (FullTime* ft = FullTime::instance) {
        // Adds the match amount once more, while the label shows the doubled sum: for 150, 150
        // coins are added and the text reads 300. Hiding the button keeps the offer from being
        // taken again.
        Coins::Add(ft->amountMoneyMatch);
        ft->text_AmoutMoneyMatch->text = std::to_string(2 * ft->amountMoneyMatch);
        ft->btnx2->Hide();
      }
      break;
    case RewardType::PanelSaveMe:
      // A watched save-me video is worth the life it offered.
      if (GameController::Instance) GameController::Instance->SaveMe();
      break;
  }
}

void NewAds::ShowCantLoadNotice(RewardType rewardType) {
  switch (rewardType) {
    case RewardType::DoubleDaily:
      if (DailyController::instance && DailyController::instance->obj_cant_ads)
        DailyController::instance->obj_cant_ads->Show();
      break;
    case RewardType::DailyGift:
      if (Dailygift::instance && Dailygift::instance->txt_cantloadvideo)
        Dailygift::instance->txt_cantloadvideo->gameObject().Show();
      break;
    case RewardType::DoubleMatchReward:
      if (FullTime::instance && FullTime::instance->txt_cantloadvideo)
        FullTime::instance->txt_cantloadvideo->gameObject().Show();
      break;
    case RewardType::PanelSaveMe:
      if (GameController::Instance && GameController::Instance->cantLoadAds) GameController::Instance->cantLoadAds->Show();
      break;
  }
}
