#pragma once
// The second ad network's set-up, kept for the whole run: initialises the network with the game id
// of the running platform and hands every callback of the network to the scene's ad units.
#include <string>

#include "platform/Advertising.h"
#include "platform/SceneObjects.h"

class AdNetworkSetup : public Component, public AdNetworkListener {
 public:
  static inline AdNetworkSetup* instance = nullptr;

  // Settings.
  std::string androidGameId = "house-test-game-android";
  std::string iOSGameId = "house-test-game-ios";
  bool testMode = true;

  // Creates the set-up for the whole run (a copy made while one exists removes itself).
  static void Create();

  void OnInitialized(bool ok, const std::string& message) override;
  void OnAdLoaded(const std::string& unitId) override;
  void OnAdFailedToLoad(const std::string& unitId, const std::string& error, const std::string& message) override;
  void OnAdShowStart(const std::string& unitId) override;
  void OnAdClicked(const std::string& unitId) override;
  void OnAdShowFailed(const std::string& unitId, const std::string& error, const std::string& message) override;
  void OnAdShowComplete(const std::string& unitId, AdShowState state) override;

 private:
  void OnCreate() override;
  void OnDestroy() override;
};
