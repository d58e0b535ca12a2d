#include "ads/InterstitialAdUnit.h"

#include "ads/AdsManager.h"
#include "platform/Device.h"
#include "platform/Log.h"

static StaticReset resetInterstitialAdUnit([] {
  InterstitialAdUnit::instance = nullptr;
  InterstitialAdUnit::isShowFull = false;
});

void InterstitialAdUnit::OnCreate() {
  instance = this;  // the unit of the newest scene
  unitId = Device::platform() == "iOS" ? iOSAdUnitId : androidAdUnitId;
}

void InterstitialAdUnit::OnStart() { LoadAd(); }  // the first advert, ready by the time it is wanted

void InterstitialAdUnit::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void InterstitialAdUnit::LoadAd() { SecondAdNetwork().Load(unitId, AdFormat::Interstitial); }

void InterstitialAdUnit::ShowAd() {
  isShowFull = true;
  SecondAdNetwork().Show(unitId, AdFormat::Interstitial);
}

void InterstitialAdUnit::OnAdFailedToLoad(const std::string& unit, const std::string& error,
                                          const std::string& message) {
  if (unit != unitId) return;
  DebugLog("ads: " + unit + " failed to load (" + error + "): " + message);
  // Tried again after a pause, so a network without adverts is not asked every frame.
  StartSequence(waitReload());
}

Sequence InterstitialAdUnit::waitReload() {
  co_await WaitRealtime(kReloadDelay);
  LoadAd();
}

void InterstitialAdUnit::OnAdClicked(const std::string& unit) {
  if (unit == unitId) Ended();
}

void InterstitialAdUnit::OnAdShowFailed(const std::string& unit, const std::string& error, const std::string& message) {
  if (unit != unitId) return;
  DebugLog("ads: " + unit + " failed to show (" + error + "): " + message);
  Ended();  // the game goes on as after a shown advert
}

void InterstitialAdUnit::OnAdShowComplete(const std::string& unit, AdShowState) {
  if (unit == unitId) Ended();
}

void InterstitialAdUnit::Ended() {
  if (!isShowFull) return;
  if (Time::timeScale() == 0) Time::SetTimeScale(1);
  if (AdsManager::instance) AdsManager::instance->ShowUIFullAds();
  LoadAd();
}
