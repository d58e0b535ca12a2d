/*
 * Keeps the saved profile and the account's cloud copy in step. Control runs as a chain of
 * callbacks: OnStart logs in, OnLoginSuccess calls Synchronise, that uploads first if needed and
 * then GetUserData downloads, and OnGetUserDataSuccess writes the cloud values into Prefs(). From
 * then on OnFrame sends a fresh snapshot from setupUserData at intervals. The static flags
 * hasLoggedIn and hasDownloaded carry over from one scene's manager to the next, and SetUserData
 * sends nothing until both are true. The login and synchronising callbacks hold a Ref to the
 * manager and do nothing once it is gone.
 */
#include "online/AuthManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "app/GameContent.h"
#include "online/ReadyText.h"
#include "online/ReadyTextCatalogue.h"
#include "platform/Device.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "profile/InsSelectPlayer.h"
#include "profile/RosterBuilder.h"
#include "profile/StringUtils.h"

namespace {

using SU = StringUtils;

StaticReset resetAuthManager([] {
  AuthManager::instance = nullptr;
  AuthManager::hasLoggedIn = false;
  AuthManager::hasDownloaded = false;
});

// The whole text must be one number that fits an int: "12" passes, while "", "12a" and an
// overflowing value fail. "12a" still leaves 12 in *out, so callers must test the result before
// using it.
bool ParseInt(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  return ec == std::errc() && p == end && !text.empty();
}

// The integers of a JSON list (anything else in it is skipped).
std::vector<int> IntList(const Json& list) {
  std::vector<int> out;
  if (!list.is_array()) return out;
  for (const Json& v : list)
    if (v.is_number_integer()) out.push_back(v.get<int>());
  return out;
}

// The entry of head index i in a map written as an object with decimal keys.
bool MapEntry(const Json& record, const char* map, int i, int* out) {
  // Each lookup is guarded by contains, because operator[] on a const Json must not be given a
  // missing key. *out is written only on success.
  if (!record.contains(map) || !record[map].is_object()) return false;
  const Json& m = record[map];
  const std::string key = std::to_string(i);
  if (!m.contains(key) || !m[key].is_number_integer()) return false;
  *out = m[key].get<int>();
  return true;
}

// Gives a snapshot as one text, so that two snapshots can be compared as strings. Json sorts its
// keys, which makes the text independent of the order in which the entries were added.
std::string Canonical(const GameBackend::UserData& data) {
  Json j = Json::object();
  for (const auto& [k, v] : data) j[k] = v;
  return j.dump();
}

}  // namespace

void AuthManager::OnStart() {
  GameBackend* backend = GameBackendService();
  // OnDestroy clears instance, so a manager in a later scene normally comes through here again.
  // The title id has to be set before the login below.
  if (!instance) {
    if (backend) backend->SetTitleId(titleID);
    instance = this;
  }
  if (!hasLoggedIn) {
    GetDeviceId(false);
    LoginWithDeviceID();
  } else {
    SetUserData();
  }
}

void AuthManager::OnDestroy() {
  // A second manager that never became the instance must not clear the pointer to the first.
  if (instance == this) instance = nullptr;
}

// The result says only whether this is Android, not whether an identifier was found; uniqueID is
// set on every platform.
bool AuthManager::GetDeviceId(bool /*silent*/) {
  // On a phone the platform's identifier is the system's own (Android's secure "android_id");
  // on the desktop it is the random id kept in the data folder's "device-id".
  uniqueID = Device::identifier();
  return Device::platform() == "Android";
}

bool AuthManager::CheckForSupportedMobilePlatform() {
  const std::string p = Device::platform();
  return p == "Android" || p == "iOS";
}

void AuthManager::LoginWithDeviceID() {
  GameBackend* backend = GameBackendService();
  if (!backend) return DebugLog("accounts: no account service is set up");
  backend->LoginWithCustomId(uniqueID, true,
                             [self = Ref<AuthManager>(this)](std::optional<LoginResult> result,
                                                             std::optional<BackendError> error) {
                               if (!self) return;  // its scene has gone; the next manager logs in
                               if (result) self->OnLoginSuccess(*result);
                               else self->OnLoginFailure(error.value_or(BackendError{}));
                             });
}

