// The World Cup's steps on the screens around the match: the group points and the elimination
// check of the results screen, and the menu's forfeit of an abandoned match.
#include "competitions/FullTime.h"
#include "worldcup/WorldCupFixture.h"

namespace {

class WorldCupSteps : public WorldCupFixture {
 protected:
  // Group g holds heads 1 + g, 23 + g, 31 + g and 39 + g, rows in that order.
  void StoreGroups() {
    Rules::GroupTable t{};
    for (int g = 0; g < 8; ++g) {
      t[0][size_t(g)] = 1 + g;
      t[1][size_t(g)] = 23 + g;
      t[2][size_t(g)] = 31 + g;
      t[3][size_t(g)] = 39 + g;
    }
    Record::SaveGroups(t);
  }
  void SetPoints(int head, int points) { game.prefs().SetInt(SU::Key(Record::kPoints, head - 1) + "]", points); }
  int Points(int head) const { return Record::LoadPoints().Of(head); }

  // What a finished World Cup match leaves behind, then the results screen.
  void Finish(int stage, int goals, int conceded) {
    Menu::mode = Menu::MODE::WORLDCUP;
    game.prefs().SetInt(Record::kStage, stage);
    GameController::goals = goals;
    GameController::goalsConceded = conceded;
    game.Load("FullTime");
    game.RunFrames(2);
  }
};

// The opponent's win was booked at kick-off: a win takes all of it back, a draw most of it.
TEST_F(WorldCupSteps, GroupPointsAfterTheMatch) {
  struct Case {
    const char* what;
    int goals, conceded, player, opponent;
  };
  const Case cases[] = {{"win", 2, 1, 3, 0}, {"draw", 1, 1, 1, 1}, {"loss", 0, 2, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreGroups();
    game.prefs().SetInt(SU::value_team_player_wc, 2);
    game.prefs().SetInt(SU::value_team_ai_wc, 24);
    SetPoints(2, 0);
    SetPoints(24, 3);
    Finish(2, c.goals, c.conceded);
    EXPECT_EQ(Points(2), c.player);
    EXPECT_EQ(Points(24), c.opponent);
  }
}

// After the third matchday third or fourth place is out; before it nobody is.
TEST_F(WorldCupSteps, ThirdOrFourthAfterTheLastMatchdayIsOut) {
  struct Case {
    const char* what;
    int stage;
    int points[4];  // of group A's heads 1, 23, 31, 39; the player is 31
    int out;
  };
  const Case cases[] = {
      {"second on points", 4, {9, 0, 6, 3}, 0},
      {"level with the second, stored below it", 4, {9, 4, 4, 0}, 1},
      {"fourth", 4, {3, 3, 0, 3}, 1},
      {"third before the last matchday", 3, {6, 3, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreGroups();
    game.prefs().SetInt(Record::kWinOrLose, 0);
    game.prefs().SetInt(SU::value_team_player_wc, 31);
    game.prefs().SetInt(SU::value_team_ai_wc, 39);
    const int heads[4] = {1, 23, 31, 39};
    for (int r = 0; r < 4; ++r) SetPoints(heads[r], c.points[r]);
    Finish(c.stage, 0, 1);  // a loss changes no points
    EXPECT_EQ(Pref(Record::kWinOrLose), c.out);
    // The table is stored sorted: the leader of group A first.
    EXPECT_EQ(Pref(SU::Key2(Record::kGroups, 0, 0)), c.points[0] >= c.points[2] ? 1 : 31);
  }
}

// An abandoned knock-out match is lost 0-3 and ends the tournament; an abandoned group match
// was booked as lost already and changes nothing.
TEST_F(WorldCupSteps, TheMenuForfeitsAnAbandonedKnockOutMatch) {
  struct Case {
    int stage;
    const std::string* sides;
    const std::string* goals;
    int playerRow, column;
  };
  const Case cases[] = {{3, nullptr, nullptr, 0, 0},
                        {5, &Record::kPlayOffSides, &Record::kPlayOffGoals, 1, 2},
                        {6, &Record::kQuarterFinalSides, &Record::kQuarterFinalGoals, 0, 1},
                        {7, &Record::kSemiFinalSides, &Record::kSemiFinalGoals, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    SettingsStore& p = game.prefs();
    p.SetInt(SU::value_team_player_wc, 7);
    p.SetInt(SU::value_team_ai_wc, 30);
    p.SetInt(Record::kStage, c.stage);
    p.SetInt(Record::kDisMatch, 1);
    p.SetInt(Record::kWinOrLose, 0);
    if (c.sides) {
      p.SetInt(SU::Key2(*c.sides, c.playerRow, c.column), 7);
      p.SetInt(SU::Key2(*c.sides, 1 - c.playerRow, c.column), 30);
      for (int r = 0; r < 2; ++r) p.SetInt(SU::Key2(*c.goals, r, c.column), 5);
    }
    game.Load("Menu");
    game.RunFrames(2);
    EXPECT_EQ(Pref(Record::kDisMatch), 0);
    EXPECT_EQ(Pref(Record::kWinOrLose), c.sides ? 1 : 0);
    EXPECT_FALSE(c.sides == nullptr && p.HasKey(SU::Key2(Record::kPlayOffGoals, 0, 0)));
    if (c.sides) {
      EXPECT_EQ(Pref(SU::Key2(*c.goals, c.playerRow, c.column)), 0);
      EXPECT_EQ(Pref(SU::Key2(*c.goals, 1 - c.playerRow, c.column)), 3);
    }
  }
}

}  // namespace
