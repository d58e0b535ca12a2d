// The match's rules as the simulation plays them: shots, headers, goals and the kick-off, the
// fire charge, the items, surrender, the golden goal and survival.
#include <gtest/gtest.h>

#include <cmath>

#include "SimHarness.h"

namespace {

using namespace simtest;

constexpr float kG = 9.81f, kStep = 0.02f;

// A match of a person (player 0 or 1, by side) against a computer that stands still unless told.
class Rules : public ::testing::Test {
 protected:
  std::optional<MatchSim> m;
  int person = 0, computer = 1;
  std::vector<PlayerCommand> cmds{2};

  void Open(Side side = Side::Left, HeadValues v = RosterValues(), MatchConfig* custom = nullptr) {
    MatchConfig c = custom ? *custom : OneAgainstComputer(side, 1, 42);
    if (!custom) c.players[size_t(side == Side::Left ? 0 : 1)].values = v;
    m.emplace(c);
    person = m->state().FirstOf(m->personSide());
    computer = 1 - person;
  }
  const MatchState& s() const { return m->state(); }
  const CharacterState& me() const { return s().players[size_t(person)]; }
  const CharacterState& cpu() const { return s().players[size_t(computer)]; }
  void Step(PlayerCommand mine = {}, PlayerCommand theirs = {}) {
    cmds[size_t(person)] = mine;
    cmds[size_t(computer)] = theirs;
    m->Step(cmds);
  }
  void RunFor(float seconds) {
    const int n = int(std::lround(seconds / kStep));
    for (int i = 0; i < n; ++i) Step();
  }
  void ToKickOff() { RunFor(4.1f); }
  // Steps until `done` holds; the seconds it took, or -1.
  template <class F>
  float SecondsUntil(F done, float limit = 10) {
    for (int i = 0; i < int(limit / kStep); ++i) {
      if (done()) return float(i) * kStep;
      Step();
    }
    return -1;
  }
  // The ball resting in the person's kick zone.
  void BallAtTheFeet() {
    const float fwd = Forward(me().side);
    m->PlaceBall({me().position.x + fwd * 0.5f, -2.6f}, {0, 0});
    Step();
    ASSERT_TRUE(me().canShoot);
  }
};

TEST_F(Rules, AGroundShotRisesByTheArcTangentOfTheAngleInRadians) {
  for (Side side : {Side::Left, Side::Right}) {
    Open(side, {310, 10, 9.11f, 45});
    ToKickOff();
    BallAtTheFeet();
    Step({.kick = true});
    // After the step's gravity and drag: 10 forward, 10 x atan(0.7854) = 6.658 up.
    EXPECT_NEAR(s().ball.velocity.x, Forward(side) * 10, 0.05f);
    EXPECT_NEAR(s().ball.velocity.y, 6.658f - kG * kStep * 1, 0.05f);
  }
}

TEST_F(Rules, NothingActsBeforeKickOffAndRunningIsAxisTimesStepTimesSpeed) {
  Open(Side::Left, {310, 11, 9.11f, 50});
  RunFor(2);
  Step({.run = 1, .jump = true});
  EXPECT_EQ(me().run, 0);
  EXPECT_EQ(s().events.size(), 1u);  // the jump sound, no jump
  RunFor(2.2f);
  for (int i = 0; i < 10; ++i) Step({.run = 1});
  EXPECT_NEAR(me().velocity.x, 0.02f * 0.8f * 310, 1e-3f);
  Step({.run = 1, .jump = true});
  EXPECT_NEAR(me().velocity.x, 0.02f * 0.8f * 310, 1e-3f);  // the run sets the speed again
  EXPECT_GT(me().velocity.y, 8.5f);
}

TEST_F(Rules, AFireShotNeedsAFullChargeAndRestartsIt) {
  Open();
  ToKickOff();
  EXPECT_GT(SecondsUntil([&] { return me().fireCharge >= 15; }, 20), 14.5f);
  BallAtTheFeet();
  Step({.fire = true});
  EXPECT_NEAR(s().ball.velocity.x, 25, 0.1f);
  EXPECT_TRUE(s().ball.onFire);
  EXPECT_LT(me().fireCharge, 0.1f);
  EXPECT_NEAR(SecondsUntil([&] { return !s().ball.onFire; }), 0.98f, 0.03f);
}

TEST_F(Rules, AGoalPausesPlayAndTheKickOffForceGrowsWithTimeLeft) {
  Open(Side::Left);
  ToKickOff();
  RunFor(26);  // 60 s left
  ASSERT_EQ(s().secondsLeft, 64);
  RunFor(4);
  ASSERT_EQ(s().secondsLeft, 60);
  m->PlaceBall({10.3f, -1.5f}, {0, 0});  // inside the right net: the left side scores
  Step();
  ASSERT_TRUE(s().goalPause);
  EXPECT_EQ(s().score[0], 1);
  EXPECT_TRUE(me().celebrate);
  EXPECT_EQ(cpu().computer.pace, 0);
  float pause = SecondsUntil([&] { return !s().goalPause; });
  EXPECT_NEAR(pause, 2.98f, 0.03f);
  // (50 + 1.5 x the time left) towards the side that conceded, 50 up, over one step of the 0.5
  // ball: the clock ran on through the pause, 57 s are left.
  EXPECT_EQ(s().secondsLeft, 57);
  EXPECT_NEAR(s().ball.velocity.x, (50 + 1.5f * 57) * kStep / 0.5f, 0.02f);
  EXPECT_NEAR(s().ball.position.x, s().ball.velocity.x * kStep, 0.01f);
  EXPECT_EQ(cpu().computer.pace, 0);  // it stands 0.5 s more
  RunFor(0.52f);
  EXPECT_EQ(cpu().computer.pace, cpu().computer.adjustedVelocity);
}

TEST_F(Rules, SurrenderIsANilThreeDefeat) {
  Open(Side::Right);
  ToKickOff();
  Step({.surrender = true});
  EXPECT_TRUE(s().ended);
  EXPECT_EQ(s().score[size_t(Side::Right)], 0);
  EXPECT_EQ(s().score[size_t(Side::Left)], 3);
  EXPECT_TRUE(cpu().celebrate);
}

TEST_F(Rules, AGoldenGoalDecidesALevelMatchAndWaitsToBeStarted) {
  MatchConfig c = OneAgainstComputer(Side::Left, 1, 3);
  c.matchSeconds = 10;
  c.goldenGoal = true;
  Open(Side::Left, {}, &c);
  RunFor(14.02f);
  ASSERT_TRUE(s().goldenGoalPending);
  EXPECT_FALSE(s().ball.inPlay);
  const uint32_t at = s().step;
  RunFor(1);
  EXPECT_EQ(s().step, at);  // no time passes while it waits
  m->StartGoldenGoal();
  RunFor(4.02f);
  EXPECT_TRUE(s().ball.inPlay);
  EXPECT_FALSE(s().ended);
  m->PlaceBall({-10.3f, -1.5f}, {0, 0});  // the computer scores
  EXPECT_GT(SecondsUntil([&] { return s().ended; }, 2), 0);
  EXPECT_EQ(s().score[1], 1);
}

TEST_F(Rules, SurvivalEndsAtTheFirstGoalOfThePersonOrTheLastLife) {
  MatchConfig c = OneAgainstComputer(Side::Left, 1, 3);
  c.firstGoalDecides = true;
  c.lives = 1;
  Open(Side::Left, {}, &c);
  ToKickOff();
  RunFor(100);
  EXPECT_FALSE(s().ended);  // no clock runs down
  EXPECT_EQ(s().secondsLeft, 90);
  m->PlaceBall({-10.3f, -1.5f}, {0, 0});
  EXPECT_GT(SecondsUntil([&] { return s().ended; }, 1.1f), 0);
  EXPECT_EQ(s().livesLeft, 0);
}

// The last life lost, survival may offer it back (once a stage in the game): the match waits,
// clock and all, until the offer is answered; taken, the stage goes on with one life; declined,
// or with no offer left, the match ends.
TEST_F(Rules, SurvivalWaitsOnTheSaveMeOfferAndGoesOnOrEndsByTheAnswer) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "taken" : "declined");
    MatchConfig c = OneAgainstComputer(Side::Left, 1, 3);
    c.firstGoalDecides = true;
    c.lives = 1;
    c.saveMeOffers = 1;
    Open(Side::Left, {}, &c);
    EXPECT_EQ(s().saveMeOffersLeft, 1);
    ToKickOff();
    m->PlaceBall({-10.3f, -1.5f}, {0, 0});  // into the person's own goal
    ASSERT_GT(SecondsUntil([&] { return s().saveMePending; }, 1.5f), 0);
    EXPECT_EQ(s().livesLeft, 0);
    EXPECT_FALSE(s().ended);
    bool offered = false;
    for (const MatchEvent& e : s().events) offered |= e.type == EventType::SaveMe;
    EXPECT_TRUE(offered);
    // Waiting changes nothing, nor does a restart or a goal.
    const uint64_t waiting = m->Hash();
    RunFor(5);
    m->Restart();
    m->AwardGoal(Side::Left);
    EXPECT_EQ(m->Hash(), waiting);
    m->AnswerSaveMe(accept);
    EXPECT_FALSE(s().saveMePending);
    EXPECT_EQ(s().saveMeOffersLeft, 0);
    if (!accept) {
      EXPECT_TRUE(s().ended);
      continue;
    }
    EXPECT_EQ(s().livesLeft, 1);
    RunFor(5);  // past the kick-off: the stage goes on
    EXPECT_FALSE(s().ended);
    m->AnswerSaveMe(true);  // nothing to answer
    EXPECT_EQ(s().livesLeft, 1);
    m->PlaceBall({-10.3f, -1.5f}, {0, 0});
    EXPECT_GT(SecondsUntil([&] { return s().ended; }, 1.5f), 0);  // no offer left
    EXPECT_FALSE(s().saveMePending);
    EXPECT_EQ(s().livesLeft, 0);
  }
  // Offers belong to survival: a match with a clock has none.
  MatchConfig timed = OneAgainstComputer(Side::Left, 1, 3);
  timed.saveMeOffers = 1;
  Open(Side::Left, {}, &timed);
  EXPECT_EQ(s().saveMeOffersLeft, 0);
}