void AuthManager::OnLoginSuccess(const LoginResult& result) {
  hasLoggedIn = true;
  DebugLog("accounts: logged in as " + result.playerId + (result.newlyCreated ? " (new account)" : ""));
  // The first login on a profile reloads the scene. The saved flag is set before the load, so the
  // second login goes on to Synchronise instead of reloading for ever, and hasLoggedIn is cleared
  // so that the new manager's OnStart takes the login branch.
  if (Prefs().GetInt("HasFirstTimeLogin", 0) == 0) {
    Prefs().SetInt("HasFirstTimeLogin", 1);
    hasLoggedIn = false;
    Scenes().Load(Scenes().activeScene());  // the reloaded scene's manager logs in again
    return;
  }
  Synchronise();
}

void AuthManager::OnLoginFailure(const BackendError& error) { DebugLog("accounts: login failed: " + error.message); }

void AuthManager::Synchronise() {
  GameBackend* backend = GameBackendService();
  if (!backend || synchronising_) return;
  // With nothing to upload the download starts directly. The flag is still false here, as
  // GetUserData sets it itself and returns at once when it finds it true.
  if (!HasUnsyncedChanges()) return GetUserData();
  synchronising_ = true;
  DebugLog("accounts: uploading progress made since the last upload before downloading");
  const GameBackend::UserData data = setupUserData();
  backend->UpdateUserData(data, [self = Ref<AuthManager>(this), data](std::optional<BackendError> error) {
    if (!self) return;
    // Cleared before the error test, so that a failed upload can be tried again from OnFrame, and
    // before GetUserData, which would otherwise refuse to start.
    self->synchronising_ = false;
    if (error) return DebugLog("accounts: upload before the download failed: " + error->message);
    Prefs().SetString(kSyncedKey, Canonical(data));
    self->GetUserData();
  });
}

void AuthManager::GetUserData() {
  GameBackend* backend = GameBackendService();
  if (!backend || synchronising_) return;
  synchronising_ = true;
  backend->GetUserData({}, [self = Ref<AuthManager>(this)](std::optional<GameBackend::UserData> data,
                                                           std::optional<BackendError> error) {
    if (!self) return;
    self->synchronising_ = false;
    if (data) self->OnGetUserDataSuccess(*data);
    else self->OnGetUserDataFail(error.value_or(BackendError{}));
  });
}

// hasDownloaded stays false, so uploads remain held back and OnFrame calls Synchronise again after
// the next interval.
void AuthManager::OnGetUserDataFail(const BackendError& error) {
  DebugLog("accounts: reading the cloud copy failed: " + error.message);
}

