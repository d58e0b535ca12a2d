// The training course's drill on the simulation alone: a held ball stays held until the
// character touches it, only a head in the air heads it, goals say which net, and what each
// report means for each step of the course.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/PitchGeometry.h"
#include "sim/TrainingDrill.h"

namespace {

using namespace sim;

constexpr PlayerCommand kStand{};
constexpr PlayerCommand kRunLeft{.run = -1}, kRunRight{.run = 1};
constexpr PlayerCommand kJump{.jump = true}, kKick{.kick = true};

bool Has(const DrillState& s, DrillEventType type, int side = -2) {
  for (const DrillEvent& e : s.events)
    if (e.type == type && (side == -2 || e.side == side)) return true;
  return false;
}

// Steps with `command` until `done` or the limit; true when done.
bool StepUntil(TrainingDrill& drill, const PlayerCommand& command, const std::function<bool()>& done,
               int limit = 250) {
  for (int i = 0; i < limit; ++i) {
    drill.Step(command);
    if (done()) return true;
  }
  return false;
}

// The drill as the course lays out a step.
TrainingDrill LaidOut(float characterX, bool facingRight, Vec2 ball, BallHold hold) {
  TrainingDrill drill({.characterX = characterX, .facingRight = facingRight});
  drill.PlaceBall(ball, hold, true);
  return drill;
}

TEST(TrainingDrill, AHeldBallKeepsItsHoldUntilTheCharacterTouchesIt) {
  struct Case {
    const char* name;
    Vec2 ball;
    BallHold hold;
  };
  for (const Case c : {Case{"on its line", {0, -1}, BallHold::OnItsLine}, Case{"fixed in the air", {0, -1.8f}, BallHold::Fixed}}) {
    SCOPED_TRACE(c.name);
    TrainingDrill drill = LaidOut(5, false, c.ball, c.hold);
    const DrillState& s = drill.state();
    float lowest = c.ball.y;
    for (int i = 0; i < 100; ++i) {
      drill.Step(kStand);
      ASSERT_EQ(s.ball.position.x, c.ball.x) << "step " << i;
      lowest = std::min(lowest, s.ball.position.y);
    }
    if (c.hold == BallHold::Fixed)
      EXPECT_EQ(s.ball.position.y, c.ball.y) << "it stays in the air";
    else
      EXPECT_LT(lowest, pitch::kGroundTop + pitch::kBallRadius + 0.05f) << "it drops onto the ground";
    EXPECT_EQ(s.hold, c.hold);
    EXPECT_FALSE(s.character.canShoot);

    ASSERT_TRUE(StepUntil(drill, kRunLeft, [&] { return Has(s, DrillEventType::Touch); }))
        << "the character never reaches the ball";
    EXPECT_EQ(s.hold, BallHold::Free) << "touched, the ball is let go";
    EXPECT_TRUE(s.character.canShoot);
    drill.Step(kKick);
    EXPECT_TRUE(Has(s, DrillEventType::Shot));
    EXPECT_LT(s.ball.velocity.x, -10) << "kicked away from the character, towards the left";
    EXPECT_GT(s.ball.velocity.y, 0) << "rising a little";
  }
}

TEST(TrainingDrill, AKickOutsideTheReachOnlyPlaysTheKick) {
  TrainingDrill drill = LaidOut(5, false, {0, -1}, BallHold::OnItsLine);
  const DrillState& s = drill.state();
  for (int i = 0; i < 60; ++i) drill.Step(kStand);
  const Vec2 before = s.ball.position;
  drill.Step(kKick);
  EXPECT_TRUE(s.character.kicking);
  EXPECT_FALSE(Has(s, DrillEventType::Shot));
  EXPECT_EQ(s.ball.position.x, before.x);
  EXPECT_EQ(s.hold, BallHold::OnItsLine);
}

// The course's character runs at 420 times the step (8.4 units a second), and a jump pressed in
// the air jumps no higher.
TEST(TrainingDrill, TheCharacterRunsAtTheCoursesSpeedAndJumpsOnlyFromTheGround) {
  TrainingDrill drill = LaidOut(5, false, {-8, -1}, BallHold::Fixed);
  const DrillState& s = drill.state();
  for (int i = 0; i < 10; ++i) drill.Step(kStand);
  ASSERT_TRUE(s.character.grounded);
  drill.Step(kRunLeft);
  EXPECT_NEAR(s.character.velocity.x, -8.4f, 1e-4f);
  drill.Step(kStand);
  EXPECT_EQ(s.character.velocity.x, 0) << "no run, no speed";

  drill.Step(kJump);
  EXPECT_TRUE(Has(s, DrillEventType::Jump));
  for (int i = 0; i < 5; ++i) drill.Step(kStand);
  ASSERT_FALSE(s.character.grounded);
  const float rising = s.character.velocity.y;
  drill.Step(kJump);
  EXPECT_TRUE(Has(s, DrillEventType::Jump)) << "the press still sounds";
  EXPECT_LT(s.character.velocity.y, rising) << "but lifts nobody in the air";
}

// The heading step: the ball fixed above the character's head. Touching it while standing does
// nothing; touching it in a jump is a header and lets it go.
TEST(TrainingDrill, OnlyAHeadInTheAirHeadsTheBall) {
  // The top of a standing head, and a ball resting on it.
  const float headTop = pitch::kCharacterY + (pitch::kHeadY + pitch::kHeadRadius) * pitch::kCharacterScale;
  TrainingDrill drill = LaidOut(-5, true, {-5, headTop + pitch::kBallRadius - 0.01f}, BallHold::Fixed);
  const DrillState& s = drill.state();
  for (int i = 0; i < 100; ++i) {
    drill.Step(kStand);
    ASSERT_FALSE(Has(s, DrillEventType::Header)) << "step " << i;
  }
  EXPECT_FALSE(s.character.headShoot);
  EXPECT_EQ(s.hold, BallHold::Fixed);

  // As in the course: the ball well above the head, the character jumping into it.
  drill.PlaceBall({-4.5f, 1}, BallHold::Fixed, true);
  drill.Step(kStand);
  drill.Step(kJump);
  ASSERT_TRUE(StepUntil(drill, kStand, [&] { return Has(s, DrillEventType::Header); }, 50)) << "no header";
  EXPECT_TRUE(s.character.headShoot);
  EXPECT_EQ(s.hold, BallHold::Free);
  EXPECT_FALSE(Has(s, DrillEventType::Touch)) << "the head is not the body";
}

// The shooting steps as the course lays them out: each shot goes into the net of its step, and
// the goal says which net it was without scoring anything.
TEST(TrainingDrill, TheShootingStepsShotsReachTheirNets) {
  struct Case {
    const char* name;
    float characterX;
    bool facingRight;
    Vec2 ball;
    PlayerCommand run;  // to the ball
    Side net;
  };
  const Case cases[] = {
      {"first shot, no run", 5, false, {3.5f, -1}, kStand, Side::Left},
      {"run left and shoot", 5, false, {0, -1}, kRunLeft, Side::Left},
      {"run right and shoot", -5, true, {5, -1}, kRunRight, Side::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrainingDrill drill = LaidOut(c.characterX, c.facingRight, c.ball, BallHold::OnItsLine);
    const DrillState& s = drill.state();
    ASSERT_TRUE(StepUntil(drill, c.run, [&] { return s.character.canShoot; })) << "never in reach";
    drill.Step(kKick);
    ASSERT_TRUE(Has(s, DrillEventType::Shot));
    ASSERT_TRUE(StepUntil(drill, kStand, [&] { return Has(s, DrillEventType::Goal); }, 150)) << "no goal";
    EXPECT_TRUE(Has(s, DrillEventType::Goal, int(c.net)));
  }
}

TEST(TrainingDrill, AGoalNamesTheNetItWentInto) {
  for (const Side net : {Side::Left, Side::Right}) {
    SCOPED_TRACE(net == Side::Left ? "left" : "right");
    TrainingDrill drill;
    const float x = Forward(Other(net)) * (pitch::kGoalMouthX + 1);  // the left net is at -x
    drill.ThrowBall({x, -1.5f}, {0, 0});
    ASSERT_TRUE(StepUntil(drill, kStand, [&] { return Has(drill.state(), DrillEventType::Goal); }, 5));
    EXPECT_TRUE(Has(drill.state(), DrillEventType::Goal, int(net)));
  }
}

// What a report means for each step (a step already done ignores reports: the course does not ask).
TEST(TrainingDrill, EachStepIsCompletedOrRepeatedByItsOwnReports) {
  const DrillEvent touch{DrillEventType::Touch}, header{DrillEventType::Header};
  const DrillEvent leftNet{DrillEventType::Goal, int8_t(Side::Left)}, rightNet{DrillEventType::Goal, int8_t(Side::Right)};
  using O = StepOutcome;
  struct Case {
    int level;
    O touch, header, leftNet, rightNet;
  };
  const Case cases[] = {
      {0, O::Completed, O::None, O::None, O::None},          {1, O::Completed, O::None, O::None, O::None},
      {2, O::Completed, O::None, O::None, O::None},          {3, O::Completed, O::None, O::None, O::None},
      {4, O::None, O::None, O::Completed, O::Repeated},      {5, O::None, O::None, O::Completed, O::Repeated},
      {6, O::None, O::None, O::Repeated, O::Completed},      {7, O::None, O::Completed, O::None, O::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.level));
    EXPECT_EQ(JudgeStep(c.level, false, touch), c.touch);
    EXPECT_EQ(JudgeStep(c.level, false, header), c.header);
    EXPECT_EQ(JudgeStep(c.level, false, leftNet), c.leftNet);
    EXPECT_EQ(JudgeStep(c.level, false, rightNet), c.rightNet);
  }
  // The heading step: a header that went into the right net before it was counted ends the course.
  EXPECT_EQ(JudgeStep(7, true, rightNet), O::CourseOver);
  EXPECT_EQ(JudgeStep(7, true, leftNet), O::None);
}

}  // namespace
