/*
 * Keeps one advert manager for the run and decides what follows an advert. InterstitialAdUnit
 * calls ShowUIFullAds when its advert ends, and RewardedAdUnit, which showRewardAdsVideo asks for
 * a video, calls RewardOK once one was watched to the end. Both look at the active scene first, so
 * what happens depends on where the player is then.
 */
#include "ads/AdsManager.h"

#include "ads/RewardedAdUnit.h"
#include "app/Menu.h"
#include "match/GameController.h"
#include "match/UIManager.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"


static StaticReset resetAdsManager([] {
  AdsManager::instance = nullptr;
  AdsManager::mode_show_ful_ads.clear();
});

void AdsManager::Create() { CreateObject("AdsManager").AddComponent<AdsManager>(); }

void AdsManager::OnCreate() {
  if (!KeepForRun(gameObject(), "AdsManager")) return;  // a twin: the first manager stays
  instance = this;
}

void AdsManager::OnDestroy() {
  // A twin is destroyed too, and it must not clear the first manager's pointer.
  if (instance == this) instance = nullptr;
}

void AdsManager::OnStart() {
  timeBetweenShowAds = 40;
  if (!isTesting) active = android;
  lastTimeShowAds = kEarliest;
}

void AdsManager::showFullAds() {
  const DateTime now = Clock().Now();
  // After start-up the last time is kEarliest, so the first call only stores the time. A call 10 s
  // later runs the continuation (10 <= 40); one 41 s later stores the time again.
  if (TotalSeconds(now, lastTimeShowAds) <= timeBetweenShowAds) {
    ShowUIFullAds();
  } else {
    lastTimeShowAds = now;
  }
}

void AdsManager::ShowUIFullAds() {
  const std::string& scene = Scenes().activeScene();
  const bool inMatch = scene == "Game";
  if (inMatch && mode_show_ful_ads == "Survival") {
    Time::SetTimeScale(1);
  } else if ((inMatch && mode_show_ful_ads == "Setting") || scene == "Training") {
    if (UIManager::Instance && UIManager::Instance->panelSetting) UIManager::Instance->panelSetting->Show();
  }
}

void AdsManager::showRewardAdsVideo() {
  if (RewardedAdUnit::instance) RewardedAdUnit::instance->ShowAd();
}

void AdsManager::RewardOK() {
  if (Scenes().activeScene() != "Game") return;
  Time::SetTimeScale(1);
  GameController::int_SaveMe -= 1;
  if (GameController::Instance && GameController::Instance->panelSaveMe)
    GameController::Instance->panelSaveMe->Hide();
  // A missing key reads as 1, so the first reward then stores 0.
  if (Menu::mode == Menu::MODE::WORLDCUP) Prefs().SetInt("isStage1", Prefs().GetInt("isStage1", 1) - 1);
  Scenes().Load("Game");
}
