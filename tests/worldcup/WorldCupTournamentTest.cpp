// Whole World Cups as a person plays them: the menu's button, a team, three matchdays, and then
// either the four knock-out rounds to the champion panel or elimination and a reset. Every match
// is a short one decided by one goal through the match controller's own scoring.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "competitions/SetupMatchWC.h"
#include "worldcup/WorldCupFixture.h"

namespace {

class WorldCupTournament : public WorldCupFixture {
 protected:
  int Points(int head) const { return Record::LoadPoints().Of(head); }

  // Three matchdays of a pot-1 team, against the pot 2, 3 and 4 teams in turn, all won or all
  // lost; the booked three points of each opponent stay only when the player loses.
  void PlayGroupStage(bool win) {
    const int player = Pref(SU::value_team_player_wc);
    for (int day = 1; day <= 3; ++day) {
      SCOPED_TRACE("matchday " + std::to_string(day));
      EXPECT_TRUE(Shown(wc().panelStage));
      EXPECT_EQ(SetupMatchWC::matchday.ValuePlayer1.size(), 15u);
      const int opponent = Pref(SU::value_team_ai_wc);
      EXPECT_EQ(Rules::PotOf(opponent, Record::LoadPot1()), day + 1);
      const int opponentBefore = Points(opponent);
      PlayMatch("btn_next_stage", win);
      if (HasFatalFailure()) return;
      EXPECT_EQ(Pref(Record::kStage), day + 1);
      EXPECT_EQ(Points(player), win ? 3 * day : 0);
      EXPECT_EQ(Points(opponent), opponentBefore + (win ? 0 : 3));
      BackToWorldCup();
      if (HasFatalFailure()) return;
    }
  }

  double Seconds(std::chrono::steady_clock::time_point start) const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

TEST_F(WorldCupTournament, FromTheTeamChoiceToTheChampionPanel) {
  const auto start = std::chrono::steady_clock::now();
  OpenFromMenu();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shown(wc().pn_selecteam));
  EXPECT_FALSE(Shown(wc().panelStage));
  ChooseTeam(5);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Pref(Record::kSelectTeam), 1);
  EXPECT_EQ(Pref(SU::value_team_player_wc), 5);

  PlayGroupStage(true);
  if (HasFatalFailure()) return;
  // Nine points top the group: the last sixteen against the runner-up of the neighbouring group.
  EXPECT_EQ(Pref(Record::kWinOrLose), 0);
  EXPECT_TRUE(Shown(wc().panelPlayOff));
  EXPECT_EQ(Pref(SU::value_team_ai_wc), StoredOpponent(Record::kPlayOffSides, 8));