// The pause panel's restart: 0-0 at once, the clock on from the time shown, and only ever one
// clock however often it is pressed. A goal set up by hand counts like a goal.
TEST_F(Rules, RestartGoesOnFromTheTimeLeftWithOneClock) {
  Open();
  ToKickOff();
  RunFor(53);
  ASSERT_EQ(s().secondsLeft, 37);
  m->AwardGoal(Other(me().side));
  EXPECT_EQ(s().score[size_t(Other(me().side))], 1);
  EXPECT_TRUE(s().goalPause);
  EXPECT_TRUE(cpu().celebrate);
  RunFor(0.5f);
  m->Restart();
  EXPECT_EQ(s().score, (std::array<int, 2>{0, 0}));
  EXPECT_FALSE(s().goalPause);
  EXPECT_FALSE(cpu().celebrate);
  EXPECT_EQ(s().ball.position, (Vec2{0, 1.5f}));
  RunFor(5.5f);
  EXPECT_EQ(s().secondsLeft, 32);  // two clocks would have counted twice as fast
  m->Restart();
  m->Restart();
  RunFor(4.5f);
  EXPECT_EQ(s().secondsLeft, 28);
  RunFor(30);
  ASSERT_TRUE(s().ended);
  m->Restart();  // nothing once it has ended
  EXPECT_TRUE(s().ended);
}

