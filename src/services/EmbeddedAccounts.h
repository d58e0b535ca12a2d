#pragma once
// The account service inside the game, for a desktop with no service configured: the first game
// on a machine starts it on 127.0.0.1 (its database in the game's data folder); a game that finds
// the port taken by a service that answers uses that one.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class AccountsService;

class EmbeddedAccounts {
 public:
  // Opens the database and binds the port at once; requests are served on a thread of its own.
  EmbeddedAccounts(int port, std::string databasePath);
  ~EmbeddedAccounts();  // stops the service if this game started it

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Waits until the service (ours or another game's) is there; false after `seconds`.
  bool WaitReady(double seconds);
  bool startedHere() const { return service_ != nullptr; }

 private:
  int port_;
  std::string databasePath_;
  std::unique_ptr<AccountsService> service_;
  std::atomic<bool> ready_{false}, stopped_{false}, runEnded_{false};
  std::thread thread_;
};
