#pragma once
// Advertising: an ad-mediation service (consent, interstitials, rewarded videos that report whether
// they were watched to the end) and a second ad network (initialise with a game id and a test flag,
// load and show ad units, with callbacks). Both are outside services; on desktop a local provider
// shows house adverts. Callbacks arrive on the game thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual std::optional<bool> consent() const = 0;  // nullopt until the player has chosen
  virtual void SetConsent(bool personalised) = 0;
  virtual void Initialize(std::string_view appId) = 0;
  virtual bool initialized() const = 0;
  // Whether an advert of the kind can be shown now (one is loaded and nothing else is on screen).
  virtual bool interstitialReady() const = 0;
  virtual bool rewardedVideoReady() const = 0;
  // closed runs once the advert is gone, or at once when it could not be shown.
  virtual void ShowInterstitial(std::string_view unitId, std::function<void()> closed) = 0;
  // completed is true only when the video ran to its end; false when it was closed early or could
  // not be shown.
  virtual void ShowRewardedVideo(std::string_view unitId, std::function<void(bool completed)> done) = 0;
};

enum class AdShowState { Completed, Skipped, Unknown };
// What a unit of the second network shows; a unit's format is fixed when it is set up.
enum class AdFormat { Interstitial, Rewarded };

class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void OnInitialized(bool ok, const std::string& message) = 0;
  virtual void OnAdLoaded(const std::string& unitId) = 0;
  virtual void OnAdFailedToLoad(const std::string& unitId, const std::string& error, const std::string& message) = 0;
  virtual void OnAdShowStart(const std::string& unitId) = 0;
  virtual void OnAdClicked(const std::string& unitId) = 0;
  virtual void OnAdShowFailed(const std::string& unitId, const std::string& error, const std::string& message) = 0;
  virtual void OnAdShowComplete(const std::string& unitId, AdShowState state) = 0;
};

// Every callback of a unit goes to the listener given at initialisation, which must outlive the
// network's use.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize(std::string_view gameId, bool testMode, AdNetworkListener* listener) = 0;
  virtual void Load(std::string_view unitId, AdFormat format) = 0;
  virtual void Show(std::string_view unitId, AdFormat format) = 0;
};

// The process's providers; the local house-advert provider by default (nullptr restores it).
AdMediation& AdMediationService();
AdNetwork& SecondAdNetwork();
void SetAdProviders(AdMediation* mediation, AdNetwork* network);