  // Each won round names the next opponent; the screen opens on the round just played.
  struct Round {
    const char* next;
    GameObject* WCController::*panel;
  };
  const Round rounds[] = {{"btn_next_playoff", &WCController::panelPlayOff},
                          {"btn_next_playoff", &WCController::panelQuarterFinal},
                          {"btn_next_quarterfinal", &WCController::panelCup},
                          {"btn_next_cup", &WCController::panelGetPrizeCup}};
  for (int stage = 5; stage <= 8; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const Round& round = rounds[stage - 5];
    PlayMatch(round.next, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Pref(Record::kStage), stage);
    BackToWorldCup();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Shown(wc().*round.panel));
    if (const Record::KnockOutRound* played = Record::RoundOfStage(stage)) {
      // The player's 1-0 is recorded beside the simulated matches, each won by 4 to 8 goals.
      const Rules::Bracket sides = Record::LoadBracket(played->sides, played->matches, 1);
      const Rules::Bracket goals = Record::LoadBracket(played->goals, played->matches, 0);
      for (size_t m = 0; m < sides[0].size(); ++m) {
        const bool own = sides[0][m] == 5 || sides[1][m] == 5;
        const int winner = Rules::Winner(sides, goals, m), loserGoals = std::min(goals[0][m], goals[1][m]);
        EXPECT_EQ(own, winner == 5) << "match " << m;
        EXPECT_LE(loserGoals, 4) << "match " << m;
        if (own) {
          EXPECT_EQ(goals[sides[0][m] == 5 ? 0 : 1][m], 1);
        } else {
          EXPECT_GE(std::max(goals[0][m], goals[1][m]), 4);
        }
      }
    }
    const int opponent = Pref(SU::value_team_ai_wc);
    if (stage == 5) {
      EXPECT_EQ(opponent, StoredOpponent(Record::kQuarterFinalSides, 4));
    } else if (stage == 6) {
      EXPECT_EQ(opponent, StoredOpponent(Record::kSemiFinalSides, 2));
    } else if (stage == 7) {
      const int first = Pref(Record::kFinalists + "0"), second = Pref(Record::kFinalists + "1");
      EXPECT_TRUE((first == 5 && opponent == second) || (second == 5 && opponent == first));
    }
  }
  EXPECT_EQ(Pref(Record::kChampion), 1);
  EXPECT_EQ(Pref(SU::Key(SU::str_is_achievement, 17)), 1);
  EXPECT_FALSE(wc().reset->interactable);
  game.RunFor(0.3f);
  EXPECT_TRUE(game.Find("effectChampion"));
  std::printf("a whole World Cup to the title in %.1f s of wall time\n", Seconds(start));
}

TEST_F(WorldCupTournament, ThreeLostMatchdaysEndItAndResetStartsAfresh) {
  OpenFromMenu();
  if (HasFatalFailure()) return;
  ChooseTeam(3);
  if (HasFatalFailure()) return;
  PlayGroupStage(false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Pref(Record::kWinOrLose), 1);
  EXPECT_TRUE(Rules::OutOfGroups(Record::LoadGroups(0), 3));

  // The bracket is shown; going on from it shows the elimination panel instead of a match.
  EXPECT_TRUE(Shown(wc().panelPlayOff));
  Tap("btn_next_playoff");
  EXPECT_TRUE(In("WorldCup"));
  EXPECT_TRUE(Shown(wc().panelLoseWC));
  EXPECT_FALSE(Shown(wc().panelPlayOff));

  Tap("reset");
  Tap("btn_yes_reset");
  Reach("WorldCup", 2);
  EXPECT_EQ(Pref(Record::kStage), 1);
  EXPECT_EQ(Pref(Record::kWinOrLose), 0);
  EXPECT_EQ(Pref(Record::kSelectTeam), 0);
  EXPECT_EQ(Pref(SU::value_team_player_wc), 1);
  for (int head = 1; head <= 46; ++head) EXPECT_EQ(Points(head), 0) << "head " << head;
  EXPECT_TRUE(Shown(wc().pn_selecteam));
  EXPECT_FALSE(Shown(wc().panelLoseWC));
  EXPECT_FALSE(Shown(wc().reset ? &wc().reset->gameObject() : nullptr));
}

// Out in the quarter-finals: the next visit shows that round, and Next leads to the elimination
// panel instead of a semi-final.
TEST_F(WorldCupTournament, ALostQuarterFinalEndsItOnTheQuarterFinalPanel) {
  OpenFromMenu();
  if (HasFatalFailure()) return;
  ChooseTeam(2);
  PlayGroupStage(true);
  PlayMatch("btn_next_playoff", true);
  BackToWorldCup();
  PlayMatch("btn_next_playoff", false);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Pref(Record::kWinOrLose), 1);
  BackToWorldCup();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shown(wc().panelQuarterFinal));
  Tap("btn_next_quarterfinal");
  EXPECT_TRUE(In("WorldCup"));
  EXPECT_TRUE(Shown(wc().panelLoseWC));
  EXPECT_FALSE(Shown(wc().panelQuarterFinal));
}

}  // namespace
