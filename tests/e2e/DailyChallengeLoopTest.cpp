// The daily challenge as a person plays it: the pop-up on the first menu of a new day, the bet,
// the match set-up with the challenger as the opponent, the versus screen, a whole match played by
// the automatic player and the results screen, which pays the stake back twice for a win, once
// for a draw and not at all for a loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/DailyChallenge.h"
#include "match/AutoPlayer.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "ScreenFlowTest.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

using DailyChallengeLoop = ScreenFlowTest;

TEST_F(DailyChallengeLoop, TheBetIsTakenAndTheResultPaysItBack) {
  constexpr int kChallenger = 3, kStake = 1000, kCoins = 5000;
  game.prefs().SetString(SU::str_time_daily_challenge, FormatStoredTime(game.clock().Now().AddDays(-2)));
  game.prefs().SetInt(SU::str_nunber_daily_challenge, kChallenger);
  game.prefs().SetInt(SU::str_money, kCoins);
  // A returning player: the advert choice is made and today's daily reward taken, so neither
  // panel opens over the pop-up.
  game.prefs().SetInt("ads_consent", 1);
  game.prefs().SetString(SU::str_time_open_daily_bonus, FormatStoredTime(game.clock().Now()));
  game.Relaunch();
  game.Load("Menu");
  game.RunFor(6);  // the start-up loading bar
  ASSERT_TRUE(DailyChallenge::instance->obj_daily_challenge->activeSelf());
  ASSERT_EQ(DailyChallenge::reward_daily_challenge, kStake);

  Tap("obj_btn_start");  // the bet
  game.RunFor(1);
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), kCoins - kStake);
  Tap("obj_btn_start");  // the match
  ReachScene("SetupStadium", 2);
  EXPECT_EQ(Menu::mode, Menu::MODE::DAILY_CHALLENGE);
  EXPECT_FALSE(game.Find("btn_back")) << "no way back from a placed bet";
  Tap("Head2");
  Tap("btn_select");
  Tap("btn_next");
  Tap("btn_start");
  ReachScene("Loading", 2);
  ReachScene("Game", 10);
  EXPECT_EQ(Loadding::teamPlayer, 2);
  EXPECT_EQ(Loadding::teamAI, kChallenger);
  FindWithTag("Player")->AddComponent<AutoPlayer>();
  ReachScene("FullTime", GameController::Instance->matchTime + 30);

  const int goals = GameController::goals, conceded = GameController::goalsConceded;
  const int paid = goals > conceded ? 2 * kStake : goals == conceded ? kStake : 0;
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), kCoins - kStake + paid);
  EXPECT_EQ(game.LabelText("text_AmoutMoneyMatch"), std::to_string(paid));
  std::printf("daily challenge against head %d: %d-%d, %d of the %d staked paid back\n", kChallenger, goals,
              conceded, paid, kStake);

  Tap("btn_continue");
  ReachScene("Menu", 2);
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), kCoins - kStake + paid) << "settled once";
  EXPECT_FALSE(DailyChallenge::instance->obj_daily_challenge->activeSelf()) << "offered twice in one run";
}

}  // namespace