// Handles each cloud key by itself, so a missing or unreadable one leaves its local values alone
// without stopping the rest. Coins and results are replaced by the cloud's numbers, but heads,
// texts, emoji and packs are only ever added: one that the cloud does not list keeps its local
// state.
void AuthManager::OnGetUserDataSuccess(const GameBackend::UserData& data) {
  auto text = [&](const char* key) -> const std::string* {
    auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
  };
  auto record = [&](const char* key) -> std::optional<Json> {
    const std::string* t = text(key);
    if (!t) return std::nullopt;
    // The last argument turns parse exceptions off; bad text comes back as a discarded value.
    // Since only objects get through, callers can index the result by key, and a missing list
    // reads as null, which IntList turns into an empty one.
    Json j = Json::parse(*t, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      DebugLog(std::string("accounts: the cloud value of ") + key + " is not readable; kept the local one");
      return std::nullopt;
    }
    return j;
  };

  for (auto [cloud, local] : {std::pair{"coins", &SU::str_money}, {"win", &SU::win}, {"lose", &SU::lose},
                              {"draw", &SU::draw}}) {
    const std::string* t = text(cloud);
    int value = 0;
    if (t && ParseInt(*t, &value)) Prefs().SetInt(*local, value);
    else if (t) DebugLog(std::string("accounts: the cloud value of ") + cloud + " is not a number; kept the local one");
  }

  if (std::optional<Json> players = record("unlocked_players")) {
    const std::vector<int> listed = IntList((*players)["unlocked_Players"]);
    for (int i = 0; i < GameContent::kHeadCount; ++i) {
      if (std::ranges::find(listed, i) == listed.end()) continue;
      int v = 0;
      if (MapEntry(*players, "speed_values", i, &v)) Prefs().SetInt(SU::Key(SU::str_point_speed, i), v);
      if (MapEntry(*players, "shoot_values", i, &v)) Prefs().SetInt(SU::Key(SU::str_point_shoot, i), v);
      if (MapEntry(*players, "jump_values", i, &v)) Prefs().SetInt(SU::Key(SU::str_point_jump, i), v);
      // The open mark is the head's number counted from 1: head index 4 is stored as 5.
      // setupUserData tests roster entries against the same k + 1.
      Prefs().SetInt(SU::Key(SU::str_open_head, i), i + 1);
      if (MapEntry(*players, "level_values", i, &v))
        Prefs().SetInt(SU::Key(SU::level_head, i), std::clamp(v, 1, GameContent::kUpgradeLevels));
    }
    // Done before RememberSynced, whose snapshot takes ownership from the roster's lst_open_player
    // when there is a roster.
    if (InsSelectPlayer::instance) InsSelectPlayer::instance->ResetOpenPlayers();
  }

  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  // An index outside the catalogue is dropped: with ten entries, 0 to 9 are accepted and 10 is
  // not.
  for (auto [cloud, local, count] : {std::tuple{"unlocked_texts", "unlocked_text", catalogue.text_messages.size()},
                                     {"unlocked_emojis", "unlocked_emoji", catalogue.text_emojis.size()}}) {
    if (std::optional<Json> unlocked = record(cloud))
      for (int n : IntList((*unlocked)["unlocked_purchasable"]))
        if (n >= 0 && size_t(n) < count) Prefs().SetInt(SU::Key(local, n), 1);
  }

  if (std::optional<Json> packs = record("unlocked_packs"); packs && (*packs)["unlocked_packs"].is_array()) {
    // Only the owned flags of the shop's packs: a cloud value never names any other profile key.
    for (const Json& k : (*packs)["unlocked_packs"]) {
      // The type is tested first because get_ref throws on a value that is not a string.
      const bool known = k.is_string() && std::ranges::any_of(catalogue.packs, [&](const ShopPackInfo& p) {
                           return k.get_ref<const std::string&>() == "owned_pack" + p.name;
                         });
      if (known) Prefs().SetInt(k.get<std::string>(), 1);
      else DebugLog("accounts: ignored an unknown pack in the cloud copy");
    }
  }

  if (ReadyText::instance) ReadyText::instance->ReloadUnlockedMessages();
  // Set after all the values are written, as it lets SetUserData replace the cloud copy. The
  // snapshot comes last so that it records the merged profile.
  hasDownloaded = true;
  RememberSynced();
}

