#pragma once
// This device's account at the game backend, and the cloud copy of the most valuable parts of the
// profile: coins, results, the owned heads with their upgrades, the unlocked ready texts, emoji and
// packs. Logs in once per run (creating the account when it is missing), restores the cloud copy
// after the login and uploads the local values every 5 s while its scene is open. Every failure is
// only written to the debug log; the local profile stays as it is.
//
// Progress is never lost to an old cloud copy: the profile keeps the cloud copy as it was when the
// two last agreed ("cloud_synced"); when the local values have moved on since then (played while
// the backend was out of reach) the login uploads them before it downloads.
#include <string>

#include "platform/GameBackend.h"
#include "platform/SceneObjects.h"

class AuthManager : public Component {
 public:
  static inline AuthManager* instance = nullptr;
  static inline bool hasLoggedIn = false;  // a login has succeeded in this run
  // The cloud copy has been read since the login, so uploads may replace it.
  static inline bool hasDownloaded = false;

  static constexpr const char* kSyncedKey = "cloud_synced";

  std::string uniqueID;
  std::string titleID;  // set by the scene from the settings
  float _time = 0;      // seconds since the last upload
  float _interval = 5;  // seconds between uploads

  bool GetDeviceId(bool silent);
  void LoginWithDeviceID();
  void OnLoginSuccess(const LoginResult& result);
  void OnLoginFailure(const BackendError& error);
  void GetUserData();
  void OnGetUserDataSuccess(const GameBackend::UserData& data);
  void OnGetUserDataFail(const BackendError& error);
  void SetUserData();
  // The upload: "coins", "win", "lose", "draw", "unlocked_players", "unlocked_texts",
  // "unlocked_emojis", "unlocked_packs".
  GameBackend::UserData setupUserData() const;
  static bool CheckForSupportedMobilePlatform();

  // Whether the local values have changed since the profile and the cloud copy last agreed.
  bool HasUnsyncedChanges() const;

 private:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  // After the login: the download, preceded by an upload of local progress the cloud lacks.
  void Synchronise();
  void RememberSynced() const;
  bool synchronising_ = false;
};
