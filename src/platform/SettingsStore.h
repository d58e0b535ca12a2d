#pragma once
// The key-value settings store that holds the player's profile: integers, floats and texts under
// case-sensitive text keys, with a default on every read. Reads are in-memory look-ups, cheap
// enough for every frame; writes are made durable by Flush(), which the engine calls at the end of
// every frame in which something changed and at once on pause, focus loss and quit.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"

class SettingsStore {
 public:
  enum class Type { Int, Float, Text };
  struct Entry {
    std::string key;
    Type type;
    int i = 0;
    float f = 0;
    std::string s;
  };

  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int def = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Writes every change since the last flush to storage. Returns false (and logs) when the
  // storage refused the write; the changes stay pending and are tried again at the next flush.
  virtual bool Flush() = 0;
  virtual bool HasPendingWrites() const = 0;
  // Why the last flush failed, in a few words fit to show the player ("the disk is full"); empty
  // once a flush has succeeded.
  virtual std::string SaveProblem() const = 0;

  // Every key with its type and value, sorted by key (support tools and tests).
  virtual std::vector<Entry> Entries() const = 0;

  // Booleans are the integers 1 and 0.
  void SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
  bool GetBool(std::string_view key) const { return GetInt(key, 0) == 1; }

  // A three-component position stored as the Base64 text of 13 bytes: a 0 tag byte, then x, y
  // and z as little-endian IEEE-754 singles. Absent or malformed values read as (0, 0, 0).
  Vec3 GetPosition(std::string_view key) const;
  void SetPosition(std::string_view key, Vec3 value);
};

// The process's profile store. Installed at start-up (or by a test) with SetPrefs; the store must
// outlive every scene.
SettingsStore& Prefs();
void SetPrefs(SettingsStore* store);

// Base64 position encoding, exposed for tests and the profile tool.
std::string EncodePosition(Vec3 value);
Vec3 DecodePosition(std::string_view text);
