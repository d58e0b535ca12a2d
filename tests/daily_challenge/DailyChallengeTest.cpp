// The daily challenge of the main menu: when it is offered, who challenges for what stake, placing
// the bet with and without enough coins, and how the results screen settles it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "competitions/DailyChallenge.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

class DailyChallengeTest : public ::testing::Test {
 protected:
  GameDriver game;

  // A new run of the game on the same profile, in its first menu, after the start-up loading.
  void StartRun() {
    // A returning player: the advert choice is made and today's daily reward taken, so neither
    // panel opens over the pop-up.
    game.prefs().SetInt("ads_consent", 1);
    game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Now()));
    game.Relaunch();
    game.Load("Menu");
    game.RunFor(6);
  }

  // A profile whose last bet was placed `hours` ago, with the next challenger and the coins given.
  void Profile(int hoursSinceBet, int challenger, int money) {
    game.prefs().SetString(SU::str_time_daily_challenge,
                           FormatStoredTime(game.clock().Now().AddSeconds(-int64_t(hoursSinceBet) * 3600)));
    game.prefs().SetInt(SU::str_nunber_daily_challenge, challenger);
    game.prefs().SetInt(SU::str_money, money);
  }

  // Every stored key with its value, one line each.
  std::vector<std::string> Stored() const {
    std::vector<std::string> lines;
    for (const SettingsStore::Entry& e : game.prefs().Entries())
      lines.push_back(e.key + "=" + std::to_string(e.i) + "," + std::to_string(e.f) + "," + e.s);
    return lines;
  }

  bool Offered() const { return DailyChallenge::instance->obj_daily_challenge->activeSelf(); }
  std::string StoredTime() const { return game.prefs().GetString(SU::str_time_daily_challenge); }
  std::string StartPicture() const {
    return DailyChallenge::instance->obj_btn_start->GetChild(0)->GetComponent<Image>()->sprite;
  }
  static std::string HeadName(int id) {
    return GameContent::DisplayName(SelectTeam::Instance->AI_Head[size_t(id - 1)].name);
  }
};

TEST_F(DailyChallengeTest, TheFirstRunStoresTheTimeAndADayLaterChallenger1ChallengesFor500) {
  const DateTime first = game.clock().Now();
  StartRun();
  EXPECT_EQ(StoredTime(), FormatStoredTime(first));
  EXPECT_FALSE(Offered());
  EXPECT_FALSE(DailyChallenge::instance->obj_btn_challenge->activeSelf());
  EXPECT_EQ(DailyChallenge::reward_daily_challenge, 0);

  game.clock().Advance(24 * 3600 - 60);
  StartRun();
  EXPECT_FALSE(Offered()) << "offered before a whole day";

  game.clock().Advance(60);
  StartRun();
  ASSERT_TRUE(Offered());
  EXPECT_TRUE(DailyChallenge::instance->obj_btn_challenge->activeSelf());
  EXPECT_EQ(StoredTime(), FormatStoredTime(first)) << "offering is not accepting";
  EXPECT_EQ(DailyChallenge::reward_daily_challenge, 500);
  EXPECT_EQ(game.LabelText("txt_coin_placeabet"), "500");
  EXPECT_EQ(game.LabelText("txt_messenger"), HeadName(1) + " sends the challenge to you.");
  EXPECT_EQ(DailyChallenge::instance->img_head->sprite, SelectTeam::Instance->AI_Head[0].art);
  EXPECT_EQ(DailyChallenge::instance->img_body->sprite, SelectTeam::Instance->sp_Body[0].art);
  EXPECT_EQ(StartPicture(), "btnPlaceabet");

  // Cancel hides it; the menu control brings it back.
  ASSERT_TRUE(game.Tap("obj_btn_cancel"));
  EXPECT_FALSE(Offered());
  ASSERT_TRUE(game.Tap("obj_btn_challenge"));
  EXPECT_TRUE(Offered());
}

TEST_F(DailyChallengeTest, ChallengersComeInHeadOrderAndStartAgainAfter46) {
  struct Case {
    int stored, challenger, stake;
  } cases[] = {{1, 1, 500}, {2, 2, 750}, {46, 46, 11750}, {47, 1, 500}, {0, 1, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored challenger " + std::to_string(c.stored));
    Profile(25, c.stored, 0);
    StartRun();
    ASSERT_TRUE(Offered());
    EXPECT_EQ(game.prefs().GetInt(SU::str_nunber_daily_challenge), c.challenger);
    EXPECT_EQ(DailyChallenge::reward_daily_challenge, c.stake);
    EXPECT_EQ(game.LabelText("txt_messenger"), HeadName(c.challenger) + " sends the challenge to you.");
  }
}

TEST_F(DailyChallengeTest, PlacingTheBetTakesTheStakeAndTheNextChallengeComesADayLater) {
  Profile(30, 46, 12000);
  StartRun();
  ASSERT_TRUE(Offered());
  const DateTime bet = game.clock().Now();
  ASSERT_TRUE(game.Tap("obj_btn_start"));
  EXPECT_EQ(StartPicture(), "btnStart");
  EXPECT_FALSE(DailyChallenge::instance->txt_coin_placeabet->gameObject().activeSelf());
  EXPECT_FALSE(DailyChallenge::instance->obj_btn_cancel->activeSelf());
  EXPECT_EQ(StoredTime(), FormatStoredTime(bet));
  EXPECT_EQ(game.prefs().GetInt(SU::str_nunber_daily_challenge), 47);
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), 12000) << "the stake leaves after 1 s";

  // The match waits for the stake.
  ASSERT_TRUE(game.Tap("obj_btn_start"));
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  game.RunFor(1);
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), 250);
  EXPECT_EQ(game.LabelText("txt_reward"), "11750");

  // Back on the menu in the same run, the challenge is not offered again.
  game.Load("Menu");
  game.RunFrames(2);
  EXPECT_FALSE(Offered());

  EXPECT_FALSE(game.Tap("obj_btn_challenge")) << "the menu control shows only with an offer";
  game.clock().Advance(24 * 3600);
  StartRun();
  ASSERT_TRUE(Offered());
  EXPECT_EQ(game.prefs().GetInt(SU::str_nunber_daily_challenge), 1);
  EXPECT_EQ(DailyChallenge::reward_daily_challenge, 500);
}

