#include "services/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/Log.h"
#include "platform/WallClock.h"

namespace fs = std::filesystem;

namespace {

// "BROV" in the database header tells our profiles apart from any other SQLite file.
constexpr int kApplicationId = 0x42524F56;
constexpr int kSchemaVersion = 1;
// Long enough to wait out the profile tool's short transactions, short enough not to stall a frame
// for long; a flush that times out stays pending and is tried again.
constexpr int kBusyTimeoutMs = 100;

std::string CreateSchemaSql() {
  return "BEGIN;"
         "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
         "ROWID;"
         "PRAGMA application_id = " +
         std::to_string(kApplicationId) +
         ";"
         "PRAGMA user_version = " +
         std::to_string(kSchemaVersion) +
         ";"
         "COMMIT;";
}

// The type column's codes are part of the file format, so they are spelled out here rather than
// taken from the enum's order.
constexpr int kIntCode = 0, kFloatCode = 1, kTextCode = 2;

int TypeCode(SettingsStore::Type type) {
  switch (type) {
    case SettingsStore::Type::Int: return kIntCode;
    case SettingsStore::Type::Float: return kFloatCode;
    case SettingsStore::Type::Text: return kTextCode;
  }
  return kTextCode;
}

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why an existing file cannot be opened as our profile. Damage means the file is not a usable
// profile of ours and may be moved aside; anything else (locked, unreadable, out of memory) must
// leave the file alone.
struct Problem {
  bool damaged = false;
  std::string what;
};

bool IsDamageCode(int rc) {
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Problem SqliteProblem(sqlite3* db, int rc) { return {IsDamageCode(rc), sqlite3_errmsg(db)}; }

// Runs a statement without parameters and returns the first column of its first row as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, Problem* problem) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StmtHandle stmt(raw);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  *problem = rc == SQLITE_DONE ? Problem{true, std::string("no result from ") + sql}
                               : SqliteProblem(db, rc);
  return std::nullopt;
}

// Whether the file begins as every SQLite database does; nullopt with *why when the file cannot
// be read at all (no permission, a failing disk), which says nothing about what it holds.
std::optional<bool> StartsWithSqliteHeader(const fs::path& file, std::string* why) {
  static constexpr char kMagic[16] = "SQLite format 3";  // with its terminating zero byte
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = std::string("it cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  char head[16] = {};
  size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = read(fd, head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::string("it cannot be read (") + std::strerror(errno) + ")";
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  close(fd);
  return got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Checks that an open database is an intact profile of ours. A database without any schema (a
// file just created, or one whose creation was cut short) holds nothing and becomes a new
// profile: *fresh is set.
std::optional<Problem> CheckProfile(sqlite3* db, bool* fresh) {
  Problem problem;
  const auto appId = QueryText(db, "PRAGMA application_id", &problem);
  if (!appId) return problem;
  const auto tables = QueryText(db, "SELECT count(*) FROM sqlite_schema", &problem);
  if (!tables) return problem;
  *fresh = *appId == "0" && *tables == "0";
  if (*fresh) return std::nullopt;
  if (*appId != std::to_string(kApplicationId))
    return Problem{true, "it is not a Brovanta profile"};
  const auto check = QueryText(db, "PRAGMA quick_check", &problem);
  if (!check) return problem;
  if (*check != "ok") return Problem{true, "it failed the integrity check (" + *check + ")"};
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &raw, nullptr);
  sqlite3_finalize(raw);
  if (rc != SQLITE_OK) {
    Problem p = SqliteProblem(db, rc);
    // A missing table or column means a schema that is not ours, not a passing fault.
    if ((rc & 0xFF) == SQLITE_ERROR) p.damaged = true;
    return p;
  }
  return std::nullopt;
}

std::string CorruptStamp() {
  const DateTime t = Clock().Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// Moves a damaged profile, with the journal files SQLite keeps beside it, to an unused
// "<path>.corrupt-<time>" name. The journals travel with it: left behind, they could be replayed
// into the new profile. Returns the new name, or nullopt with *error set.
std::optional<std::string> MoveAside(const fs::path& file, std::string* error) {
  static constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  const std::string base = file.string() + ".corrupt-" + CorruptStamp();
  std::string target = base;
  std::error_code ec;
  auto taken = [&](const std::string& name) {
    if (fs::exists(name, ec)) return true;
    for (const char* suffix : kCompanions) {
      if (fs::exists(name + suffix, ec)) return true;
    }
    return false;
  };
  for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);

  fs::rename(file, target, ec);
  if (ec) {
    *error = "could not move the damaged profile " + file.string() + " aside: " + ec.message();
    return std::nullopt;
  }
  for (const char* suffix : kCompanions) {
    const fs::path companion = file.string() + suffix;
    if (!fs::exists(companion, ec)) continue;
    fs::rename(companion, target + suffix, ec);
    if (ec) {
      *error = "moved the damaged profile to " + target + " but could not move " +
               companion.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

// SQLite's integrity report spans several lines; notices and errors are one line each.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string OpenError(const std::string& path, const std::string& why) {
  return "cannot open the profile " + path + ": " + OneLine(why);
}

// What a failed write means for the player, in a few words.
std::string SaveProblemText(int rc, const std::string& message) {
  switch (rc & 0xFF) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the profile file cannot be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program is holding the profile file";
    case SQLITE_IOERR: return "the disk reported an error (" + message + ")";
    default: return OneLine(message);
  }
}

}  // namespace

SqliteSettingsStore::OpenResult SqliteSettingsStore::Open(const std::string& path) {
  OpenResult result;
  const fs::path file(path);
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    result.error = OpenError(path, "the folder " + dir.string() + " does not exist");
    return result;
  }
  // SQLite keeps its journal beside the file, so the folder itself must be writable.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    result.error = OpenError(
        path, "the folder " + dir.string() + " is not writable (" + std::strerror(errno) + ")");
    return result;
  }
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    result.error = OpenError(path, "it is not a regular file");
    return result;
  }
  const bool nonEmpty = fs::exists(status) && fs::file_size(file, ec) > 0;

