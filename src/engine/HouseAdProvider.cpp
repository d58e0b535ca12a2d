/*
 * Serves house adverts through both the mediation and the second-network interface, and stands in
 * for either one when no other provider is set. The mediation side answers through the callback
 * passed with each request. The network side answers through a listener, and needs Initialize,
 * then Load, then Show for each advert. Both sides depend on the same fill switch and on no other
 * advert being open.
 */
#include "engine/HouseAdProvider.h"

#include "engine/HouseAdvert.h"
#include "platform/Log.h"
#include "platform/SceneObjects.h"
#include "platform/SettingsStore.h"

namespace {

constexpr const char* kConsentKey = "ads_consent";

AdMediation* mediation = nullptr;
AdNetwork* network = nullptr;

StaticReset resetProvider([] { HouseAdProvider::Get().Reset(); });

}  // namespace

AdMediation& AdMediationService() { return mediation ? *mediation : HouseAdProvider::Get(); }
AdNetwork& SecondAdNetwork() { return network ? *network : HouseAdProvider::Get(); }
// The pointers are kept but not owned, so the providers must outlive their use; null brings back
// the house provider.
void SetAdProviders(AdMediation* m, AdNetwork* n) {
  mediation = m;
  network = n;
}

HouseAdProvider& HouseAdProvider::Get() {
  static HouseAdProvider provider;
  return provider;
}

void HouseAdProvider::Reset() {
  fill_ = true;
  initialized_ = false;
  listener_ = nullptr;
  loaded_.clear();
}

// ---- Mediation ----

std::optional<bool> HouseAdProvider::consent() const {
  // No stored answer is kept apart from a refusal, so callers can tell that the player has not
  // been asked.
  if (!Prefs().HasKey(kConsentKey)) return std::nullopt;
  return Prefs().GetInt(kConsentKey) == 1;
}

void HouseAdProvider::SetConsent(bool personalised) { Prefs().SetBool(kConsentKey, personalised); }

void HouseAdProvider::Initialize(std::string_view) { initialized_ = true; }

bool HouseAdProvider::Ready() const { return fill_ && !HouseAdvert::IsOpen(); }
bool HouseAdProvider::interstitialReady() const { return initialized_ && Ready(); }
bool HouseAdProvider::rewardedVideoReady() const { return initialized_ && Ready(); }

void HouseAdProvider::ShowInterstitial(std::string_view unitId, std::function<void()> closed) {
  // When no advert opens, closed runs at once, so a caller waiting on it still continues.
  if (!interstitialReady() || !HouseAdvert::Open(HouseAdvert::Kind::Interstitial, [closed](bool) { closed(); })) {
    DebugLog("ads: interstitial " + std::string(unitId) + " not shown: no advert available");
    closed();
  }
}

void HouseAdProvider::ShowRewardedVideo(std::string_view unitId, std::function<void(bool completed)> done) {
  if (!rewardedVideoReady() || !HouseAdvert::Open(HouseAdvert::Kind::RewardedVideo, done)) {
    DebugLog("ads: rewarded video " + std::string(unitId) + " not shown: no advert available");
    // An advert that was not shown counts as not completed.
    done(false);
  }
}

// ---- Second network ----

void HouseAdProvider::Initialize(std::string_view, bool, AdNetworkListener* listener) {
  // The listener hears back before this call returns. With a null listener, Load and Show do
  // nothing.
  listener_ = listener;
  if (listener_) listener_->OnInitialized(true, "house adverts");
}

void HouseAdProvider::Load(std::string_view unitId, AdFormat) {
  if (!listener_) return;
  const std::string unit(unitId);
  if (!fill_) {
    listener_->OnAdFailedToLoad(unit, "NO_FILL", "no house advert to offer");
    return;
  }
  loaded_.insert(unit);
  listener_->OnAdLoaded(unit);
}

void HouseAdProvider::Show(std::string_view unitId, AdFormat format) {
  if (!listener_) return;
  const std::string unit(unitId);
  auto loaded = loaded_.find(unitId);
  // An earlier load is not enough: fill is checked again and no advert may be open. A refused show
  // leaves the load in place for another try.
  if (!fill_ || loaded == loaded_.end() || HouseAdvert::IsOpen()) {
    listener_->OnAdShowFailed(unit, "NOT_READY", "no house advert loaded for this unit");
    return;
  }
  loaded_.erase(loaded);  // each load is shown once
  // Reported before opening, so the start comes ahead of the completion.
  listener_->OnAdShowStart(unit);
  const auto kind = format == AdFormat::Rewarded ? HouseAdvert::Kind::RewardedVideo : HouseAdvert::Kind::Interstitial;
  HouseAdvert::Open(kind, [this, unit](bool completed) {
    // The listener is looked up when the advert ends, so a Reset in between means no report.
    if (listener_) listener_->OnAdShowComplete(unit, completed ? AdShowState::Completed : AdShowState::Skipped);
  });
}
