// The daily-reward calendar and the advert gift on the main menu: what each day pays, the head
// days, the double claim through a rewarded video, the gift's growing prize and countdown, and when
// the menu offers the calendar.
#include <gtest/gtest.h>

#include <string>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "platform/UI.h"
#include "platform/WallClock.h"
#include "profile/DailyController.h"
#include "profile/DailyLoginBonus.h"
#include "profile/Dailygift.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

constexpr float kStartUp = 6;           // the first start's loading screen
constexpr float kRewardedVideo = 5.5f;  // a house rewarded video runs to its end in 5 s

// A fresh profile that has never claimed a daily reward.
GameDriver::Options NeverClaimed() {
  GameDriver::Options options;
  options.dailyRewardClaimed = false;
  return options;
}

int Money(GameDriver& game) { return game.prefs().GetInt(SU::str_money, 0); }
int DayIndex(GameDriver& game) { return game.prefs().GetInt(SU::str_number_daily, 0); }

void Own(GameDriver& game, int first, int last) {
  for (int head = first; head <= last; ++head) game.prefs().SetInt(SU::Key(SU::str_open_head, head - 1), head);
}

bool Shown(GameDriver& game, const char* name) {
  GameObject* obj = game.Find(name);
  return obj && obj->activeInHierarchy();
}

// The menu entered again later in the run, so the calendar opens at once when a claim is due.
void ReenterMenu(GameDriver& game) {
  Menu::isLoadding = true;
  game.Load("Menu");
  game.RunFrames(2);
}

// A profile whose calendar stands at day index d, last claimed yesterday.
void StandAtDay(GameDriver& game, int d) {
  game.prefs().SetInt(SU::str_number_daily, d);
  game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Today().AddDays(-1)));
}

DailyLoginBonus& Today() { return *DailyController::instance->obj_btn_getnow; }

}  // namespace

TEST(DailyReward, FreshProfileClaimsDayOneAfterTheStartUpAndMovesToDayTwo) {
  GameDriver game(NeverClaimed());
  game.Load("Menu");
  game.RunFor(kStartUp);
  ASSERT_TRUE(Shown(game, "obj_daily_bonus"));
  EXPECT_FALSE(Shown(game, "obj_modes"));
  EXPECT_EQ(Today().txt_day->text, "Claim now ");
  EXPECT_EQ(Today().txt_numbercoin_reward->text, "1000");

  ASSERT_TRUE(game.Tap("btn_getprize"));
  EXPECT_EQ(game.prefs().GetString(SU::str_time_open_daily_bonus), FormatStoredTime(game.clock().Today()));
  EXPECT_EQ(DayIndex(game), 1);
  EXPECT_EQ(Today().txt_day->text, "Day 1");
  EXPECT_TRUE(Today().obj_ok->activeSelf());
  EXPECT_FALSE(Shown(game, "btn_getprize"));
  EXPECT_FALSE(Shown(game, "btn_getprize_2")) << "no second, doubled claim";
  EXPECT_EQ(Money(game), 1000) << "paid with the claim; the flight only shows it";
  game.RunFor(2.8f);
  EXPECT_FALSE(Shown(game, "obj_daily_bonus"));
  EXPECT_TRUE(Shown(game, "obj_modes"));

  // Claimed today: back on the menu the calendar stays closed until tomorrow.
  ReenterMenu(game);
  EXPECT_FALSE(Shown(game, "obj_daily_bonus"));
  game.clock().Set(game.clock().Today().AddDays(1));
  ReenterMenu(game);
  ASSERT_TRUE(Shown(game, "obj_daily_bonus"));
  EXPECT_EQ(DailyController::instance->number_daily, 1);
  EXPECT_EQ(Today().txt_numbercoin_reward->text, "1100");
}

