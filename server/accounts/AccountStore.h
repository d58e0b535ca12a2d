#pragma once
// Where the account service keeps accounts and user data. One interface, two back-ends:
// an SQLite file (the default, one process) and a PostgreSQL database (several service processes
// over one database). Every operation is safe to call from several threads at once; a storage
// failure throws StoreError.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AccountStore {
 public:
  using UserData = std::map<std::string, std::string>;

  struct LoginRequest {
    std::string title;       // the application's id
    std::string idHash;      // salted hash of the custom id; the id itself is never stored
    bool create = false;     // create the account when it is missing
    std::string newPlayerId;  // public id given to an account created now
    int64_t now = 0;          // seconds since the epoch
  };
  struct LoginRow {
    int64_t account = 0;
    std::string playerId;
    bool created = false;
  };

  virtual ~AccountStore() = default;

  // The salt of the custom ids' hashes and the key that signs session tokens: both made at random
  // when the database is created, the same for every process that opens it.
  virtual std::string Salt() = 0;
  virtual std::string SigningKey() = 0;
  // Finds (or creates) the account; nullopt when it is missing and create is false.
  virtual std::optional<LoginRow> Login(const LoginRequest& request) = 0;
  // The stored values of `keys` (every key when empty).
  virtual UserData ReadUserData(int64_t account, const std::vector<std::string>& keys) = 0;
  // Replaces the given keys. Returns false, and changes nothing, when the account would then hold
  // more than maxKeys keys.
  virtual bool WriteUserData(int64_t account, const UserData& data, size_t maxKeys) = 0;
  // A short description without secrets ("sqlite /path/accounts.db", "postgres host:5432/db").
  virtual std::string Describe() const = 0;
};

// Opens a PostgreSQL store. Only programs that serve PostgreSQL link it (its client library and
// the two dozen it pulls in would cost every start of the game ~12 ms).
using PostgresStoreOpener = std::unique_ptr<AccountStore> (*)(const std::string& url, std::string* error);

// `database` is a file path (SQLite) or a postgres:// / postgresql:// address, which needs
// `openPostgres` (without it the address is refused with a reason).
std::unique_ptr<AccountStore> OpenAccountStore(const std::string& database, PostgresStoreOpener openPostgres,
                                               std::string* error);
std::unique_ptr<AccountStore> OpenSqliteAccountStore(const std::string& path, std::string* error);
std::unique_ptr<AccountStore> OpenPostgresAccountStore(const std::string& url, std::string* error);
bool IsPostgresAddress(const std::string& database);
