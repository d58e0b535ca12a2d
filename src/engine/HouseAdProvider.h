#pragma once
// The local advertising provider of desktop and test runs: it stands in for both the mediation
// service and the second ad network and shows house adverts (HouseAdvert) instead of an outside
// network's. The player's consent choice is kept in the profile store under "ads_consent".
#include <set>
#include <string>

#include "platform/Advertising.h"

class HouseAdProvider : public AdMediation, public AdNetwork {
 public:
  static HouseAdProvider& Get();

  // Whether the provider has adverts to offer. Without fill nothing loads and nothing shows, as
  // when a network has no advert for this player; tests switch it off. On at each start.
  void SetFill(bool fill) { fill_ = fill; }

  std::optional<bool> consent() const override;
  void SetConsent(bool personalised) override;
  void Initialize(std::string_view appId) override;
  bool initialized() const override { return initialized_; }
  bool interstitialReady() const override;
  bool rewardedVideoReady() const override;
  void ShowInterstitial(std::string_view unitId, std::function<void()> closed) override;
  void ShowRewardedVideo(std::string_view unitId, std::function<void(bool completed)> done) override;

  void Initialize(std::string_view gameId, bool testMode, AdNetworkListener* listener) override;
  void Load(std::string_view unitId, AdFormat format) override;
  void Show(std::string_view unitId, AdFormat format) override;

  // Back to the state of a fresh process.
  void Reset();

 private:
  bool Ready() const;

  bool fill_ = true;
  bool initialized_ = false;
  AdNetworkListener* listener_ = nullptr;
  std::set<std::string, std::less<>> loaded_;  // units of the second network with an advert loaded
};