// The pop-up says in words what is bet and what the match pays, and after the bet the stake's
// coin goes with its number instead of staying without one.
TEST_F(DailyChallengeTest, TheOfferAndTheBetSayWhatIsBetAndWhatAWinPays) {
  Profile(30, 2, 5000);
  StartRun();
  ASSERT_TRUE(Offered());
  auto shown = [&](const char* name) {
    GameObject* obj = game.Find(name);
    return obj && obj->activeInHierarchy();
  };
  EXPECT_TRUE(shown("obj_stake"));
  EXPECT_FALSE(shown("obj_coin_reward")) << "no bet row before a bet";
  EXPECT_EQ(game.LabelText("txt_terms"), "Bet 750 coins to play. Win: you get 1500. Draw: your 750 back. Lose: nothing.");
  ASSERT_TRUE(game.Tap("obj_btn_start"));
  game.RunFor(1.1f);
  EXPECT_FALSE(shown("obj_stake")) << "no coin left without its number";
  EXPECT_TRUE(shown("obj_coin_reward"));
  EXPECT_EQ(game.LabelText("txt_reward"), "750");
  EXPECT_EQ(game.LabelText("txt_terms"), "You bet 750 coins. Win the match for 1500, draw to get your 750 back.");
}

// On the first menu of a day the calendar and the challenge are both due: the challenge waits
// for the calendar instead of opening behind it.
TEST_F(DailyChallengeTest, TheChallengeWaitsForTheDailyRewardCalendar) {
  Profile(30, 1, 0);
  game.prefs().SetInt("ads_consent", 1);
  game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Today().AddDays(-1)));
  game.Relaunch();
  game.Load("Menu");
  game.RunFor(6);
  GameObject* calendar = game.Find("obj_daily_bonus");
  ASSERT_TRUE(calendar && calendar->activeInHierarchy());
  EXPECT_FALSE(Offered()) << "not behind the calendar";
  ASSERT_TRUE(game.Tap("btn_getprize"));
  game.RunFor(3);
  EXPECT_FALSE(calendar->activeInHierarchy());
  EXPECT_TRUE(Offered());
  EXPECT_EQ(game.LabelText("txt_coin_placeabet"), "500");
}

TEST_F(DailyChallengeTest, ABetWithTooFewCoinsChangesNothingAndOpensTheCoinPanel) {
  Profile(24, 1, 499);
  StartRun();
  ASSERT_TRUE(Offered());
  const std::vector<std::string> before = Stored();
  ASSERT_TRUE(game.Tap("obj_btn_start"));
  game.RunFor(2);
  EXPECT_EQ(Stored(), before);
  EXPECT_TRUE(Menu::instance->panelShop->activeSelf());
  EXPECT_EQ(StartPicture(), "btnPlaceabet");
  EXPECT_EQ(Scenes().activeScene(), "Menu");
}

TEST_F(DailyChallengeTest, AnUnreadableTimeStartsTheWaitAgain) {
  game.prefs().SetString(SU::str_time_daily_challenge, "yesterday");
  StartRun();
  EXPECT_FALSE(Offered());
  EXPECT_EQ(StoredTime(), FormatStoredTime(game.clock().Now()));
}

TEST_F(DailyChallengeTest, TheResultsScreenPaysTwiceTheStakeForAWinAndTheStakeForADraw) {
  struct Case {
    const char* what;
    int goals, conceded, paid;
  } cases[] = {{"win", 3, 1, 2 * 750}, {"draw", 2, 2, 750}, {"loss", 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Menu::mode = Menu::MODE::DAILY_CHALLENGE;
    Loadding::leftOrRight = 1;
    DailyChallenge::reward_daily_challenge = 750;  // challenger 2, whose bet is placed
    game.prefs().SetInt(SU::str_nunber_daily_challenge, 3);
    game.prefs().SetInt(SU::str_money, 100);
    GameController::goals = c.goals;
    GameController::goalsConceded = c.conceded;
    game.Load("FullTime");
    game.RunFrames(2);
    EXPECT_EQ(game.prefs().GetInt(SU::str_money), 100 + c.paid);
    EXPECT_EQ(game.LabelText("text_AmoutMoneyMatch"), std::to_string(c.paid));
    EXPECT_EQ(game.LabelText("text_TeamNameRight"), HeadName(2));
  }
}

}  // namespace

TEST_F(DailyChallengeTest, ATimeAheadOfTheClockWaitsOneDayAtMost) {
  game.prefs().SetString(SU::str_time_daily_challenge, FormatStoredTime(game.clock().Now().AddDays(365)));
  StartRun();
  EXPECT_FALSE(Offered());
  EXPECT_EQ(StoredTime(), FormatStoredTime(game.clock().Now()));
  game.clock().Advance(24 * 3600);
  StartRun();
  EXPECT_TRUE(Offered());
}
