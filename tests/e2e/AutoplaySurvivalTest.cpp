// The automatic player in survival, as `--autoplay --mode SIRVIVAL` runs it: starting from a fresh
// profile (no lives stored), a run always ends — by the stages asked for, by the lives, or by
// giving up a stage that stands still — and prints the last score and the stages won.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "boot/CommandLine.h"
#include "boot/MatchOptions.h"
#include "engine/Engine.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

struct AutoplayRun {
  bool ended = false;
  std::string out;
  int stagesWon = 0;
};

// Starts the match the command line sets up and runs it until the game quits.
AutoplayRun Autoplay(GameDriver& game, const std::vector<std::string>& args, float timeoutSeconds,
             const std::function<void()>& eachSecond = {}) {
  std::string error;
  const auto cl = CommandLine::Parse(args, &error);
  EXPECT_TRUE(cl) << error;
  if (!cl) return {};
  MatchOptions::Apply(*cl);
  game.Load("Game");
  MatchOptions::AutoplayMatch(cl->stages);
  testing::internal::CaptureStdout();
  AutoplayRun run;
  for (float t = 0; t < timeoutSeconds && !Engine::Get().quitRequested(); t += 1) {
    game.RunFor(1);
    if (eachSecond) eachSecond();
  }
  run.out = testing::internal::GetCapturedStdout();
  run.ended = Engine::Get().quitRequested();
  run.stagesWon = game.prefs().GetInt(StringUtils::match_survival);
  return run;
}

}  // namespace

TEST(AutoplaySurvival, EveryRunEndsAndPrintsTheScoreAndTheStages) {
  struct Case {
    uint64_t seed;
    int stages;
  } cases[] = {{20261222, 3}, {1, 2}, {2, 3}, {5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    GameDriver::Options options;
    options.seed = c.seed;
    GameDriver game(options);
    ASSERT_FALSE(game.prefs().HasKey(StringUtils::life_player_survival)) << "a fresh profile: no lives stored";
    // However the stages go, each ends within the time a stage may stand still.
    const AutoplayRun run = Autoplay(game, {"--autoplay", "--mode", "SIRVIVAL", "--stages", std::to_string(c.stages)},
                             float(c.stages + 1) * 400);
    ASSERT_TRUE(run.ended) << run.out;
    EXPECT_EQ(run.out.rfind("final score: ", 0), 0u) << run.out;
    EXPECT_LE(run.stagesWon, c.stages);
    const std::string stages = std::to_string(run.stagesWon) + (run.stagesWon == 1 ? " stage won" : " stages won");
    EXPECT_NE(run.out.find("\nsurvival: " + stages), std::string::npos) << run.out;
  }
}

TEST(AutoplaySurvival, TheSaveMeOfferIsDeclinedAndTheRunEnds) {
  GameDriver game;
  bool offered = false;
  const AutoplayRun run = Autoplay(game, {"--autoplay", "--mode", "SIRVIVAL"}, 60, [&] {
    GameController* gc = GameController::Instance;
    if (offered || !gc || !gc->start_game || !gc->panelSaveMe) return;
    // The last life gone and the video offered, as the match does.
    game.prefs().SetInt(StringUtils::life_player_survival, 0);
    gc->panelSaveMe->Show();
    Time::SetTimeScale(0);
    offered = true;
  });
  ASSERT_TRUE(offered);
  EXPECT_TRUE(run.ended) << "the panel waited for a tap";
  EXPECT_NE(run.out.find("survival: "), std::string::npos) << run.out;
}
