/*
 * Turns calendar date-times into a count of seconds since 1970 and back, measures the time between
 * two of them, and writes and reads their stored text form. The conversions apply no time zone, so
 * the local time from the system clock is counted as its fields read. Callers reach the time
 * through Clock(), which returns the one process-wide clock last given to SetClock().
 */
#include "platform/WallClock.h"

#include <cstdio>
#include <ctime>

namespace {

// Days from 1970-01-01 to year/month/day of the proleptic Gregorian calendar. Years are shifted to
// start in March so the leap day falls at the end of a 400-year era's year.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;                                    // [0, 399]
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;  // [0, 365]
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
  // 1970-01-01 counts as year 1969 with doy 306, so era 4 and doe 135080 give 584388 + 135080 -
  // 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct CivilDate {
  int64_t year;
  int month, day;
};

CivilDate CivilFromDays(int64_t z) {
  z += 719468;
  // Division truncates towards zero, so negative days are lowered first: z = -1 gives era -1 and
  // doe 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. On an era's last day, 146096 - 100
  // + 4 - 1 = 145999 gives year 399; without the final term it would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (month <= 2), month, day};
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

class SystemWallClock : public WallClock {
 public:
  DateTime Now() const override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second (tm_sec 60) would not read back from the stored form.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec > 59 ? 59 : local.tm_sec};
  }
};

SystemWallClock systemClock;
WallClock* currentClock = &systemClock;

}  // namespace

int64_t DateTime::SecondsSinceEpoch() const {
  return DaysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSecondsSinceEpoch(int64_t seconds) {
  // Rounding down keeps rest within 0 to 86399 before 1970 too: -1 second is day -1 with rest
  // 86399, 1969-12-31 23:59:59.
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t rest = seconds - days * 86400;
  const CivilDate date = CivilFromDays(days);
  return {int(date.year),   date.month,          date.day,
          int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

double TotalSeconds(const DateTime& a, const DateTime& b) {
  return double(a.SecondsSinceEpoch() - b.SecondsSinceEpoch());
}
double TotalMinutes(const DateTime& a, const DateTime& b) { return TotalSeconds(a, b) / 60.0; }
double TotalDays(const DateTime& a, const DateTime& b) { return TotalSeconds(a, b) / 86400.0; }

// Only years 0 to 9999 read back: 12345 makes the text 20 characters long, which ParseStoredTime
// refuses.
std::string FormatStoredTime(const DateTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

std::optional<DateTime> ParseStoredTime(std::string_view text) {
  static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kPattern.size()) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  auto field = [&](size_t pos, size_t len) {
    int v = 0;
    for (size_t i = pos; i < pos + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  const DateTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
  // The month is tested before DaysInMonth uses it as an array index. The fields are all digits,
  // so none can be negative.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

WallClock& Clock() { return *currentClock; }
// The pointer is not owned: the clock must outlive its use here. Null brings the system clock
// back.
void SetClock(WallClock* clock) { currentClock = clock ? clock : &systemClock; }
