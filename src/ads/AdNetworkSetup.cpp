#include "ads/AdNetworkSetup.h"

#include "ads/InterstitialAdUnit.h"
#include "ads/RewardedAdUnit.h"
#include "platform/Device.h"
#include "platform/Log.h"

static StaticReset resetAdNetworkSetup([] { AdNetworkSetup::instance = nullptr; });

void AdNetworkSetup::Create() { CreateObject("AdNetworkSetup").AddComponent<AdNetworkSetup>(); }

void AdNetworkSetup::OnCreate() {
  if (!KeepForRun(gameObject(), "AdNetworkSetup")) return;  // a twin: the first set-up stays
  instance = this;
  const std::string& gameId = Device::platform() == "iOS" ? iOSGameId : androidGameId;
  SecondAdNetwork().Initialize(gameId, testMode, this);
}

void AdNetworkSetup::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  SecondAdNetwork().Initialize({}, testMode, nullptr);  // no callbacks to a set-up that is gone
}

void AdNetworkSetup::OnInitialized(bool ok, const std::string& message) {
  if (!ok) DebugLog("ads: second network initialisation failed: " + message);
}

// A loaded advert waits for its unit's ShowAd; a shown one needs nothing at its start.
void AdNetworkSetup::OnAdLoaded(const std::string&) {}
void AdNetworkSetup::OnAdShowStart(const std::string&) {}

// The units of the active scene each pick their own callbacks out of the rest.

void AdNetworkSetup::OnAdFailedToLoad(const std::string& unitId, const std::string& error, const std::string& message) {
  if (RewardedAdUnit::instance) RewardedAdUnit::instance->OnAdFailedToLoad(unitId, error, message);
  if (InterstitialAdUnit::instance) InterstitialAdUnit::instance->OnAdFailedToLoad(unitId, error, message);
}

void AdNetworkSetup::OnAdClicked(const std::string& unitId) {
  if (InterstitialAdUnit::instance) InterstitialAdUnit::instance->OnAdClicked(unitId);
}

void AdNetworkSetup::OnAdShowFailed(const std::string& unitId, const std::string& error, const std::string& message) {
  if (RewardedAdUnit::instance) RewardedAdUnit::instance->OnAdShowFailed(unitId, error, message);
  if (InterstitialAdUnit::instance) InterstitialAdUnit::instance->OnAdShowFailed(unitId, error, message);
}

void AdNetworkSetup::OnAdShowComplete(const std::string& unitId, AdShowState state) {
  if (RewardedAdUnit::instance) RewardedAdUnit::instance->OnAdShowComplete(unitId, state);
  if (InterstitialAdUnit::instance) InterstitialAdUnit::instance->OnAdShowComplete(unitId, state);
}
