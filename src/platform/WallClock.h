#pragma once
// The local wall clock: dates and times for daily rewards, the daily challenge, advert timers and
// reminders. Stored times use one fixed text form, "YYYY-MM-DD HH:MM:SS" in local time, which
// reads back unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

  // Seconds since 1970-01-01 00:00:00 of the same (local) calendar; used for differences.
  int64_t SecondsSinceEpoch() const;
  static DateTime FromSecondsSinceEpoch(int64_t seconds);

  DateTime AddSeconds(int64_t s) const { return FromSecondsSinceEpoch(SecondsSinceEpoch() + s); }
  DateTime AddDays(int days) const { return AddSeconds(int64_t(days) * 86400); }
  DateTime Date() const { return {year, month, day, 0, 0, 0}; }  // the same day at 00:00

  auto operator<=>(const DateTime&) const = default;
};

// Differences as a later minus an earlier time; negative when b is later than a.
double TotalDays(const DateTime& a, const DateTime& b);
double TotalMinutes(const DateTime& a, const DateTime& b);
double TotalSeconds(const DateTime& a, const DateTime& b);

// The fixed stored form and its reader. A text that is not in that form reads as nullopt.
std::string FormatStoredTime(const DateTime& t);
std::optional<DateTime> ParseStoredTime(std::string_view text);

// A stored time as a wait measured from it may use it: never later than now. A time ahead of now
// was stored while the clock was ahead (or the clock has been put back since); taken as it stands
// it would hold a daily reward or a cooldown back for as long as the clock was off, so it counts as
// now instead, and the wait is never longer than its own period. Callers store the result back.
inline DateTime NotLaterThanNow(const DateTime& stored, const DateTime& now) { return stored < now ? stored : now; }

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime Now() const = 0;
  DateTime Today() const { return Now().Date(); }
};

// The system's local clock by default; tests install a settable one.
WallClock& Clock();
void SetClock(WallClock* clock);  // nullptr restores the system clock

// A clock that stands still until a test moves it.
class ManualWallClock : public WallClock {
 public:
  explicit ManualWallClock(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime t) { now_ = t; }
  void Advance(int64_t seconds) { now_ = now_.AddSeconds(seconds); }

 private:
  DateTime now_;
};
