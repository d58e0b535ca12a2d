#pragma once
// The server's log: one line per event on standard error, with a level. Thread-safe.
#include <mutex>
#include <string>

namespace rooms {

enum class LogLevel { Error = 0, Warn = 1, Info = 2, Debug = 3 };
bool ParseLogLevel(const std::string& text, LogLevel& out);

class Log {
 public:
  explicit Log(LogLevel level = LogLevel::Info) : level_(level) {}
  bool Enabled(LogLevel l) const { return int(l) <= int(level_); }
  void Write(LogLevel l, const std::string& line);
  void Error(const std::string& s) { Write(LogLevel::Error, s); }
  void Warn(const std::string& s) { Write(LogLevel::Warn, s); }
  void Info(const std::string& s) { Write(LogLevel::Info, s); }
  void Debug(const std::string& s) {
    if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, s);
  }

 private:
  LogLevel level_;
  std::mutex mutex_;
};

}  // namespace rooms
