#pragma once
// The real programs the account tests run on loopback: brovanta-accounts, started with the
// options a test gives and stopped (or killed) by it, and a PostgreSQL server of the test's own in
// a temporary folder. Plain HTTP and HTTPS calls to the service for the tests that check what it
// refuses.
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "../store/TempDir.h"

// A free TCP port on 127.0.0.1 (taken from the system and released again).
int FreeLoopbackPort();

class AccountsProcess {
 public:
  // Starts brovanta-accounts with args and waits for its "listening on" line; check ok().
  explicit AccountsProcess(std::vector<std::string> args);
  ~AccountsProcess();  // stops it
  AccountsProcess(const AccountsProcess&) = delete;

  bool ok() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  const std::string& url() const { return url_; }
  const std::string& firstLine() const { return firstLine_; }
  void Stop();  // SIGTERM and wait
  void Kill();  // SIGKILL and wait: a service that is gone without a goodbye

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string url_, firstLine_;
};

// Runs the program to its end; its exit code and what it wrote to stderr.
std::pair<int, std::string> RunAccountsProgram(const std::vector<std::string>& args);

// A PostgreSQL server on 127.0.0.1 in a temporary folder, run as an unprivileged user when the
// test runs as root. When the server cannot be started, available() is false and reason() says
// why (the tests then skip with that reason).
class PostgresServer {
 public:
  PostgresServer();
  ~PostgresServer();
  PostgresServer(const PostgresServer&) = delete;

  bool available() const { return !url_.empty(); }
  const std::string& reason() const { return reason_; }
  const std::string& url() const { return url_; }  // postgres://postgres@127.0.0.1:PORT/postgres

  // One server for the whole test program (started at first use).
  static PostgresServer& Shared();

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string url_, reason_;
};

// Calls on the service as any HTTP client would.
struct Reply {
  int status = 0;  // 0 = no answer
  nlohmann::json body;
  std::string header(const std::string& name) const;
  httplib::Headers headers;
};
Reply Call(const std::string& url, const std::string& method, const std::string& path, const std::string& body = "",
           const std::string& token = "", const std::string& caFile = "");
// Logs in (creating the account); the session token, empty on failure.
std::string LoginToken(const std::string& url, const std::string& customId, const std::string& title = "brovanta",
                       const std::string& caFile = "");
