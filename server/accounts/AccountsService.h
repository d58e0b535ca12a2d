#pragma once
// brovanta-accounts: the account and cloud-profile service. An HTTP JSON service (see API.md):
// log in with a custom id (creating the account when asked), read and write the user data of the
// logged-in account. Stateless apart from its database, so several processes can serve one
// PostgreSQL database.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "AccountStore.h"

struct AccountsOptions {
  std::string bind = "127.0.0.1";
  int port = 0;                          // 0 = any free port (see AccountsService::port)
  std::string database = "accounts.db";  // an SQLite file, or postgres://…
  PostgresStoreOpener openPostgres = nullptr;  // set by programs that serve PostgreSQL
  std::string tlsCert, tlsKey;           // PEM files; both set = HTTPS
  int sessionSeconds = 24 * 3600;        // how long a session token stays valid
  double loginsPerSecond = 5;            // per client address; 0 = no limit
  double loginBurst = 20;                // logins an address may make at once
  int threads = 8;                       // request threads

  // Limits on what a client may send (a larger request is refused with 413).
  size_t maxBodyBytes = 64 * 1024;
  size_t maxKeysPerWrite = 64;
  size_t maxKeysPerAccount = 256;
  size_t maxKeyBytes = 128;
  size_t maxValueBytes = 16 * 1024;
  size_t maxIdBytes = 256;

  // Parses the program's command line; on a bad option returns false with one line in *error.
  bool Parse(const std::vector<std::string>& args, std::string* error);
  static const char* Usage();
};

class AccountsService {
 public:
  // Opens the database and binds the port; nullptr with one line in *error when either fails.
  static std::unique_ptr<AccountsService> Create(const AccountsOptions& options, std::string* error);
  // The same over a store the caller opened.
  static std::unique_ptr<AccountsService> Create(const AccountsOptions& options, std::unique_ptr<AccountStore> store,
                                                 std::string* error);
  ~AccountsService();

  int port() const;
  std::string address() const;  // "http://127.0.0.1:PORT" (https with TLS)
  const AccountStore& store() const;

  // Serves requests until Stop() is called (from any thread).
  void Run();
  void Stop();
  bool running() const;  // Run is accepting requests

 private:
  struct Impl;
  explicit AccountsService(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
