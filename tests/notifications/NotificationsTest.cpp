// The daily reminders: 15 s after each start the whole schedule is replaced by nine reminders
// timed from that start, in the local scheduler's file of the data directory; a start opened from
// a reminder is counted; a damaged schedule file never stops the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include <fstream>
#include <string>
#include <vector>

#include "boot/CommandLine.h"
#include "platform/Json.h"
#include "support/GameDriver.h"

namespace {

constexpr int kReminderHours[] = {30, 60, 90, 600, 750, 900, 1050, 1200, 1350};

class NotificationsTest : public ::testing::Test {
 protected:
  GameDriver game;

  std::string ScheduleFile() const { return game.folder() + "/notifications.json"; }

  // The scheduler's file; null when there is none or it does not parse.
  Json Schedule() const {
    std::ifstream in(ScheduleFile());
    const Json j = Json::parse(in, nullptr, /*allow_exceptions=*/false);
    return j.is_discarded() ? Json() : j;
  }

  std::vector<std::string> FireTimes() const {
    std::vector<std::string> times;
    const Json schedule = Schedule();
    if (!schedule.is_object()) return times;
    for (const Json& n : schedule.at("notifications")) times.push_back(n.at("fireTime").get<std::string>());
    return times;
  }

  static std::vector<std::string> Expected(const DateTime& start) {
    std::vector<std::string> times;
    for (int h : kReminderHours) times.push_back(FormatStoredTime(start.AddSeconds(int64_t(h) * 3600)));
    return times;
  }

  // A start of the game as a player makes it: the menu, then long enough for the reminders.
  void StartAndWait(float seconds = 16) {
    game.Load("Menu");
    game.RunFor(seconds);
  }
};

TEST_F(NotificationsTest, StartingTwiceWithinAnHourLeavesNineRemindersFromTheSecondStart) {
  const DateTime first = game.clock().Now();
  StartAndWait(14);
  EXPECT_TRUE(FireTimes().empty()) << "scheduled before 15 s";
  game.RunFor(2);
  EXPECT_EQ(FireTimes(), Expected(first));

  game.clock().Advance(40 * 60);
  const DateTime second = game.clock().Now();
  game.Relaunch();
  StartAndWait(10);
  EXPECT_EQ(FireTimes(), Expected(first)) << "a run closed within 15 s keeps the previous schedule";
  game.RunFor(6);
  EXPECT_EQ(FireTimes(), Expected(second));

  const Json schedule = Schedule();
  for (const Json& n : schedule["notifications"]) {
    EXPECT_EQ(n["title"], "Brovanta");
    EXPECT_EQ(n["text"], "Hey you, do you want to play game today?");
    EXPECT_EQ(n["channel"], "notify_1");
    EXPECT_EQ(n["smallIcon"], "icon_0");
    EXPECT_EQ(n["largeIcon"], "icon_1");
  }
  ASSERT_EQ(schedule["channels"].size(), 1u);
  const Json& channel = schedule["channels"][0];
  EXPECT_EQ(channel["id"], "notify_1");
  EXPECT_EQ(channel["name"], "Default Channel");
  EXPECT_EQ(channel["description"], "Generic notifications");
  EXPECT_EQ(channel["importance"], 4);
  EXPECT_EQ(channel["lockScreenVisibility"], 1);
  for (const char* off : {"canBypassDnd", "canShowBadge", "enableLights", "enableVibration"})
    EXPECT_EQ(channel[off], false) << off;
}

TEST_F(NotificationsTest, OnlyAStartOpenedFromAReminderIsCounted) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int counted;
  } cases[] = {
      {"from the launcher", {"--headless"}, 0},
      {"from a reminder", {"--headless", "--from-notification"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<CommandLine> cl = CommandLine::Parse(c.args, &error);
    ASSERT_TRUE(cl) << error;
    game.prefs().SetInt("start_notify", 5);
    game.Relaunch(cl->fromNotification);
    StartAndWait(14);
    EXPECT_EQ(game.prefs().GetInt("start_notify"), 5) << "counted before 15 s";
    game.RunFor(2);
    EXPECT_EQ(game.prefs().GetInt("start_notify"), 5 + c.counted);
  }
}

TEST_F(NotificationsTest, ADamagedScheduleFileIsReplaced) {
  const char* damaged[] = {
      "{\"channels\": [", "[1, 2, 3]", "{\"channels\": 3, \"notifications\": []}",
      "{\"channels\": [], \"notifications\": [{\"id\": 1, \"title\": \"t\", \"text\": \"x\", \"channel\": \"c\", "
      "\"smallIcon\": \"\", \"largeIcon\": \"\", \"color\": \"\", \"fireTime\": \"tomorrow\", \"intentData\": \"\"}]}",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    std::ofstream(ScheduleFile(), std::ios::trunc) << text;
    game.Relaunch(true);  // opening from a reminder reads the schedule too
    EXPECT_TRUE(FireTimes().empty());
    EXPECT_TRUE(Schedule()["channels"].is_array()) << "not replaced at start";
    game.clock().Advance(3600);
    const DateTime start = game.clock().Now();
    StartAndWait();
    EXPECT_EQ(FireTimes(), Expected(start));
  }
}

}  // namespace

namespace {

// A pipe where the schedule file belongs, as someone with access to the data folder could leave:
// opening it for reading would wait for a writer for ever.
TEST(NotificationsFile, APipeInPlaceOfTheScheduleNeverHoldsUpTheStart) {
  for (const char* where : {"notifications.json", "notifications.json.tmp"}) {
    SCOPED_TRACE(where);
    std::string folder = (std::filesystem::temp_directory_path() / "brovanta-fifo-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string pipePath = folder + "/" + where;
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
    auto start = std::async(std::launch::async, [&] {
      GameDriver::Options options;
      options.folder = folder;
      GameDriver game(options);
      game.Load("Menu");
      game.RunFor(16);  // the reminders are scheduled 15 s after the start
      return std::filesystem::is_regular_file(folder + "/notifications.json");
    });
    if (start.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      // Let the stuck open go (a writer that leaves at once: the reader sees the end), so the
      // test can end and report.
      int writer = -1;
      while ((writer = open(pipePath.c_str(), O_WRONLY | O_NONBLOCK)) < 0) usleep(1000);
      close(writer);
      start.wait();
      ADD_FAILURE() << "the start waited on the pipe";
    } else {
      EXPECT_TRUE(start.get()) << "the schedule was written as a regular file";
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
