// Accounts in one SQLite file: one connection behind a lock (SQLite writes one transaction at a
// time anyway), write-ahead logging, statements prepared once.
#include <sqlite3.h>

#include <mutex>

#include "AccountStore.h"
#include "Crypto.h"

namespace {

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  id_hash TEXT NOT NULL,
  player_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE (title, id_hash));
CREATE TABLE IF NOT EXISTS user_data (
  account_id INTEGER NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (account_id, key)) WITHOUT ROWID;
)sql";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Binds, steps and resets one statement.
class Use {
 public:
  Use(sqlite3* db, const Statement& s) : db_(db), s_(*s) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use& Text(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_STATIC);
    return *this;
  }
  Use& Int(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
  }
  bool Row() {  // true while a row is there
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  int64_t ColInt(int c) const { return sqlite3_column_int64(s_, c); }
  std::string ColText(int c) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
    return p ? std::string(p, size_t(sqlite3_column_bytes(s_, c))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_;
};

class SqliteAccountStore final : public AccountStore {
 public:
  SqliteAccountStore(sqlite3* db, std::string path)
      : db_(db),
        path_(std::move(path)),
        begin_(db, "BEGIN IMMEDIATE"),
        commit_(db, "COMMIT"),
        findAccount_(db, "SELECT id, player_id FROM accounts WHERE title = ?1 AND id_hash = ?2"),
        insertAccount_(db, "INSERT INTO accounts (title, id_hash, player_id, created_at) VALUES (?1, ?2, ?3, ?4)"),
        readAll_(db, "SELECT key, value FROM user_data WHERE account_id = ?1"),
        readOne_(db, "SELECT value FROM user_data WHERE account_id = ?1 AND key = ?2"),
        upsert_(db,
                "INSERT INTO user_data (account_id, key, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (account_id, key) DO UPDATE SET value = excluded.value"),
        countKeys_(db, "SELECT COUNT(*) FROM user_data WHERE account_id = ?1") {
    salt_ = LoadSecret("salt");
    signingKey_ = LoadSecret("signing_key");
  }

  std::string Salt() override { return salt_; }
  std::string SigningKey() override { return signingKey_; }

  std::optional<LoginRow> Login(const LoginRequest& r) override {
    std::lock_guard lock(mutex_);
    LoginRow row;
    {
      // A returning device only reads.
      Use find(db_, findAccount_);
      find.Text(1, r.title).Text(2, r.idHash);
      if (find.Row()) {
        row.account = find.ColInt(0);
        row.playerId = find.ColText(1);
        return row;
      }
    }
    if (!r.create) return std::nullopt;
    Use insert(db_, insertAccount_);
    insert.Text(1, r.title).Text(2, r.idHash).Text(3, r.newPlayerId).Int(4, r.now);
    insert.Row();
    row.account = sqlite3_last_insert_rowid(db_);
    row.playerId = r.newPlayerId;
    row.created = true;
    return row;
  }

  UserData ReadUserData(int64_t account, const std::vector<std::string>& keys) override {
    std::lock_guard lock(mutex_);
    UserData out;
    if (keys.empty()) {
      Use all(db_, readAll_);
      all.Int(1, account);
      while (all.Row()) out.emplace(all.ColText(0), all.ColText(1));
      return out;
    }
    for (const std::string& key : keys) {
      Use one(db_, readOne_);
      one.Int(1, account).Text(2, key);
      if (one.Row()) out.emplace(key, one.ColText(0));
    }
    return out;
  }

  bool WriteUserData(int64_t account, const UserData& data, size_t maxKeys) override {
    std::lock_guard lock(mutex_);
    Transaction tx(*this);
    for (const auto& [key, value] : data) {
      Use up(db_, upsert_);
      up.Int(1, account).Text(2, key).Text(3, value);
      up.Row();
    }
    Use count(db_, countKeys_);
    count.Int(1, account);
    if (!count.Row() || size_t(count.ColInt(0)) > maxKeys) return false;  // rolled back
    tx.Commit();
    return true;
  }

  std::string Describe() const override { return "sqlite " + path_; }

 private:
  // Rolls back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteAccountStore& s) : s_(s) {
      Use(s_.db_, s_.begin_).Row();
    }
    void Commit() {
      Use(s_.db_, s_.commit_).Row();
      done_ = true;
    }
    ~Transaction() {
      if (!done_) sqlite3_exec(s_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

   private:
    SqliteAccountStore& s_;
    bool done_ = false;
  };

  std::string LoadSecret(const std::string& name) {
    Statement insert(db_, "INSERT OR IGNORE INTO meta (name, value) VALUES (?1, ?2)");
    Use(db_, insert).Text(1, name).Text(2, accounts_crypto::RandomHex(32)).Row();
    Statement read(db_, "SELECT value FROM meta WHERE name = ?1");
    Use get(db_, read);
    get.Text(1, name);
    if (!get.Row()) throw StoreError("sqlite: the database has no " + name);
    return get.ColText(0);
  }

  struct DbCloser {
    sqlite3* db;
    ~DbCloser() { sqlite3_close_v2(db); }
  };
  sqlite3* db_;
  DbCloser closer_{db_};  // declared before the statements, so it runs after their finalize
  std::string path_;
  std::mutex mutex_;
  Statement begin_, commit_, findAccount_, insertAccount_, readAll_, readOne_, upsert_, countKeys_;
  std::string salt_, signingKey_;
};

}  // namespace

std::unique_ptr<AccountStore> OpenSqliteAccountStore(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    *error = "cannot open the database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  char* message = nullptr;
  const std::string setup = std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;") + kSchema;
  if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    *error = "the database " + path + " is not usable: " + (message ? message : "unknown error");
    sqlite3_free(message);
    sqlite3_close_v2(db);
    return nullptr;
  }
  try {
    return std::make_unique<SqliteAccountStore>(db, path);
  } catch (const std::exception& e) {
    *error = "the database " + path + " is not usable: " + e.what();
    return nullptr;
  }
}

bool IsPostgresAddress(const std::string& database) {
  return database.starts_with("postgres://") || database.starts_with("postgresql://");
}

std::unique_ptr<AccountStore> OpenAccountStore(const std::string& database, PostgresStoreOpener openPostgres,
                                               std::string* error) {
  if (IsPostgresAddress(database)) {
    if (openPostgres) return openPostgres(database, error);
    *error = "this program serves SQLite databases only, not " + database.substr(0, database.find(':')) + " addresses";
    return nullptr;
  }
  return OpenSqliteAccountStore(database, error);
}