  DbHandle db;
  auto openFile = [&]() -> int {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return rc;
  };

  bool fresh = false;
  std::optional<Problem> problem;
  // A file that is not SQLite at all is never handed to SQLite, so nothing can write to it. One
  // that cannot be read is left where it is: nothing is known about it.
  std::string unreadable;
  const std::optional<bool> sqliteHeader =
      nonEmpty ? StartsWithSqliteHeader(file, &unreadable) : std::optional<bool>(true);
  if (!sqliteHeader) {
    problem = Problem{false, unreadable};
  } else if (!*sqliteHeader) {
    problem = Problem{true, "it is not a SQLite database"};
  } else if (const int rc = openFile(); rc != SQLITE_OK) {
    problem = db ? SqliteProblem(db.get(), rc) : Problem{false, sqlite3_errstr(rc)};
  } else {
    problem = CheckProfile(db.get(), &fresh);
  }
  if (problem) {
    db.reset();
    if (!problem->damaged) {
      result.error = OpenError(path, problem->what);
      return result;
    }
    const auto aside = MoveAside(file, &result.error);
    if (!aside) return result;
    result.notice = "The profile " + path + " could not be used (" + OneLine(problem->what) +
                    "); it was moved to " + *aside + " and a new profile was started.";
    DebugLog(result.notice);
    if (const int rc = openFile(); rc != SQLITE_OK) {
      result.error = OpenError(path, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
      return result;
    }
    fresh = true;
  }
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    result.error = OpenError(path, "the file is read-only");
    return result;
  }

  auto exec = [&](const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      result.error = OpenError(path, message ? message : sqlite3_errstr(rc));
      sqlite3_free(message);
    }
    return rc == SQLITE_OK;
  };
  // WAL with NORMAL sync: a committed flush survives the process being killed, and a commit
  // costs no disk sync on the game thread.
  if (!exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL")) return result;
  if (fresh && !exec(CreateSchemaSql())) return result;

  std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path, db.release()));
  if (!store->Prepare() || !store->Load()) {
    result.error = OpenError(path, sqlite3_errmsg(store->db_));
    return result;
  }
  result.store = std::move(store);
  return result;
}

SqliteSettingsStore::SqliteSettingsStore(std::string path, sqlite3* db)
    : path_(std::move(path)), db_(db) {}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (upsert_ && HasPendingWrites()) Flush();
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  sqlite3_finalize(clear_);
  sqlite3_close_v2(db_);
}

bool SqliteSettingsStore::Prepare() {
  return sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                            &remove_, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v3(db_, "DELETE FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &clear_,
                            nullptr) == SQLITE_OK;
}

