// The ball in the real match scene: its flight, shadow, goals, headers and the pitch colliders.
#include <cmath>
#include <string>

#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "competitions/FriendMatchController.h"
#include "match/MatchFixture.h"
#include "match/Pitch.h"
#include "platform/Audio.h"
#include "platform/Rendering.h"
#include "profile/StringUtils.h"

namespace {

using namespace pitch;

// Points on the pitch, by side (-1 left, +1 right).
Vec2 InsideNet(float side) { return {side * (kGoalMouthX + 1.2f), kGroundTop + 1.6f}; }
// Same distance past the goal mouth as InsideNet, but 1.2 above the goal's height, so a ball
// released here with no speed falls onto the roof and not into the net.
Vec2 AboveRoof(float side) { return {side * (kGoalMouthX + 1.2f), kGroundTop + kGoalHeight + 1.2f}; }

class BallTest : public MatchFixture {
 protected:
  // A match at kick-off with both characters left to stand (the opponent's play switched off).
  void Kick(MatchSetup setup = {}) {
    game.prefs().SetFloat(StringUtils::Key(StringUtils::str_jump, setup.player - 1), 9.11f);  // a roster head's jump
    LoadMatch(setup);
    match().computerStandsStill = true;
    game.RunFor(4.1f);
  }

  void Throw(Vec2 from, Vec2 velocity) { sim().PlaceBall({from.x, from.y}, {velocity.x, velocity.y}); }

  Vec3 BallAt() const { return {state().ball.position.x, state().ball.position.y, 0}; }
  sim::Vec2 BallVelocity() const { return state().ball.velocity; }

  int GoalEffects() const {
    int n = 0;
    // Destroyed effects are skipped, so one that has removed itself no longer counts even if it is
    // still listed.
    for (GameObject* o : AllObjects())
      if (o->name == "Goal_Effect" && !o->destroyed()) ++n;
    return n;
  }

