// One whole survival run as a person plays it: the menu's survival button, a head on the match
// setup, three stages won through the versus screen, a life lost on the way, the last stage lost
// with the save-me offer declined, and the run paid on the results screen. Goals are scored
// through the match controller's own operation.
#include <gtest/gtest.h>

#include <string>

#include "app/Loadding.h"
#include "app/SelectTeam.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using SU = StringUtils;

class SurvivalRun : public ::testing::Test {
 protected:
  GameDriver game;

  bool In(const char* scene) const { return Scenes().activeScene() == scene; }
  GameController& match() const { return *GameController::Instance; }

  void ReachScene(const char* scene, float timeout) {
    ASSERT_TRUE(game.RunUntil([&] { return In(scene); }, timeout)) << "never reached " << scene;
    game.RunFrames(1);
  }
  void Tap(const char* control) {
    ASSERT_TRUE(game.Tap(control)) << "no " << control << " in " << Scenes().activeScene();
    game.RunFrames(1);
  }
  // From the versus screen to a stage in play.
  void ReachKickOff() {
    ReachScene("Game", 10);
    ASSERT_TRUE(game.RunUntil([&] { return match().start_game; }, 5));
  }
  int LivesShown() const {
    int lit = 0;
    for (int i = 0; i < match().img_life_player->childCount(); ++i)
      lit += match().img_life_player->GetChild(i)->GetComponent<Image>()->color.a == 1;
    return lit;
  }
  // The computer scores and the goal pause runs out.
  void Concede() {
    match().ScoredAgainst(false);
    game.RunUntil([&] { return !match().Scored || match().panelSaveMe->activeSelf(); }, 4);
  }
};

TEST_F(SurvivalRun, ThreeStagesWonThenTheRunEndsAndIsPaid) {
  game.Load("Menu");
  game.RunFor(6);  // the start-up loading bar
  ASSERT_TRUE(In("Menu"));
  // The first start of the day offers the daily reward over the mode buttons.
  if (!game.Find("btn_survival") && game.Tap("btn_getprize"))
    game.RunUntil([&] { return game.Find("btn_survival") != nullptr; }, 6);
  Tap("btn_survival");
  ReachScene("SetupStadium", 2);
  Tap("Head3");
  Tap("btn_select");
  Tap("btn_next");
  Tap("btn_start");
  EXPECT_EQ(game.prefs().GetInt(SU::life_player_survival), 3);

  // The run meets the heads in order, without the player's own.
  const int opponents[] = {1, 2, 4, 5};
  for (int stage = 0; stage < 3; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage + 1));
    ReachScene("Loading", 4);
    EXPECT_EQ(game.LabelText("txt_stage"), "Stage:  " + std::to_string(stage + 1));
    ReachKickOff();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Loadding::teamPlayer, 3);
    EXPECT_EQ(Loadding::teamAI, opponents[stage]);
    EXPECT_EQ(match().txt_stage->text, std::to_string(stage + 1));
    EXPECT_EQ(LivesShown(), stage < 2 ? 3 : 2);
    if (stage == 1) {
      Concede();  // a life lost carries over to the next stage
      EXPECT_EQ(LivesShown(), 2);
    }
    match().ScoredAgainst(true);
  }

  ReachScene("Loading", 4);
  ReachKickOff();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Loadding::teamAI, opponents[3]);
  Concede();
  Concede();
  EXPECT_EQ(game.prefs().GetInt(SU::life_player_survival), 0);
  EXPECT_EQ(LivesShown(), 0);
  ASSERT_TRUE(game.RunUntil([&] { return match().panelSaveMe->activeSelf(); }, 1.02f));
  Tap("btn_exit_saveme");

  ReachScene("FullTime", 1);
  EXPECT_EQ(game.LabelText("txt_survival_stages"), "STAGES CLEARED: 3");
  const int coins = game.prefs().GetInt(SU::str_money);
  Tap("btn_collect_survival");
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), coins + 150 + 50 * 3);
  EXPECT_EQ(game.prefs().GetInt(SU::match_survival), 0);
  EXPECT_EQ(game.prefs().GetInt(SU::life_player_survival), 3);

  // Play again: a fresh run with the same head, from the first opponent.
  Tap("btn_replay");
  ReachScene("Loading", 1);
  EXPECT_EQ(game.LabelText("txt_stage"), "Stage:  1");
  ReachKickOff();
  EXPECT_EQ(Loadding::teamAI, opponents[0]);
  EXPECT_EQ(LivesShown(), 3);
}

}  // namespace