TEST_F(Rules, ItemsLastTheirTime) {
  Open();
  ToKickOff();
  EXPECT_GT(SecondsUntil([&] { return me().itemsReady; }, 8), 4.9f);
  Step({.ice = true});
  EXPECT_TRUE(cpu().frozen);
  EXPECT_NEAR(SecondsUntil([&] { return !cpu().frozen; }), 4.64f, 0.03f);
  Step({.x2 = true});
  EXPECT_TRUE(me().big);
  EXPECT_EQ(me().scale, 2);
  EXPECT_NEAR(SecondsUntil([&] { return !me().big; }), 4.98f, 0.03f);
  EXPECT_EQ(me().scale, 1.25f);
  Step({.x2 = true, .ice = true});  // once per match
  EXPECT_FALSE(me().big);
  EXPECT_FALSE(cpu().frozen);
}

TEST_F(Rules, BothAtTheBallPopsItUp) {
  Open();
  ToKickOff();
  RunFor(2);
  m->PlaceCharacter(computer, {me().position.x + 1.3f, -2.9f});
  m->PlaceBall({me().position.x + 0.65f, -2.6f}, {0, 0});
  Step();
  ASSERT_TRUE(me().canShoot && cpu().canShoot);
  Step({}, {.kick = true});
  EXPECT_NEAR(s().ball.velocity.x, 0, 1e-4f);
  EXPECT_GT(s().ball.velocity.y, 7.5f);
}

}  // namespace