// Builds both the upload and the text that HasUnsyncedChanges compares, so equal profiles must
// give equal output: heads and items go in by rising index. Changing the format makes an already
// synced profile look changed, and its next login then uploads before it downloads.
GameBackend::UserData AuthManager::setupUserData() const {
  GameBackend::UserData data;
  data["coins"] = std::to_string(Prefs().GetInt(SU::str_money, 0));
  data["win"] = std::to_string(Prefs().GetInt(SU::win, 0));
  data["lose"] = std::to_string(Prefs().GetInt(SU::lose, 0));
  data["draw"] = std::to_string(Prefs().GetInt(SU::draw, 0));

  OrderedJson players = OrderedJson::object();
  players["unlocked_Players"] = OrderedJson::array();
  for (const char* map : {"speed_values", "jump_values", "shoot_values", "level_values"})
    players[map] = OrderedJson::object();
  const InsSelectPlayer* roster = InsSelectPlayer::instance;
  for (int k = 0; k < GameContent::kHeadCount; ++k) {
    // The roster's list decides where it has an entry for this head; without a roster, or past the
    // list's end, the saved profile is asked through IsOwned, which counts from 1.
    const bool owned = roster && size_t(k) < roster->lst_open_player.size()
                           ? roster->lst_open_player[size_t(k)] == k + 1
                           : InsSelectPlayer::IsOwned(k + 1);
    if (!owned) continue;
    // A head whose points were never saved is sent with its base points, so every owned head has
    // an entry in all four maps.
    const HeadBasePoints base = BasePointsOf(k);
    const std::string i = std::to_string(k);
    players["unlocked_Players"].push_back(k);
    players["speed_values"][i] = Prefs().GetInt(SU::Key(SU::str_point_speed, k), base.speed);
    players["shoot_values"][i] = Prefs().GetInt(SU::Key(SU::str_point_shoot, k), base.shoot);
    players["jump_values"][i] = Prefs().GetInt(SU::Key(SU::str_point_jump, k), base.jump);
    players["level_values"][i] = Prefs().GetInt(SU::Key(SU::level_head, k), 1);
  }
  data["unlocked_players"] = players.dump();

  const ReadyTextCatalogue& catalogue = ReadyTextCatalogue::Current();
  for (auto [cloud, local, count] : {std::tuple{"unlocked_texts", "unlocked_text", catalogue.text_messages.size()},
                                     {"unlocked_emojis", "unlocked_emoji", catalogue.text_emojis.size()}}) {
    // The nested braces make an object with one key, so the list is present even when empty. Items
    // 3 and 5 unlocked give {"unlocked_purchasable":[3,5]}.
    OrderedJson unlocked = {{"unlocked_purchasable", OrderedJson::array()}};
    for (int n = 0; size_t(n) < count; ++n)
      if (Prefs().GetInt(SU::Key(local, n), 0) == 1) unlocked["unlocked_purchasable"].push_back(n);
    data[cloud] = unlocked.dump();
  }

  OrderedJson packs = {{"unlocked_packs", OrderedJson::array()}};
  for (const ShopPackInfo& pack : catalogue.packs)
    if (Prefs().GetInt("owned_pack" + pack.name, 0) == 1) packs["unlocked_packs"].push_back("owned_pack" + pack.name);
  data["unlocked_packs"] = packs.dump();
  return data;
}

bool AuthManager::HasUnsyncedChanges() const {
  // A profile without the key has never been synced and counts as unchanged, so its first login
  // downloads the cloud copy without uploading over it.
  return Prefs().HasKey(kSyncedKey) && Prefs().GetString(kSyncedKey) != Canonical(setupUserData());
}

void AuthManager::RememberSynced() const { Prefs().SetString(kSyncedKey, Canonical(setupUserData())); }

void AuthManager::SetUserData() {
  GameBackend* backend = GameBackendService();
  if (!backend) return;
  if (!hasLoggedIn || !hasDownloaded) {
    // Until the cloud copy has been read, an upload could replace progress kept there.
    DebugLog("accounts: upload skipped: the cloud copy has not been read yet");
    return;
  }
  const GameBackend::UserData data = setupUserData();
  // The callback records the snapshot that was sent, not the profile at reply time, so coins won
  // during the request still count as unsynced.
  backend->UpdateUserData(data, [data](std::optional<BackendError> error) {
    if (error) return DebugLog("accounts: upload failed: " + error->message);
    Prefs().SetString(kSyncedKey, Canonical(data));
  });
}

void AuthManager::OnFrame() {
  _time += Time::deltaTime();
  if (_time < _interval) return;
  // A download that has not worked yet comes before any upload.
  if (hasLoggedIn && !hasDownloaded) Synchronise();
  else SetUserData();
  if (InsSelectPlayer::instance) InsSelectPlayer::instance->ResetOpenPlayers();
  // Subtracting keeps the surplus, so the rhythm does not drift: 5.25 s leaves 0.25 s. After 12 s,
  // 7 s remain, and the remainder by 5 leaves 2 s.
  _time -= _interval;
  // After a long pause one upload stands for all the missed ones.
  if (_time >= _interval) _time = std::fmod(_time, _interval);
}
