#pragma once
// The hosted game backend: an account per device, logged in with a custom identifier (created on
// first use), and a small per-user key/value store for the cloud copy of the profile. Callbacks
// arrive on the game thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BackendError {
  int httpStatus = 0;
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

  virtual void LoginWithCustomId(std::string_view customId, bool createAccount,
                                 std::function<void(std::optional<LoginResult>, std::optional<BackendError>)> done) = 0;
  // Reads the given keys (all keys when empty) of the logged-in user.
  virtual void GetUserData(const std::vector<std::string>& keys,
                           std::function<void(std::optional<UserData>, std::optional<BackendError>)> done) = 0;
  virtual void UpdateUserData(const UserData& data, std::function<void(std::optional<BackendError>)> done) = 0;
  virtual bool loggedIn() const = 0;
};

// A client for the account service at baseUrl; the embedded service on loopback when empty.
std::unique_ptr<GameBackend> CreateGameBackend(std::string_view baseUrl);
