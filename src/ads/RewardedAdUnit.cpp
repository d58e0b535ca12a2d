#include "ads/RewardedAdUnit.h"

#include "ads/AdsManager.h"
#include "ads/InterstitialAdUnit.h"
#include "platform/Device.h"
#include "platform/Log.h"

static StaticReset resetRewardedAdUnit([] { RewardedAdUnit::instance = nullptr; });

void RewardedAdUnit::OnCreate() {
  instance = this;  // the unit of the newest scene
  unitId = Device::platform() == "iOS" ? iOSAdUnitId : androidAdUnitId;
}

void RewardedAdUnit::OnStart() { LoadAd(); }  // the first advert, ready by the time it is wanted

void RewardedAdUnit::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RewardedAdUnit::LoadAd() { SecondAdNetwork().Load(unitId, AdFormat::Rewarded); }

void RewardedAdUnit::ShowAd() {
  SecondAdNetwork().Show(unitId, AdFormat::Rewarded);
  InterstitialAdUnit::isShowFull = false;
}

void RewardedAdUnit::OnAdFailedToLoad(const std::string& unit, const std::string& error, const std::string& message) {
  if (unit == unitId) DebugLog("ads: " + unit + " failed to load (" + error + "): " + message);
}

void RewardedAdUnit::OnAdShowFailed(const std::string& unit, const std::string& error, const std::string& message) {
  if (unit == unitId) DebugLog("ads: " + unit + " failed to show (" + error + "): " + message);
}

void RewardedAdUnit::OnAdShowComplete(const std::string& unit, AdShowState state) {
  // Only a video of this unit watched to the end pays, and never while the network's last advert
  // was its interstitial.
  if (unit != unitId || state != AdShowState::Completed || InterstitialAdUnit::isShowFull) return;
  if (AdsManager::instance) AdsManager::instance->RewardOK();
  LoadAd();
}
