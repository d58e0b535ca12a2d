// The results screen's league step: a win at the top of the ladder opens the next level, the last
// level opens the next league with its reward and achievement; anything else opens nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "competitions/LeagueController.h"
#include "match/GameController.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

class LeagueProgression : public ::testing::Test {
 protected:
  GameDriver game;

  int Pref(const std::string& key, int def = 0) const { return game.prefs().GetInt(key, def); }
  int LevelOpen(int league) const { return Pref(SU::Key(SU::str_level_open, league), 1); }
  int Achievement(int id) const { return Pref(SU::Key(SU::str_is_achievement, id)); }

  // The ladder as the profile holds it: the highest open league and its highest open level.
  void Reach(int league, int level) {
    game.prefs().SetInt(SU::str_mode_league, league);
    game.prefs().SetInt(SU::Key(SU::str_level_open, league), level);
  }

  // Leaves what a finished league match leaves behind and opens the results screen.
  void Finish(int league, int level, int goals, int conceded) {
    Menu::mode = Menu::MODE::LEAGUE;
    LeagueController::mode_league = league;
    LeagueController::number_level_league = level;
    const int opponent = LeagueController::Find(league)->opponents[size_t(level - 1)];
    Loadding::leftOrRight = 1;
    Loadding::teamPlayer = 1;
    Loadding::teamAI = opponent;
    game.prefs().SetInt(SU::id_player, 1);
    game.prefs().SetInt(SU::str_value_team_ai_league, opponent);
    GameController::goals = goals;
    GameController::goalsConceded = conceded;
    game.Load("FullTime");
    game.RunFrames(2);
  }
};

TEST_F(LeagueProgression, LastLevelOpensTheNextLeagueWithItsReward) {
  struct Case {
    int league, level;  // the last level of the league
    int reward, achievement;
  } cases[] = {
      {0, 20, 1000, 12}, {1, 20, 1000, 13}, {2, 20, 1000, 14}, {3, 16, 1000, 15}, {4, 16, 5000, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("league " + std::to_string(c.league));
    Reach(c.league, c.level);
    const int before = Pref(SU::str_money);
    Finish(c.league, c.level, 2, 0);
    EXPECT_EQ(Pref(SU::str_mode_league), c.league + 1);
    EXPECT_EQ(LevelOpen(c.league), 21);
    EXPECT_EQ(LevelOpen(c.league + 1), 1);
    EXPECT_EQ(Pref(SU::str_money), before + FullTime::instance->amountMoneyMatch + c.reward);
    EXPECT_GE(FullTime::instance->amountMoneyMatch, FullTime::kWinReward);
    EXPECT_EQ(Achievement(c.achievement), 1);
  }
}

TEST_F(LeagueProgression, OnlyAWinAtTheTopOfTheLadderOpensAnything) {
  struct Case {
    const char* what;
    int storedLeague, storedLevel;  // the ladder before the match
    int league, level, goals, conceded;
    int expectLeague, expectLevel;  // the ladder after it, in the league played
  } cases[] = {
      {"won the highest open level", 0, 5, 0, 5, 1, 0, 0, 6},
      {"won a level already beaten", 0, 5, 0, 3, 1, 0, 0, 5},
      {"won a level of a lower league", 1, 4, 0, 20, 1, 0, 1, 21},
      {"drew the highest open level", 0, 5, 0, 5, 1, 1, 0, 5},
      {"lost the highest open level", 0, 5, 0, 5, 0, 2, 0, 5},
      {"drew the last level", 2, 20, 2, 20, 0, 0, 2, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reach(c.storedLeague, c.storedLevel);
    if (c.league != c.storedLeague) game.prefs().SetInt(SU::Key(SU::str_level_open, c.league), 21);
    const int before = Pref(SU::str_money);
    Finish(c.league, c.level, c.goals, c.conceded);
    EXPECT_EQ(Pref(SU::str_mode_league), c.expectLeague);
    EXPECT_EQ(LevelOpen(c.league), c.expectLevel);
    EXPECT_EQ(Pref(SU::str_money), before + FullTime::instance->amountMoneyMatch) << "no league reward";
  }
}

TEST_F(LeagueProgression, AnAchievementAlreadyCollectedStaysCollected) {
  game.prefs().SetInt(SU::Key(SU::str_is_achievement, 12), 2);
  Reach(0, 20);
  Finish(0, 20, 1, 0);
  EXPECT_EQ(Pref(SU::str_mode_league), 1);
  EXPECT_EQ(Achievement(12), 2);
}

}  // namespace
