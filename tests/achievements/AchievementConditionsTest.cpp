// Where the results screen marks the win achievements: every threshold is tested at each win, so
// one missed before is caught up.
#include <gtest/gtest.h>

#include <string>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "match/GameController.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

TEST(AchievementConditions, EveryWinTestsEveryWinThreshold) {
  struct Case {
    int winsBefore;
    bool a5, a6, a7, a8;  // the 1st, 10th, 50th and 100th win
  } cases[] = {
      {0, true, false, false, false},  {8, true, false, false, false}, {9, true, true, false, false},
      {55, true, true, true, false},   {99, true, true, true, true},
  };
  GameDriver game;
  for (const Case& c : cases) {
    SCOPED_TRACE("wins before " + std::to_string(c.winsBefore));
    game.prefs().DeleteAll();
    game.prefs().SetInt(SU::win, c.winsBefore);
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::teamPlayer = 1;
    Loadding::teamAI = 2;
    GameController::goals = 2;
    GameController::goalsConceded = 1;
    game.Load("FullTime");
    game.RunFrames(2);
    const bool expected[] = {c.a5, c.a6, c.a7, c.a8};
    for (int n = 5; n <= 8; ++n)
      EXPECT_EQ(game.prefs().GetInt(SU::Key(SU::str_is_achievement, n)), expected[n - 5] ? 1 : 0) << n;
  }
}

}  // namespace