TEST(DailyReward, EachDayPaysItsCoinsAndTheCalendarWrapsAfterDayFourteen) {
  struct Case {
    const char* what;
    int day;
    int ownFirst, ownLast;  // heads owned besides the first five (0, 0 for none)
    int coins;
    int next;
  } cases[] = {
      {"day 1", 0, 0, 0, 1000, 1},
      {"day 3", 2, 0, 0, 1200, 3},
      {"day 13", 12, 0, 0, 2200, 13},
      {"day 7 with every head of 21-30 owned pays its coins", 6, 21, 30, 1600, 7},
      {"day 14 with every head of 31-46 owned pays its coins and wraps", 13, 31, 46, 2300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver game(NeverClaimed());
    if (c.ownFirst) Own(game, c.ownFirst, c.ownLast);
    StandAtDay(game, c.day);
    ReenterMenu(game);
    ASSERT_TRUE(Shown(game, "obj_daily_bonus"));
    EXPECT_TRUE(Today().img_coin->gameObject().activeSelf()) << "an owned-out head day shows its coins";
    ASSERT_TRUE(game.Tap("btn_getprize"));
    game.RunFor(1.3f);
    EXPECT_EQ(Money(game), c.coins);
    EXPECT_EQ(DayIndex(game), c.next);
  }
}

TEST(DailyReward, HeadDaysGiveAHeadNotOwnedAndPresentItOnTheCard) {
  struct Case {
    const char* what;
    int day;
    int ownFirst, ownLast;
    int lowest, highest;  // the heads it may give
    const char* storedAs;
    int next;
  } cases[] = {
      {"day 7 with 21-29 owned gives 30", 6, 21, 29, 30, 30, "id_head_open_daily_6", 7},
      {"day 14 gives one of 31-46 and wraps", 13, 0, 0, 31, 46, "id_head_open_daily_13", 0},
      {"day 14 with 31-45 owned gives 46", 13, 31, 45, 46, 46, "id_head_open_daily_13", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver game(NeverClaimed());
    if (c.ownFirst) Own(game, c.ownFirst, c.ownLast);
    StandAtDay(game, c.day);
    ReenterMenu(game);
    ASSERT_TRUE(Shown(game, "obj_daily_bonus"));
    EXPECT_FALSE(Shown(game, "obj_getx2")) << "a head day offers no double claim";
    EXPECT_TRUE(Today().obj_head->gameObject().activeSelf());
    EXPECT_FALSE(Today().img_coin->gameObject().activeSelf());

    ASSERT_TRUE(game.Tap("btn_getprize"));
    const int head = game.prefs().GetInt(c.storedAs, 0);
    EXPECT_GE(head, c.lowest);
    EXPECT_LE(head, c.highest);
    EXPECT_EQ(game.prefs().GetInt(SU::Key(SU::str_open_head, head - 1), 0), head);
    EXPECT_EQ(DayIndex(game), c.next);

    // The card names the head won; the calendar waits behind it until OK.
    game.RunFor(3);
    ASSERT_TRUE(Shown(game, "obj_open_head"));
    EXPECT_FALSE(Shown(game, "cont"));
    const std::string name = GameContent::DisplayName(SelectTeam::Instance->AI_Head[size_t(head - 1)].name);
    EXPECT_EQ(DailyController::instance->txt_name->text, name);
    EXPECT_EQ(DailyController::instance->txt_power->text.rfind("Power: ", 0), 0u);
    EXPECT_EQ(Money(game), 0) << "a head day pays no coins";
    ASSERT_TRUE(game.Tap("btn_card_ok"));
    game.RunFrames(2);
    EXPECT_FALSE(Shown(game, "obj_daily_bonus"));

    // Next day the claimed head day shows the head won (day 14 starts a new calendar instead).
    if (c.next == 0) continue;
    game.clock().Set(game.clock().Today().AddDays(1));
    ReenterMenu(game);
    GameObject* wonDay = game.Find("cont")->GetChild(c.day);
    DailyLoginBonus& item = *wonDay->GetComponent<DailyLoginBonus>();
    EXPECT_EQ(item.obj_head->sprite, SelectTeam::Instance->AI_Head[size_t(head - 1)].art);
    EXPECT_FALSE(item.obj_head->gameObject().GetChild(0)->activeSelf()) << "no question mark once won";
  }
}

TEST(DailyReward, DoubleClaimPaysTwiceTheCoinsOnlyForAVideoWatchedToTheEnd) {
  {
    SCOPED_TRACE("watched to the end");
    GameDriver game(NeverClaimed());
    StandAtDay(game, 2);
    ReenterMenu(game);
    ASSERT_TRUE(game.Tap("btn_getprize_2"));
    game.RunFor(kRewardedVideo);
    EXPECT_EQ(DayIndex(game), 3);
    game.RunFor(1.3f);
    EXPECT_EQ(Money(game), 2400);
    game.RunFor(1.5f);
    EXPECT_FALSE(Shown(game, "obj_daily_bonus"));
  }
  {
    SCOPED_TRACE("closed early");
    GameDriver game(NeverClaimed());
    StandAtDay(game, 2);
    ReenterMenu(game);
    ASSERT_TRUE(game.Tap("btn_getprize_2"));
    game.RunFor(1);
    ASSERT_TRUE(game.CloseAdvert());
    game.RunFor(kRewardedVideo);
    EXPECT_EQ(Money(game), 0);
    EXPECT_EQ(DayIndex(game), 2);
    EXPECT_TRUE(Shown(game, "obj_daily_bonus")) << "the day can still be claimed";
    EXPECT_TRUE(Shown(game, "btn_getprize"));
  }
}

TEST(DailyGift, PaysThreeHundredFiftyThenTenMoreAndRestsBehindACountdown) {
  GameDriver game;  // today's reward claimed
  ReenterMenu(game);
  ASSERT_FALSE(Shown(game, "obj_daily_bonus"));
  ASSERT_TRUE(game.Tap("btn_shop"));
  Dailygift& gift = *Dailygift::instance;
  EXPECT_EQ(game.LabelText("txt_coin_reward"), "350");
  EXPECT_TRUE(gift.btn_dailygift->interactable);
  EXPECT_FALSE(Shown(game, "txt_time_daily"));

  ASSERT_TRUE(game.Tap("btn_dailygift"));
  game.RunFor(kRewardedVideo);
  EXPECT_EQ(game.prefs().GetString(SU::str_time_daily), FormatStoredTime(game.clock().Now()));
  EXPECT_TRUE(Shown(game, "txt_time_daily"));
  EXPECT_EQ(game.LabelText("txt_time_daily"), "00:00:59");
  EXPECT_FALSE(gift.btn_dailygift->interactable);
  EXPECT_EQ(Money(game), 350);
  EXPECT_EQ(game.LabelText("txt_coin_reward"), "360");
  game.RunFor(2);

  game.clock().Advance(25);
  game.RunFrames(1);
  EXPECT_EQ(game.LabelText("txt_time_daily"), "00:00:34");
  game.clock().Advance(35);  // the minute is over
  game.RunFrames(1);
  EXPECT_TRUE(gift.btn_dailygift->interactable);
  EXPECT_FALSE(Shown(game, "txt_time_daily"));

  ASSERT_TRUE(game.Tap("btn_dailygift"));
  game.RunFor(kRewardedVideo + 2);
  EXPECT_EQ(Money(game), 350 + 360);
  EXPECT_EQ(game.prefs().GetInt(SU::str_watchads_daily, 0), 2);
}

// The coin panel stays open through a gift: its count shows the coins the top bar shows, and
// the offer says why it is bigger next time.
TEST(DailyGift, TheOpenCoinPanelShowsTheCoinsAGiftHasJustPaid) {
  GameDriver game;
  game.prefs().SetInt(SU::str_money, 800);
  ReenterMenu(game);
  ASSERT_TRUE(game.Tap("btn_shop"));
  EXPECT_EQ(game.LabelText("txt_money_shop"), "800");
  EXPECT_TRUE(Shown(game, "txt_gift_grows"));
  EXPECT_NE(game.LabelText("txt_gift_grows").find("10"), std::string::npos);
  ASSERT_TRUE(game.Tap("btn_dailygift"));
  game.RunFor(kRewardedVideo + 2);
  ASSERT_EQ(Money(game), 1150);
  EXPECT_EQ(game.LabelText("textMoney"), "1150");
  EXPECT_EQ(game.LabelText("txt_money_shop"), "1150");
}

TEST(DailyReward, MenuOffersTheCalendarFromMidnightAfterTheLastClaim) {
  const DateTime now{2026, 12, 22, 12, 0, 0};
  struct Case {
    const char* what;
    std::string stored;  // "time_open_daily_bonus"
    bool atStartUp, onReentry;
  } cases[] = {
      {"never claimed", "", true, true},
      {"claimed yesterday", "2026-12-21 00:00:00", true, true},
      {"claimed a week ago", "2026-12-15 00:00:00", true, true},
      {"claimed today", "2026-12-22 00:00:00", false, false},
      // A time of day, as another version may have stored: the two tests then disagree.
      {"yesterday 06:00: 30 hours ago, but less than a day before midnight", "2026-12-21 06:00:00", true, false},
      {"yesterday 18:00: 18 hours ago", "2026-12-21 18:00:00", false, false},
      {"damaged text", "not a date", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver::Options options = NeverClaimed();
    options.start = now;
    GameDriver game(options);
    if (!c.stored.empty()) game.prefs().SetString(SU::str_time_open_daily_bonus, c.stored);
    game.Load("Menu");
    game.RunFor(kStartUp);
    ASSERT_TRUE(Menu::isLoadding);
    EXPECT_EQ(Shown(game, "obj_daily_bonus"), c.atStartUp) << "at start-up";
    EXPECT_EQ(Shown(game, "obj_modes"), !c.atStartUp);
    game.Load("Menu");
    game.RunFrames(2);
    EXPECT_EQ(Shown(game, "obj_daily_bonus"), c.onReentry) << "on re-entry";
    EXPECT_EQ(Shown(game, "obj_modes"), !c.onReentry);
  }
}

// A reward is paid in the same step that marks it taken, so the two reach the profile together:
// a game killed or quit the moment after, before any coin has landed, keeps both.
TEST(DailyReward, ARewardTakenJustBeforeQuittingIsKeptPaid) {
  struct Case {
    const char* what;
    int day;                 // the calendar's day index
    const char* control;     // tapped on the menu
    float wait;              // game time before the game is left
    int coins, dayAfter, giftsAfter;
  } cases[] = {
      {"the day's claim", 0, "btn_getprize", 0, 1000, 1, 0},
      {"the doubled claim after its video", 2, "btn_getprize_2", kRewardedVideo, 2400, 3, 0},
      {"the advert gift after its video", -1, "btn_dailygift", kRewardedVideo, 350, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver game(c.day >= 0 ? NeverClaimed() : GameDriver::Options{});
    if (c.day >= 0) StandAtDay(game, c.day);
    ReenterMenu(game);
    if (c.day < 0) {
      ASSERT_TRUE(game.Tap("btn_shop"));
    }
    ASSERT_TRUE(game.Tap(c.control));
    // The video closes itself at its end; the game is left on the very next frame.
    game.RunUntil([&] { return Money(game) > 0; }, c.wait + 0.5f);
    for (bool quit : {false, true}) {
      SCOPED_TRACE(quit ? "after quitting" : "killed at once");
      if (quit) game.Relaunch();
      const std::unique_ptr<SettingsStore> saved = game.SavedProfile();
      EXPECT_EQ(saved->GetInt(SU::str_money, 0), c.coins);
      EXPECT_EQ(saved->GetInt(SU::str_number_daily, 0), c.dayAfter);
      EXPECT_EQ(saved->GetInt(SU::str_watchads_daily, 0), c.giftsAfter);
      if (c.day >= 0) {
        EXPECT_EQ(saved->GetString(SU::str_time_open_daily_bonus), FormatStoredTime(game.clock().Today()));
      }
    }
  }
}

// A time stored while the clock was ahead (or before it was put back) holds nothing back for
// longer than its own period: the calendar waits one day, the advert gift one rest.
TEST(DailyReward, ATimeStoredAheadOfTheClockLocksNoLongerThanItsPeriod) {
  {
    SCOPED_TRACE("a claim dated a year ahead");
    GameDriver game(NeverClaimed());
    game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Today().AddDays(365)));
    ReenterMenu(game);
    EXPECT_FALSE(Shown(game, "obj_daily_bonus")) << "counts as claimed today";
    game.clock().Set(game.clock().Today().AddDays(1));
    ReenterMenu(game);
    EXPECT_TRUE(Shown(game, "obj_daily_bonus")) << "offered again the next day";
  }
  {
    SCOPED_TRACE("an advert gift stored a year ahead");
    GameDriver game;
    game.prefs().SetString(SU::str_time_daily, FormatStoredTime(game.clock().Now().AddDays(365)));
    ReenterMenu(game);
    ASSERT_TRUE(game.Tap("btn_shop"));
    Dailygift& gift = *Dailygift::instance;
    EXPECT_EQ(game.LabelText("txt_time_daily"), "00:00:59") << "a countdown of at most its rest";
    for (int s = 0; s < 59; s += 10) {
      game.clock().Advance(10);
      game.RunFrames(1);
      const std::string countdown = game.LabelText("txt_time_daily");
      if (gift.btn_dailygift->interactable) break;
      EXPECT_EQ(countdown.substr(0, 6), "00:00:") << countdown;
    }
    game.clock().Advance(60);
    game.RunFrames(1);
    EXPECT_TRUE(gift.btn_dailygift->interactable) << "free again after one rest";
    EXPECT_FALSE(Shown(game, "txt_time_daily"));
  }
}