  // Left goals come first whichever side the person plays on, so this is not always own goals
  // first.
  std::string Score() const { return game.LabelText("text_GoalsLeft") + "-" + game.LabelText("text_GoalsRight"); }
};

TEST_F(BallTest, StartUpPopsTheBallAndDressesIt) {
  game.prefs().SetInt("indexBall", 3);
  LoadMatch();
  game.RunFor(1);
  ASSERT_FALSE(match().ball->activeSelf());
  ASSERT_TRUE(game.RunUntil([&] { return match().ball->activeSelf(); }, 3.1f));
  // Stops as soon as the ball moves, because further steps would take more gravity off the speed
  // checked next.
  ASSERT_TRUE(game.RunUntil([&] { return BallVelocity().y != 0; }, 0.1f));
  // (0, 150) over one physics step, less that step's gravity.
  EXPECT_NEAR(BallVelocity().y, 150 * Time::kPhysicsStep / kBallMass - 9.81f * Time::kPhysicsStep, 0.02f);
  EXPECT_EQ(ball().gameObject().GetComponent<SpriteRenderer>()->sprite, SelectTeam::Instance->sp_ball[3].art);
}

// A touch of drag on the way up, a heavier fall on the way down: what one step does to the ball's
// velocity in the open air, by the way it is going.
TEST_F(BallTest, FlightIsLighterOnTheWayUp) {
  Kick();
  const struct {
    float vy;
    float gravity, drag;
  } cases[] = {{5, 1, 0.1f}, {-5, 1.25f, 0}};
  auto oneStep = [&] {
    const uint32_t n = state().step;
    ASSERT_TRUE(game.RunUntil([&] { return state().step > n; }, 0.1f));
    ASSERT_EQ(state().step, n + 1);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("vertical velocity " + std::to_string(c.vy));
    Throw({0, 3}, {4, c.vy});
    oneStep();  // the ball takes the flight of the way it goes
    const sim::Vec2 before = BallVelocity();
    oneStep();
    const float h = Time::kPhysicsStep;
    EXPECT_NEAR(BallVelocity().x, before.x / (1 + h * c.drag), 1e-4f);
    EXPECT_NEAR(BallVelocity().y, (before.y - 9.81f * c.gravity * h) / (1 + h * c.drag), 1e-4f);
  }
}

TEST_F(BallTest, ShadowGrowsAsTheBallComesDown) {
  Kick();
  const struct {
    float y;
    Vec3 scale;
  } cases[] = {{-2, {0.07f, -0.07f, 0}}, {-2.5f, {0.0875f, -0.0875f, 0}}, {-0.5f, {0, 0, 0}}, {3, {0, 0, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("ball at y = " + std::to_string(c.y));
    Throw({2.5f, c.y}, {0, 0});
    // Presenting directly, without running a frame, keeps gravity from moving the ball off the
    // exact height in the table.
    match().presenter.Present(state());  // drawn where the ball is
    const Transform& shadow = ball().shadow->transform;
    EXPECT_NEAR(shadow.localScale.x, c.scale.x, 1e-5);
    EXPECT_NEAR(shadow.localScale.y, c.scale.y, 1e-5);
    EXPECT_EQ(shadow.localScale.z, 0);
    EXPECT_NEAR(shadow.position().x, 2.5f, 1e-5);
    EXPECT_NEAR(shadow.position().y, kShadowY, 1e-5);
  }
}

TEST_F(BallTest, NetsCountForTheSideThatAttacksThem) {
  const struct {
    bool humanOnLeft;
    float net;  // -1 the left goal, +1 the right
    int goals, conceded;
    const char* labels;
  } cases[] = {{true, 1, 1, 0, "1-0"}, {true, -1, 0, 1, "0-1"}, {false, -1, 1, 0, "0-1"}, {false, 1, 0, 1, "1-0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.humanOnLeft ? "human left" : "human right") + (c.net > 0 ? ", right net" : ", left net"));
    // Loads a new match per case; the exact counts below rely on starting from zero.
    Kick({.humanOnLeft = c.humanOnLeft});
    Throw(InsideNet(c.net), {0, 0});
    ASSERT_TRUE(game.RunUntil([&] { return match().Scored; }, 0.2f));
    EXPECT_EQ(GameController::goals, c.goals);
    EXPECT_EQ(GameController::goalsConceded, c.conceded);
    EXPECT_EQ(Score(), c.labels);
    EXPECT_EQ(GoalEffects(), 1);
    game.RunFor(3.1f);
    EXPECT_EQ(GoalEffects(), 0);  // it removes itself after 3 s
  }
}

TEST_F(BallTest, ANetDuringAPauseOrAfterTheEndChangesNothing) {
  game.prefs().SetInt("sound", 1);
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "after the end" : "during a goal pause");
    Kick();
    Throw(InsideNet(1), {0, 0});
    ASSERT_TRUE(game.RunUntil([&] { return match().Scored; }, 0.2f));
    if (ended) match().Surrender();
    // Taken after the surrender, so any change that makes to the score is not blamed on the second
    // net.
    const int goals = GameController::goals, conceded = GameController::goalsConceded;
    const std::string labels = Score();
    game.RunFor(0.5f);
    // The first goal's sounds are silenced here, so one found playing at the end could only come
    // from the second net.
    Sounds().goal1->Stop();
    Sounds().goal2->Stop();
    Throw(InsideNet(-1), {0, 0});
    game.RunFor(0.2f);
    EXPECT_EQ(GameController::goals, goals);
    EXPECT_EQ(GameController::goalsConceded, conceded);
    EXPECT_EQ(Score(), labels);
    // This is still the first goal's effect: well under its 3 s have passed, and a second one
    // would make the count 2.
    EXPECT_EQ(GoalEffects(), 1);
    EXPECT_FALSE(Sounds().goal1->isPlaying());
    EXPECT_FALSE(Sounds().goal2->isPlaying());
  }
}

TEST_F(BallTest, BehindTheGoalTheBallStopsDead) {
  Kick();
  // Starts half a unit from the left wall, above the goal, and flies outwards. At speed 6 it needs
  // under 0.1 s to get there, well within the 0.3 s allowed.
  Throw({-(kWallX - 0.5f), kGroundTop + kGoalHeight + 3}, {-6, 4});
  ASSERT_TRUE(game.RunUntil([&] { return BallVelocity().x == 0; }, 0.3f));
  EXPECT_NEAR(BallVelocity().y, 0, 1e-4);
}

// A ball that drops onto a goal must not stay there out of everyone's reach.
TEST_F(BallTest, ABallOnAGoalRollsBackIntoPlay) {
  for (float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0 ? "left goal" : "right goal");
    Kick();
    // Both characters in midfield: this is about the roof, not about a head below it.
    sim().PlaceCharacter(match().personIndex(), {-1.5f, kCharacterY});
    // The index is 0 or 1, so 1 minus it is the opponent.
    sim().PlaceCharacter(1 - match().personIndex(), {1.5f, kCharacterY});
    Throw(AboveRoof(side), {0, 0});
    // It slides off the roof into play, without a goal on the way.
    EXPECT_TRUE(game.RunUntil([&] { return std::abs(BallAt().x) < kGoalMouthX - 1; }, 3)) << BallAt().x;
    EXPECT_FALSE(match().Scored);
  }
}

// Fire shots fly at about 30 m/s; at that speed the ball must still bounce off everything solid.
TEST_F(BallTest, AFireShotNeverPassesThroughThePitch) {
  const float crossbarY = kGroundTop + 0.933f * kGoalHeight;
  const struct {
    const char* what;
    Vec2 from, velocity;
    // Tells from the ball's position whether it is still on the near side of the surface it was
    // shot at.
    bool (*stayed)(Vec3);
  } cases[] = {
      {"crossbar", {-kGoalMouthX + 2.5f, crossbarY}, {-30, 0}, [](Vec3 p) { return p.x > -kGoalMouthX; }},
      {"back of the net", {kGoalMouthX + 0.5f, kGroundTop + 1}, {30, 0}, [](Vec3 p) { return p.x < kWallX; }},
      {"side wall", {-kWallX + 2.5f, 5}, {-30, 0}, [](Vec3 p) { return p.x > -kWallX; }},
      {"ceiling", {0, kCeilingY - 2}, {0, 30}, [](Vec3 p) { return p.y < kCeilingY; }},
      {"ground", {0, 0}, {0, -30}, [](Vec3 p) { return p.y > kGroundTop; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Kick();
    Throw(c.from, c.velocity);
    // Checked frame by frame, since a ball that went through and came back would pass a check made
    // only at the end.
    for (int frame = 0; frame < 30; ++frame) {
      game.RunFrames(1);
      ASSERT_TRUE(c.stayed(BallAt())) << "frame " << frame << " at " << BallAt().x << ", " << BallAt().y;
    }
  }
}

// On "HARD" the cones are in the ball's way, though not in the characters'.
TEST_F(BallTest, ObstaclesTurnTheBallBack) {
  // Set before the match loads, as the obstacles are looked up right after it.
  FriendMatchController::mode_friendmatch = "HARD";
  for (int match = 0; match < 4; ++match) {
    Kick();
    GameObject* obstacle = game.Find("Obstacle");
    ASSERT_NE(obstacle, nullptr);
    const Vec3 cone = obstacle->GetChild(0)->transform.position();
    // At speed 15 the ball covers the 2.5 to the cone in about 0.17 s. Unhindered it would be some
    // 3.5 beyond it after the 0.4 s run, so ending on the near side shows it was turned back.
    Throw({cone.x - 2.5f, cone.y - 0.1f}, {15, 0});
    game.RunFor(0.4f);
    EXPECT_LT(BallAt().x, cone.x) << "cone at " << cone.x;
  }
  // The mode is static and would otherwise carry over into later tests.
  FriendMatchController::mode_friendmatch = "NORMAL";
}

TEST_F(BallTest, AFireShotBouncesOffAHead) {
  Kick();
  const Vec3 head = FindWithTag("AIPlayer")->Find("Root/Head")->transform.position();
  Throw({head.x - 3, head.y}, {30, 0});
  // The ball needs about 0.1 s to cover the 3 units to the head, so 20 frames include the contact
  // and the rebound.
  for (int frame = 0; frame < 20; ++frame) {
    game.RunFrames(1);
    ASSERT_LT(BallAt().x, head.x) << "frame " << frame;
  }
}

// A header sends a ball in front of the head at the attacked goal; one behind the head keeps going.
TEST_F(BallTest, HeaderFromBehindKeepsTheBallsVelocity) {
  const struct {
    bool humanOnLeft, inFront;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.humanOnLeft ? "human left" : "human right") + (c.inFront ? ", in front" : ", behind"));
    Kick({.humanOnLeft = c.humanOnLeft});
    sim().PlaceCharacter(match().personIndex(), {0, kCharacterY});
    // Lets the character settle at its new place before the jump; the check after the next wait
    // confirms it is still in the air when the ball is thrown.
    game.RunFor(0.3f);
    match().playerController->Jump();
    game.RunFor(0.12f);
    ASSERT_TRUE(person().airborne);

    GameObject& head = *match().player->Find("Root/Head");
    const float forward = c.humanOnLeft ? 1.0f : -1.0f;
    // The side of the head the ball starts on; it then flies towards the head. With the person on
    // the left and the ball behind, side is -1: it starts 1.6 to the left and moves right at 12,
    // already towards the attacked goal.
    const float side = c.inFront ? forward : -forward;
    const Vec3 h = head.transform.position();
    Throw({h.x + side * 1.6f, h.y + 0.2f}, {-side * 12, 0});
    // The effect marks the moment of the header, so the velocity is read before later steps change
    // it.
    ASSERT_TRUE(game.RunUntil([] { return FindByName("eff_head") != nullptr; }, 0.3f));
    const sim::Vec2 v = BallVelocity();
    if (c.inFront) {
      // (10, 5) towards the attacked goal, less the step's gravity.
      EXPECT_NEAR(v.x, forward * 10, 0.05f);
      EXPECT_NEAR(v.y, 5 - 9.81f * Time::kPhysicsStep, 0.3f);
    } else {
      // The two differences are added, so a velocity close to the header's (10, 5) in both
      // directions fails. The next check also rules out a ball that was simply stopped.
      EXPECT_GT(std::abs(v.x - forward * 10) + std::abs(v.y - 5), 0.5f);
      EXPECT_NE(v, (sim::Vec2{0, 0}));
    }
    EXPECT_TRUE(person().headShoot);
  }
}

}  // namespace
