/*
 * Keeps the latest log lines in memory and prints some of them to stderr. All functions share one
 * LogState and hold its mutex throughout, so none may call another while holding it.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/Log.h"

namespace {

constexpr size_t kHistoryLines = 512;

// Service clients may log from their own threads, so the history is guarded.
struct LogState {
  std::mutex mutex;
  std::deque<std::string> history;
  // Only the exact value "1" turns this on; SetVerboseLog can change it later.
  bool verbose = [] {
    const char* env = std::getenv("BROVANTA_VERBOSE");
    return env && std::strcmp(env, "1") == 0;
  }();
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void DebugLog(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The explicit length is needed because a string_view need not end in a null character.
  if (s.verbose) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
  if (s.history.size() == kHistoryLines) s.history.pop_front();
  s.history.emplace_back(line);
}

void WarningLog(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
  // Dropping the oldest line before adding keeps the history at 512 lines at most.
  if (s.history.size() == kHistoryLines) s.history.pop_front();
  s.history.emplace_back(line);
}

void SetVerboseLog(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.verbose = on;
}

std::vector<std::string> RecentDebugLog() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Returns a copy, oldest line first, that stays valid after the lock is released.
  return {s.history.begin(), s.history.end()};
}

void ClearDebugLog() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.history.clear();
}
