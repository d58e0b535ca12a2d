// Accounts in a PostgreSQL database, shared by any number of service processes: a small pool of
// connections per process, every change in its own transaction, account creation and the salt
// made race-free with ON CONFLICT, the schema created under an advisory lock.
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <regex>

#include "AccountStore.h"
#include "Crypto.h"

namespace {

constexpr int kPoolSize = 8;
constexpr long kSchemaLock = 0x6272766e;  // any number unique to this service

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  id BIGSERIAL PRIMARY KEY,
  title TEXT NOT NULL,
  id_hash TEXT NOT NULL,
  player_id TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  UNIQUE (title, id_hash));
CREATE TABLE IF NOT EXISTS user_data (
  account_id BIGINT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (account_id, key));
)sql";

// "postgres://user:secret@host:5432/db" without the password, for messages.
std::string WithoutPassword(const std::string& url) {
  static const std::regex password(R"(^(postgres(?:ql)?://[^:/@]*):[^@]*@)");
  return std::regex_replace(url, password, "$1:***@");
}

class PostgresAccountStore final : public AccountStore {
 public:
  explicit PostgresAccountStore(const std::string& url) : description_("postgres " + WithoutPassword(url)) {
    for (int i = 0; i < kPoolSize; ++i) {
      auto c = std::make_unique<pqxx::connection>(url);
      Prepare(*c);
      idle_.push_back(std::move(c));
    }
    {
      Lease lease(*this);
      pqxx::work w(*lease);
      w.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
      w.exec(kSchema);
      w.commit();
    }
    Lease lease(*this);
    pqxx::work w(*lease);
    for (auto [name, out] : {std::pair{"salt", &salt_}, {"signing_key", &signingKey_}}) {
      w.exec_params("INSERT INTO meta (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING", name,
                    accounts_crypto::RandomHex(32));
      *out = w.exec_params1("SELECT value FROM meta WHERE name = $1", name)[0].as<std::string>();
    }
    w.commit();
  }

  std::string Salt() override { return salt_; }
  std::string SigningKey() override { return signingKey_; }

  std::optional<LoginRow> Login(const LoginRequest& r) override {
    return Guard([&]() -> std::optional<LoginRow> {
      Lease lease(*this);
      pqxx::work w(*lease);
      LoginRow row;
      pqxx::result found = w.exec_prepared("find_account", r.title, r.idHash);
      if (found.empty() && r.create) {
        pqxx::result made = w.exec_prepared("insert_account", r.title, r.idHash, r.newPlayerId, r.now);
        if (!made.empty()) {
          row.created = true;
          found = made;
        } else {  // another process created it a moment ago
          found = w.exec_prepared("find_account", r.title, r.idHash);
        }
      }
      if (found.empty()) return std::nullopt;
      row.account = found[0][0].as<int64_t>();
      row.playerId = found[0][1].as<std::string>();
      w.commit();
      return row;
    });
  }

  UserData ReadUserData(int64_t account, const std::vector<std::string>& keys) override {
    return Guard([&] {
      Lease lease(*this);
      pqxx::nontransaction n(*lease);
      UserData out;
      for (const auto& row : n.exec_prepared("read_all", account)) {
        std::string key = row[0].as<std::string>();
        if (keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end())
          out.emplace(std::move(key), row[1].as<std::string>());
      }
      return out;
    });
  }

  bool WriteUserData(int64_t account, const UserData& data, size_t maxKeys) override {
    return Guard([&] {
      Lease lease(*this);
      pqxx::work w(*lease);
      for (const auto& [key, value] : data) w.exec_prepared("upsert", account, key, value);
      const auto count = w.exec_prepared1("count_keys", account)[0].as<int64_t>();
      if (size_t(count) > maxKeys) return false;  // the transaction is aborted
      w.commit();
      return true;
    });
  }

  std::string Describe() const override { return description_; }

 private:
  static void Prepare(pqxx::connection& c) {
    c.prepare("find_account", "SELECT id, player_id FROM accounts WHERE title = $1 AND id_hash = $2");
    c.prepare("insert_account",
              "INSERT INTO accounts (title, id_hash, player_id, created_at) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (title, id_hash) DO NOTHING RETURNING id, player_id");
    c.prepare("read_all", "SELECT key, value FROM user_data WHERE account_id = $1");
    c.prepare("upsert",
              "INSERT INTO user_data (account_id, key, value) VALUES ($1, $2, $3) "
              "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value");
    c.prepare("count_keys", "SELECT COUNT(*) FROM user_data WHERE account_id = $1");
  }

  // Turns the library's errors into StoreError, without the connection string.
  template <typename F>
  auto Guard(F f) -> decltype(f()) {
    try {
      return f();
    } catch (const pqxx::broken_connection& e) {
      throw StoreError(std::string("postgres: the connection was lost: ") + e.what());
    } catch (const pqxx::failure& e) {
      throw StoreError(std::string("postgres: ") + e.what());
    }
  }

  // One connection of the pool, for one operation. A connection that broke is reopened at the
  // next lease (libpqxx reconnects on its next use).
  class Lease {
   public:
    explicit Lease(PostgresAccountStore& s) : s_(s) {
      std::unique_lock lock(s_.mutex_);
      s_.available_.wait(lock, [&] { return !s_.idle_.empty(); });
      c_ = std::move(s_.idle_.back());
      s_.idle_.pop_back();
    }
    ~Lease() {
      std::lock_guard lock(s_.mutex_);
      s_.idle_.push_back(std::move(c_));
      s_.available_.notify_one();
    }
    pqxx::connection& operator*() { return *c_; }

   private:
    PostgresAccountStore& s_;
    std::unique_ptr<pqxx::connection> c_;
  };

  std::string description_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  std::string salt_, signingKey_;
};

}  // namespace

std::unique_ptr<AccountStore> OpenPostgresAccountStore(const std::string& url, std::string* error) {
  try {
    return std::make_unique<PostgresAccountStore>(url);
  } catch (const std::exception& e) {
    // libpqxx's messages do not repeat the connection string, so no password reaches the log.
    *error = "cannot open the database " + WithoutPassword(url) + ": " + e.what();
    return nullptr;
  }
}
