/*
 * Turns level names into LogLevel values and writes log lines to standard error, dropping those
 * more detailed than the configured level.
 */
#include "rooms/Log.h"

#include <cstdio>

namespace rooms {

bool ParseLogLevel(const std::string& t, LogLevel& out) {
  static const std::pair<const char*, LogLevel> kLevels[] = {
      {"error", LogLevel::Error}, {"warn", LogLevel::Warn}, {"info", LogLevel::Info}, {"debug", LogLevel::Debug}};
  for (const auto& [name, l] : kLevels)
    if (t == name) {
      out = l;
      return true;
    }
  return false;
}

void Log::Write(LogLevel l, const std::string& line) {
  if (!Enabled(l)) return;
  // Indexed by the enum's value, so the order must match LogLevel's: Warn is 1 and prints "warn".
  static const char* kNames[] = {"error", "warn", "info", "debug"};
  std::lock_guard lock(mutex_);
  std::fprintf(stderr, "brovanta-rooms %s: %s\n", kNames[int(l)], line.c_str());
  std::fflush(stderr);
}

}  // namespace rooms
