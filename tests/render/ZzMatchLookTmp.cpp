/*
 * Plays friend matches into chosen moments and writes each one as a PNG under /tmp, to be looked
 * at: no test here checks the picture. Load starts the match and lets it run for 5 seconds with
 * the opponent's controller off, a test then places the ball, and Shot hands over to the run loop
 * for the last frames.
 */
#include <gtest/gtest.h>
#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/FriendMatchController.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/AIPlayer.h"
#include "match/Pitch.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {
void Shot(const char* path, int w = 1280, int h = 720) {
  RunOptions run;
  run.headless = true;
  run.screenshotPath = path;
  run.width = w; run.height = h;
  // The match has already used up engine time, so the moment is set from the current clock, a
  // little over one 1/60 s frame ahead.
  run.screenshotAfter = float(Engine::Get().realTime) + 0.02f;
  RunLoop(run);
}
struct Look : ::testing::Test {
  GameDriver game;
  void Load(bool hard = false, bool left = true) {
    Menu::mode = Menu::MODE::FRIENDMATCH;
    FriendMatchController::mode_friendmatch = hard ? "HARD" : "NORMAL";
    Loadding::leftOrRight = left; Loadding::teamPlayer = 7; Loadding::teamAI = 12;
    // Keys count heads from 0, so the player's head 7 is entry 6.
    game.prefs().SetFloat(StringUtils::Key("jump", 6), 9.11f);
    game.prefs().SetInt("index_Stadium", 2);
    game.prefs().SetInt("indexBall", 2);
    game.Load("Game");
    GameController::Instance->aiController->SetEnabled(false);
    game.RunFor(5);
  }
};
TEST_F(Look, Hard) { Load(true); Shot("/tmp/m1_hard.png"); }
TEST_F(Look, Tablet) { Load(); Shot("/tmp/m1_43.png", 1024, 768); }
TEST_F(Look, Goal) {
  Load();
  Ball::instance->transform().SetPosition({pitch::kGoalMouthX + 1.2f, -1.5f, 0});
  game.RunFor(0.7f);
  Shot("/tmp/m1_goal.png");
}
TEST_F(Look, Fire) {
  Load();
  Ball::instance->transform().SetPosition({3, 0, 0});
  Ball::instance->rigid2D->SetVelocity({-25, 4});
  Ball::instance->SetFireLook(true);
  // At 25 units a second the ball covers about 3 units in this time, from x = 3 to near the
  // centre.
  game.RunFor(0.12f);
  Shot("/tmp/m1_fire.png");
}
TEST_F(Look, Roll) {
  Load();
  Ball::instance->transform().SetPosition({-3, -2.5, 0});
  Ball::instance->rigid2D->SetVelocity({6, 0});
  game.RunFor(0.4f);
  Shot("/tmp/m1_roll.png");
}
}