bool SqliteSettingsStore::Load() {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &raw, nullptr) != SQLITE_OK) {
    return false;
  }
  StmtHandle select(raw);
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(row, 0)));
    const int type = sqlite3_column_int(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    Value value;
    if (type == kIntCode && storage == SQLITE_INTEGER &&
        sqlite3_column_int64(row, 2) == sqlite3_column_int(row, 2)) {
      value.type = Type::Int;
      value.i = sqlite3_column_int(row, 2);
    } else if (type == kFloatCode &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER || storage == SQLITE_NULL)) {
      value.type = Type::Float;
      // SQLite stores a NaN as NULL.
      value.f = storage == SQLITE_NULL ? NAN : float(sqlite3_column_double(row, 2));
    } else if (type == kTextCode && storage == SQLITE_TEXT) {
      value.type = Type::Text;
      value.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                     size_t(sqlite3_column_bytes(row, 2)));
    } else {
      // Left in the file untouched; a later write of the key replaces it.
      DebugLog("profile: ignoring the key \"" + key + "\" of " + path_ +
               ", its value is malformed");
      continue;
    }
    values_.insert_or_assign(std::move(key), std::move(value));
  }
  return rc == SQLITE_DONE;
}

const SqliteSettingsStore::Value* SqliteSettingsStore::Find(std::string_view key, Type type) const {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

int SqliteSettingsStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key, Type::Int);
  return v ? v->i : def;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key, Type::Float);
  return v ? v->f : def;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key, Type::Text);
  return v ? v->s : std::string(def);
}

bool SqliteSettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
  Put(key, {Type::Int, value, 0, {}});
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
  Put(key, {Type::Float, 0, value, {}});
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
  Put(key, {Type::Text, 0, 0, std::string(value)});
}

void SqliteSettingsStore::Put(std::string_view key, Value value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    Value& old = it->second;
    // Screens often write back the value they just read; that needs no disk write.
    const bool same = old.type == value.type &&
                      (value.type == Type::Int ? old.i == value.i
                       : value.type == Type::Float
                           ? std::bit_cast<uint32_t>(old.f) == std::bit_cast<uint32_t>(value.f)
                           : old.s == value.s);
    if (same) return;
    old = std::move(value);
  }
  MarkDirty(key);
}

void SqliteSettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;  // already absent on disk, or its delete is pending
  values_.erase(it);
  MarkDirty(key);
}

void SqliteSettingsStore::DeleteAll() {
  values_.clear();
  dirty_.clear();
  clearTable_ = true;
}

void SqliteSettingsStore::MarkDirty(std::string_view key) {
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

bool SqliteSettingsStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteSettingsStore::WriteChanges() {
  auto step = [](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  };
  if (clearTable_ && !step(clear_)) return false;
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    sqlite3_stmt* stmt = it == values_.end() ? remove_ : upsert_;
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (it != values_.end()) {
      const Value& v = it->second;
      sqlite3_bind_int(stmt, 2, TypeCode(v.type));
      switch (v.type) {
        case Type::Int: sqlite3_bind_int(stmt, 3, v.i); break;
        case Type::Float: sqlite3_bind_double(stmt, 3, v.f); break;
        case Type::Text:
          sqlite3_bind_text(stmt, 3, v.s.data(), int(v.s.size()), SQLITE_STATIC);
          break;
      }
    }
    if (!step(stmt)) return false;
  }
  return true;
}

bool SqliteSettingsStore::Flush() {
  if (!HasPendingWrites()) return true;
  const bool ok = Exec("BEGIN IMMEDIATE") && WriteChanges() && Exec("COMMIT");
  if (!ok) {
    const std::string why = sqlite3_errmsg(db_);
    const std::string problem = SaveProblemText(sqlite3_extended_errcode(db_), why);
    if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    // The game tries again every frame; the log says so once per kind of failure.
    if (problem != saveProblem_) {
      DebugLog("profile: could not save " + std::to_string(dirty_.size() + clearTable_) +
               " changes to " + path_ + " (" + why + "); they stay pending");
    }
    saveProblem_ = problem;
    return false;
  }
  if (!saveProblem_.empty()) DebugLog("profile: " + path_ + " is saved again");
  saveProblem_.clear();
  dirty_.clear();
  clearTable_ = false;
  return true;
}

std::vector<SettingsStore::Entry> SqliteSettingsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, v] : values_) entries.push_back({key, v.type, v.i, v.f, v.s});
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}
