/*
 * Renders the full-time scene for a won, a drawn and a lost friendly match at two window sizes,
 * saving a picture of each of the six runs. Team choices, preferences and goals are set before the
 * scene is loaded, so it starts with them in place. The only check is that each run of the loop
 * returns 0.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "app/Loadding.h"
#include "app/Menu.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

TEST(ScratchShots, Results) {
  struct C { const char* name; int g, c, player, ai, left; } cases[] = {
      {"win", 3, 1, 2, 10, 1}, {"draw", 2, 2, 4, 17, 0}, {"lose", 0, 5, 1, 46, 1}};
  for (auto size : {std::pair{1280, 720}, std::pair{960, 720}}) {
    for (const C& c : cases) {
      GameDriver game;
      Menu::mode = Menu::MODE::FRIENDMATCH;
      Loadding::leftOrRight = c.left;
      Loadding::teamPlayer = c.player;
      Loadding::teamAI = c.ai;
      game.prefs().SetInt(StringUtils::id_player, c.player);
      game.prefs().SetInt(StringUtils::value_team_ai_friendmatch, c.ai);
      game.prefs().SetInt(StringUtils::id_stadium, 2);
      game.prefs().SetInt(StringUtils::str_money, 1250);
      GameController::goals = c.g;
      GameController::goalsConceded = c.c;
      game.Load("FullTime");
      game.RunFrames(2);
      RunOptions o;
      o.headless = true;
      o.width = size.first;
      o.height = size.second;
      o.screenshotPath = "/tmp/r4-ft-" + std::string(c.name) + "-" + std::to_string(size.first) + ".png";
      // The moment is counted from the engine's present clock, which the two frames above have
      // already moved on.
      o.screenshotAfter = float(Engine::Get().realTime) + 0.05f;
      EXPECT_EQ(RunLoop(o), 0);
    }
  }
}
