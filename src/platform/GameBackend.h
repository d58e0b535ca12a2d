#pragma once
// The hosted game backend: an account per device, logged in with a custom identifier (created on
// first use), and a small per-user key/value store for the cloud copy of the profile. Requests run
// off the game loop; their callbacks arrive on the game thread, between frames.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BackendError {
  int httpStatus = 0;  // 0 when no answer came (no connection, timeout)
  std::string message;
};

struct LoginResult {
  std::string playerId;
  bool newlyCreated = false;
};

class GameBackend {
 public:
  using UserData = std::map<std::string, std::string>;
  virtual ~GameBackend() = default;

  // The application's id at the backend, sent with every login.
  virtual void SetTitleId(std::string_view titleId) = 0;
  virtual void LoginWithCustomId(std::string_view customId, bool createAccount,
                                 std::function<void(std::optional<LoginResult>, std::optional<BackendError>)> done) = 0;
  // Reads the given keys (all keys when empty) of the logged-in user.
  virtual void GetUserData(const std::vector<std::string>& keys,
                           std::function<void(std::optional<UserData>, std::optional<BackendError>)> done) = 0;
  // Writes the given keys of the logged-in user; keys not sent keep their stored values.
  virtual void UpdateUserData(const UserData& data, std::function<void(std::optional<BackendError>)> done) = 0;
  virtual bool loggedIn() const = 0;
};

// A client for the account service at baseUrl (http:// or https://).
std::unique_ptr<GameBackend> CreateGameBackend(std::string_view baseUrl);

// The backend the game uses, set by start-up with the game's id there (a setting); nullptr when
// accounts are turned off.
GameBackend* GameBackendService();
const std::string& GameBackendTitleId();
void SetGameBackendService(GameBackend* backend, std::string titleId = "brovanta");
