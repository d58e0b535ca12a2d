// Whole matches, headless: the automatic player against computer heads of every tier, from both
// halves of the pitch, each to the request for the results screen with its score on the board.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "match/AutoPlayer.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/Pitch.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

constexpr float kMatchLength = 90;

struct MatchResult {
  int goals = 0, conceded = 0;
  std::string left, right;  // the score labels on the last frame of the match scene
  bool fullTime = false;
  std::string ballOutside;  // where the ball first left the pitch, if it did
};

MatchResult PlayMatch(GameDriver& game, int player, int opponent, bool humanOnLeft) {
  Menu::mode = Menu::MODE::FRIENDMATCH;
  Loadding::leftOrRight = humanOnLeft ? 1 : 0;
  Loadding::teamPlayer = player;
  Loadding::teamAI = opponent;
  SettingsStore& p = game.prefs();
  p.SetInt(StringUtils::id_player, player);
  p.SetInt(StringUtils::value_team_ai_friendmatch, opponent);
  const int i = player - 1;
  p.SetFloat(StringUtils::Key("speed", i), 310);
  p.SetFloat(StringUtils::Key("shoot", i), 11);
  p.SetFloat(StringUtils::Key("jump", i), 9.11f);
  p.SetFloat(StringUtils::Key("angle_shoot", i), 50);

  game.Load("Game");
  GameController::Instance->matchTime = kMatchLength;
  FindWithTag("Player")->AddComponent<AutoPlayer>();

  MatchResult r;
  const float timeout = kMatchLength + 30;
  r.fullTime = game.RunUntil(
      [&] {
        if (Scenes().activeScene() == "FullTime") return true;
        const GameController* gc = GameController::Instance;
        if (!gc) return false;
        r.left = gc->text_GoalsLeft ? gc->text_GoalsLeft->text : "";
        r.right = gc->text_GoalsRight ? gc->text_GoalsRight->text : "";
        if (Ball* ball = Ball::instance; ball && r.ballOutside.empty()) {
          const Vec3 b = ball->transform().position();
          if (!(std::fabs(b.x) < pitch::kWallX && b.y > pitch::kGroundTop && b.y < pitch::kCeilingY))
            r.ballOutside = "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ")";
        }
        return false;
      },
      timeout);
  r.goals = GameController::goals;
  r.conceded = GameController::goalsConceded;
  return r;
}

TEST(MatchEndToEnd, TwentyMatchesEachEndWithTheirScoreOnTheBoard) {
  GameDriver game;
  Scenes().Register("FullTime", [] {});  // the results screen: only its request is observed
  std::mt19937 draw(20261222);
  int scored = 0, conceded = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int m = 0; m < 20; ++m) {
    // Any head against any head: the automatic player's head and the computer's both matter.
    const int player = std::uniform_int_distribution<int>(1, 46)(draw);
    const int opponent = std::uniform_int_distribution<int>(1, 46)(draw);
    const bool left = m % 2 == 0;
    SCOPED_TRACE("match " + std::to_string(m) + ": head " + std::to_string(player) + " v " +
                 std::to_string(opponent) + (left ? " from the left" : " from the right"));
    const MatchResult r = PlayMatch(game, player, opponent, left);
    EXPECT_TRUE(r.fullTime);
    EXPECT_EQ(r.ballOutside, "");
    EXPECT_EQ(r.left, std::to_string(left ? r.goals : r.conceded));
    EXPECT_EQ(r.right, std::to_string(left ? r.conceded : r.goals));
    scored += r.goals;
    conceded += r.conceded;
    std::printf("match %2d: head %d v %d, %s: %d-%d\n", m, player, opponent, left ? "left " : "right", r.goals,
                r.conceded);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("20 matches of %.0f s in %.2f s of wall time; the automatic player scored %d\n", kMatchLength,
              seconds, scored);
  // Both sides play: the automatic player scores, and so do computer heads of any tier.
  EXPECT_GT(scored, 0) << "the automatic player never scored";
  EXPECT_GT(conceded, 0) << "the computer never scored";
}

}  // namespace
