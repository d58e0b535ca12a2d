// Calendar arithmetic and the stored text form of times.
#include <gtest/gtest.h>

#include "platform/WallClock.h"

namespace {

// Checks both directions from one table, so a matching mistake in formatter and parser cannot
// cancel out. The single-digit fields in 07:05:03 need their leading zeros, and the 1969 row
// covers a time before the epoch.
TEST(WallClock, StoredTimesRoundTrip) {
  const struct {
    DateTime t;
    const char* text;
  } cases[] = {
      {{2024, 2, 29, 12, 30, 45}, "2024-02-29 12:30:45"},   // leap day
      {{2023, 12, 31, 23, 59, 59}, "2023-12-31 23:59:59"},  // year end
      {{2024, 1, 1, 0, 0, 0}, "2024-01-01 00:00:00"},
      {{2000, 2, 29, 7, 5, 3}, "2000-02-29 07:05:03"},  // leap century
      {{1969, 7, 20, 20, 17, 40}, "1969-07-20 20:17:40"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatStoredTime(c.t), c.text);
    const auto back = ParseStoredTime(c.text);
    // Must stop the test here, because the next check dereferences the result.
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.t) << c.text;
  }
}

// The rows cover missing parts, wrong separators, stray spaces, unpadded fields, a non-digit and a
// sign, then well-formed text whose values fall outside the calendar or the clock. The year 1900
// fails because a century is a leap year only when divisible by 400.
TEST(WallClock, ParseRejectsAnythingElse) {
  const char* cases[] = {
      "",
      "2024-02-29",
      "2024-02-29 12:30",
      "2024-02-29T12:30:45",
      "2024/02/29 12:30:45",
      " 2024-02-29 12:30:45",
      "2024-02-29 12:30:45 ",
      "2024-2-29 12:30:45",
      "2024-02-29 12:30:4x",
      "+024-02-29 12:30:45",
      "2023-02-29 12:00:00",  // not a leap year
      "1900-02-29 12:00:00",  // century, not a leap year
      "2024-13-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-04-31 00:00:00",
      "2024-01-00 00:00:00",
      "2024-01-01 24:00:00",
      "2024-01-01 23:60:00",
      "2024-01-01 23:59:60",
      "1/2/2024 10:00:00 AM",
  };
  for (const char* text : cases) EXPECT_FALSE(ParseStoredTime(text)) << text;
}

// Runs each pair both ways. The second before the epoch must be -1, and the last row is 2^31, one
// more than a signed 32-bit count can hold.
TEST(WallClock, SecondsSinceEpochMatchTheCalendar) {
  const struct {
    DateTime t;
    int64_t seconds;
  } cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{1969, 12, 31, 23, 59, 59}, -1},
      {{2000, 3, 1, 0, 0, 0}, 951868800},
      {{2024, 2, 29, 0, 0, 0}, 1709164800},
      {{2038, 1, 19, 3, 14, 8}, 2147483648LL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.t.SecondsSinceEpoch(), c.seconds) << FormatStoredTime(c.t);
    EXPECT_EQ(DateTime::FromSecondsSinceEpoch(c.seconds), c.t) << c.seconds;
  }
}

TEST(WallClock, AddingCrossesMonthsAndYears) {
  const DateTime leapDay{2024, 2, 29, 23, 59, 58};
  EXPECT_EQ(leapDay.AddSeconds(2), DateTime(2024, 3, 1, 0, 0, 0));
  // 29 February is day 60 of the year, so 60 days back lands on 31 December with the time of day
  // kept.
  EXPECT_EQ(leapDay.AddDays(-60), DateTime(2023, 12, 31, 23, 59, 58));
  EXPECT_EQ(leapDay.AddDays(366), DateTime(2025, 3, 1, 23, 59, 58));
  EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 1, 1, 0, 0, 0));
  EXPECT_EQ(leapDay.Date(), DateTime(2024, 2, 29, 0, 0, 0));
}

TEST(WallClock, Differences) {
  const DateTime a{2024, 3, 1, 6, 0, 0};
  const DateTime b{2024, 2, 28, 18, 0, 0};
  // Six hours remain of the 28th, then the whole 29th and six hours of 1 March: 36 hours, or 1.5
  // days.
  EXPECT_DOUBLE_EQ(TotalDays(a, b), 1.5);  // across the leap day
  EXPECT_DOUBLE_EQ(TotalDays(b, a), -1.5);
  EXPECT_DOUBLE_EQ(TotalMinutes(a, b), 36 * 60);
  EXPECT_DOUBLE_EQ(TotalSeconds(a, b), 36 * 3600);
  EXPECT_DOUBLE_EQ(TotalSeconds(a, a), 0);
  EXPECT_DOUBLE_EQ(TotalDays(DateTime(2025, 1, 1, 0, 0, 0), DateTime(2024, 1, 1, 0, 0, 0)), 366);
  EXPECT_LT(b, a);
}

TEST(WallClock, ManualClockReplacesTheSystemClock) {
  ManualWallClock manual({2024, 12, 31, 23, 0, 0});
  SetClock(&manual);
  EXPECT_EQ(Clock().Now(), DateTime(2024, 12, 31, 23, 0, 0));
  // One hour from 23:00 on 31 December reaches midnight, so the day, month and year all roll over.
  manual.Advance(3600);
  EXPECT_EQ(Clock().Today(), DateTime(2025, 1, 1, 0, 0, 0));
  // The clock was installed by pointer to a local object, so it has to be taken out before the
  // test returns.
  SetClock(nullptr);

  const DateTime now = Clock().Now();  // the system clock again, in stored form
  EXPECT_GE(now.year, 2024);
  EXPECT_EQ(ParseStoredTime(FormatStoredTime(now)), now);
}

}  // namespace
