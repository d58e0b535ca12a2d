#pragma once
// The profile store on disk: one SQLite file holding every key with its type and value. All keys
// are loaded into memory when the file is opened, so reads never touch the disk; writes change the
// memory at once and are written to the file, all together in one transaction, by Flush().
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteSettingsStore final : public SettingsStore {
 public:
  struct OpenResult {
    std::unique_ptr<SqliteSettingsStore> store;  // null when the profile cannot be used at all
    std::string notice;                          // one line worth telling the user, or empty
    std::string error;                           // one line saying why store is null
  };

  // Opens the profile at path, creating an empty one when the file is absent. A file that is not a
  // profile of ours (or fails its integrity check) is moved aside next to it, never deleted, and
  // a new empty profile takes its place; the notice says where the old file went.
  static OpenResult Open(const std::string& path);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(std::string_view key, int def = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float def = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view def = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  bool Flush() override;
  bool HasPendingWrites() const override { return clearTable_ || !dirty_.empty(); }
  std::string SaveProblem() const override { return saveProblem_; }

  std::vector<Entry> Entries() const override;

  const std::string& Path() const { return path_; }

 private:
  struct Value {
    Type type = Type::Int;
    int i = 0;
    float f = 0;
    std::string s;
  };

  // Lets the maps be searched with a string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  template <class T>
  using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  SqliteSettingsStore(std::string path, sqlite3* db);
  bool Prepare();
  bool Load();
  const Value* Find(std::string_view key, Type type) const;
  // Stores value under key unless it already holds exactly that, and marks the key for the next
  // flush.
  void Put(std::string_view key, Value value);
  void MarkDirty(std::string_view key);
  bool WriteChanges();
  bool Exec(const char* sql);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;

  KeyMap<Value> values_;
  KeySet dirty_;             // keys set or deleted since the last successful flush
  bool clearTable_ = false;  // DeleteAll() since the last successful flush
  std::string saveProblem_;  // why the last flush failed; empty after a successful one
};
