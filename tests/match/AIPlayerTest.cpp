// The computer opponent: its tables as pure functions, and its decisions, shots and items on the
// real match scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "match/MatchFixture.h"
#include "match/Pitch.h"
#include "platform/Random.h"

using MODE = Menu::MODE;

namespace {

// ---- Tables ----

struct HeadRow {
  int id;
  float velocity, jumpForce, attackHeight;
};

// Rows must stay in id order without gaps, because StartsWithTheHeadsValuesAndDifficultyOnItsSide
// looks a head up as kHeads[head - 1]. The floats are compared exactly, so a changed value in the
// game's table needs the same literal here.
const HeadRow kHeads[] = {
    {1, 310, 9, 0.5f},      {2, 309, 9.05f, 0.48f},  {3, 311, 9.02f, 0.47f},  {4, 306, 9.01f, 0.46f},
    {5, 307, 9.04f, 0.5f},  {6, 312, 9.07f, 0.5f},   {7, 316, 9.05f, 0.5f},   {8, 312, 9.15f, 0.5f},
    {9, 315, 9.1f, 0.5f},   {10, 315, 9.2f, 0.5f},   {11, 318, 9.23f, 0.5f},  {12, 317, 9.25f, 0.49f},
    {13, 318, 9.26f, 0.48f}, {14, 319, 9.22f, 0.47f}, {15, 320, 9.28f, 0.46f}, {16, 326, 9.3f, 0.45f},
    {17, 326, 9.31f, 0.44f}, {18, 327, 9.34f, 0.43f}, {19, 329, 9.32f, 0.42f}, {20, 328, 9.38f, 0.5f},
    {21, 328, 9.35f, 0.41f}, {22, 329, 9.37f, 0.4f},  {23, 332, 9.4f, 0.39f},  {24, 333, 9.38f, 0.38f},
    {25, 336, 9.38f, 0.37f}, {26, 338, 9.39f, 0.36f}, {27, 339, 9.42f, 0.34f}, {28, 340, 9.45f, 0.32f},
    {29, 341, 9.43f, 0.3f},  {30, 342, 9.45f, 0.29f}, {31, 343, 9.5f, 0.28f},  {32, 342, 9.52f, 0.27f},
    {33, 344, 9.6f, 0.26f},  {34, 347, 9.5f, 0.25f},  {35, 344, 9.55f, 0.24f}, {36, 346, 9.65f, 0.23f},
    {37, 348, 9.75f, 0.22f}, {38, 353, 9.9f, 0.21f},  {39, 353, 10, 0.2f},     {40, 355, 10.1f, 0.18f},
    {41, 358, 10.2f, 0.17f}, {42, 357, 10.2f, 0.15f}, {43, 360, 10.2f, 0.12f}, {44, 365, 10.3f, 0.11f},
    {45, 368, 10.4f, 0.1f},  {46, 370, 10.5f, 0},
};

// Reads the table in both directions: ids 1 to 46 must give their row, and the neighbours 0 and
// 47, like ids further out, must give an empty result rather than a default row.
TEST(AIPlayerTables, EveryHeadHasItsRowAndOtherIdsNone) {
  for (const HeadRow& row : kHeads) {
    SCOPED_TRACE("head " + std::to_string(row.id));
    auto values = AIPlayer::HeadTable(row.id);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->velocity, row.velocity);
    EXPECT_EQ(values->jumpForce, row.jumpForce);
    EXPECT_EQ(values->attackHeight, row.attackHeight);
  }
  for (int id : {-1, 0, 47, 100}) EXPECT_FALSE(AIPlayer::HeadTable(id)) << id;
}

TEST(AIPlayerTables, DifficultyByModeLevelAndWinRate) {
  // From 46 % wins at level 3 and up, the factor is percent / 950 + 0.95. That makes 0.9984 at 46
  // % and 1.0553 at 100 %.
  const float f46 = 46.0f / 950 + 0.95f, f100 = 100.0f / 950 + 0.95f;
  struct Case {
    const char* name;
    MODE mode;
    int level, win, draw, lose;
    float velocity, jump;
  } cases[] = {
      {"daily challenge, new player", MODE::DAILY_CHALLENGE, 1, 0, 0, 0, 1.2f, 1.2f},
      {"daily challenge, winning player", MODE::DAILY_CHALLENGE, 5, 10, 0, 0, 1.2f, 1.2f},
      {"World Cup, level 1", MODE::WORLDCUP, 1, 0, 0, 0, 1, 1},
      {"World Cup, level 3, always wins", MODE::WORLDCUP, 3, 10, 0, 0, 1, 1},
      {"level 1", MODE::FRIENDMATCH, 1, 10, 0, 0, 0.65f, 0.7f},
      {"level 2", MODE::LEAGUE, 2, 0, 0, 3, 0.65f, 0.7f},
      {"level 3, no match yet", MODE::FRIENDMATCH, 3, 0, 0, 0, 1, 1},
      {"level 3, wins 45 %", MODE::FRIENDMATCH, 3, 45, 5, 50, 1, 1},
      {"level 3, wins 45.67 % (truncated to 45)", MODE::SIRVIVAL, 3, 137, 0, 163, 1, 1},
      {"level 3, wins 46 %", MODE::FRIENDMATCH, 3, 46, 4, 50, f46, f46},
      {"level 3, wins 46.19 % (truncated to 46)", MODE::LEAGUE, 3, 91, 0, 106, f46, f46},
      {"level 9, always wins", MODE::FAKE_ONLINE_MODE, 9, 10, 0, 0, f100, f100},
  };
  // The win rate is wins over all matches, cut to a whole percent before it is compared: 137 of
  // 300 is 45.67 %, taken as 45, so the factor stays 1, while 91 of 197 is 46.19 %, taken as 46,
  // and uses the formula. The daily challenge and the World Cup rows keep their fixed factor
  // whatever the record.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AIPlayer::Difficulty d = AIPlayer::DifficultyFor(c.mode, c.level, c.win, c.draw, c.lose);
    EXPECT_FLOAT_EQ(d.velocity, c.velocity);
    EXPECT_FLOAT_EQ(d.jump, c.jump);
  }
  // The formula starts just below 1, so passing from 45 % to 46 % makes the opponent slightly
  // slower, not faster.
  EXPECT_LT(f46, 1.0f);
  EXPECT_NEAR(f100, 1.0553f, 1e-4);
}

// The expected x values follow the head: -3.5 / (53 - head) from 40 to 46, 0 from 30 to 39, 1.25 /
// (47 - head) from 20 to 29, 1.5 / (47 - head) from 10 to 19, and 0 below. Head 40 gives -3.5 /
// 13. Training overrides all of this with 0.6 and a range of 8. The ids tried past 46 include 47
// and 53, where these divisors would be zero.
TEST(AIPlayerTables, InitialHeadingZoneAndRangeByHead) {
  struct Case {
    int head;
    bool training;
    float x, range;
  } cases[] = {
      {46, false, -3.5f / 7, 16}, {40, false, -3.5f / 13, 16}, {39, false, 0, 14},        {30, false, 0, 14},
      {29, false, 1.25f / 18, 12}, {20, false, 1.25f / 27, 12}, {19, false, 1.5f / 28, 10}, {10, false, 1.5f / 37, 10},
      {9, false, 0, 8},           {1, false, 0, 8},            {0, false, 0, 8},           {-4, false, 0, 8},
      {46, true, 0.6f, 8},        {5, true, 0.6f, 8},          {25, true, 0.6f, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("head " + std::to_string(c.head) + (c.training ? " in training" : ""));
    AIPlayer::HeadingZone z = AIPlayer::InitialHeadingZone(c.head, c.training);
    EXPECT_FLOAT_EQ(z.x, c.x);
    EXPECT_FLOAT_EQ(z.rangeOfDefense, c.range);
  }
  // Ids beyond the catalogue still get a zone the physics can place.
  for (int id = 47; id <= 60; ++id) EXPECT_TRUE(std::isfinite(AIPlayer::InitialHeadingZone(id, false).x)) << id;
}

// ---- The match scene ----

class OpponentInMatch : public MatchFixture {
 protected:
  // These cases set up the bodies and flags of the engine-physics match.
  OpponentInMatch() { onSimulation = false; }
 protected:
  AIPlayer* ai = nullptr;
  Character2DController* human = nullptr;
  GameController* match = nullptr;
  // Stays null until Kickoff() fetches it, so Place() must not be called before that.
  Rigidbody2D* ball = nullptr;

  // Opens a match against head `teamAI`; the human plays on the left when leftOrRight is 1.
  void Open(int teamAI = 1, int leftOrRight = 1, MODE mode = MODE::FRIENDMATCH) {
    MatchSetup setup;
    setup.mode = mode;
    setup.humanOnLeft = leftOrRight != 0;
    setup.opponent = teamAI;
    LoadMatch(setup);
    game.RunFor(0.2f);  // the opponent's head values arrive 0.1 s after start
    ai = AIPlayer::instance;
    human = Character2DController::instance;
    match = GameController::Instance;
    ASSERT_TRUE(ai && human && match);
  }

  // Plays on to the moment the opponent may run, with the ball on the pitch.
  void Kickoff() {
    // Waits on the match's own flag instead of a fixed time; until it is set the opponent does not
    // run, and a decision read earlier would say nothing.
    ASSERT_TRUE(game.RunUntil([&] { return match->isMoveBoss; }, 8));
    ball = ai->rig2d_ball.get();
    ASSERT_TRUE(ball && ai->_ball);
  }

  // The sign of x towards the goal the opponent attacks: -1 when the human is on the left and the
  // opponent on the right, +1 the other way round.
  float Forward() const { return Loadding::leftOrRight != 0 ? -1.0f : 1.0f; }

  // A still situation for one decision: the opponent and the human standing at their x (given as
  // for the opponent on the right half, mirrored for the left), the ball held where it is put,
  // out of the physics so it touches nothing.
  void Place(float ax, float px, Vec2 at) {
    // Cases are written for the right half, so an opponent at 5 with the ball at 2 becomes -5 and
    // -2 on the left.
    float m = -Forward();  // +1 when the opponent is on the right
    // Speed is cleared along with the position, so no run from the kick-off carries over into the
    // decision being measured.
    auto stand = [](GameObject& o, float x) {
      o.transform.SetPosition({x, pitch::kCharacterY, 0});
      o.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    };
    stand(ai->gameObject(), m * ax);
    stand(human->gameObject(), m * px);
    ball->SetSimulated(false);
    ball->SetVelocity({0, 0});
    ai->_ball->transform.SetPosition({m * at.x, at.y, 0});
    // Contact flags left from play would trigger a shot or header; a test that wants one sets the
    // flag again after Place().
    ai->canShoot = ai->canHead = human->canShoot = false;
  }

  // Both items unused (the kick-off may have spent them), owned as random_item says, at clock
  // value `time`.
  void ReadyItems(int randomItem, int time) {
    // A count of 1 means the item is still to be used and 0 that it is spent. These are static
    // members, so they are set here and not through the opponent.
    AIPlayer::number_x2 = AIPlayer::number_ice = 1;
    // 0 owns neither item, 1 the x2, 2 the ice and 3 both.
    AIPlayer::random_item = randomItem;
    AIPlayer::time = time;
  }

  // Runs a single frame, so the velocity read is the outcome of one decision on the situation
  // Place() set up; more frames would move the opponent and change that situation.
  float DecideRunning() {
    game.RunFrames(1);
    return ai->_rigidbody->velocity().x;
  }
};

// The computer's character in the match on the simulation: what it starts with.
class OpponentOnSim : public MatchFixture {
 protected:
  void Open(int teamAI, int leftOrRight, MODE mode) {
    LoadMatch({.mode = mode, .humanOnLeft = leftOrRight != 0, .opponent = teamAI});
    game.RunFrames(1);
  }
  // The match has two players, indexed 0 and 1, so 1 minus the human's index is the computer.
  const sim::CharacterState& computer() const { return state().players[size_t(1 - match().personIndex())]; }
};

TEST_F(OpponentOnSim, StartsWithTheHeadsValuesAndDifficultyOnItsSide) {
  struct Case {
    int head, leftOrRight;
    MODE mode;
    int level, win;
    float factorV, factorJ;
  } cases[] = {
      {1, 1, MODE::FRIENDMATCH, 1, 0, 0.65f, 0.7f},
      {46, 0, MODE::FRIENDMATCH, 3, 10, 100.0f / 950 + 0.95f, 100.0f / 950 + 0.95f},
      {23, 0, MODE::DAILY_CHALLENGE, 1, 0, 1.2f, 1.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("head " + std::to_string(c.head));
    // Written before Open() because the difficulty is worked out when the match starts. Both keys
    // are set for every case, since a value would otherwise carry over from the case before.
    game.prefs().SetInt("level_user", c.level);
    game.prefs().SetInt("win", c.win);
    Open(c.head, c.leftOrRight, c.mode);
    const HeadRow& row = kHeads[c.head - 1];
    const sim::ComputerState& k = computer().computer;
    EXPECT_EQ(computer().head, c.head);
    EXPECT_EQ(k.velocity, row.velocity);
    EXPECT_EQ(k.jumpForce, row.jumpForce);
    EXPECT_EQ(k.attackHeight, row.attackHeight);
    // Head 1 at level 1 runs at 0.65 * 310 = 201.5 and jumps with 0.7 * 9 = 6.3; head 23 in the
    // daily challenge runs at 1.2 * 332 = 398.4. The table values themselves stay unscaled beside
    // these.
    EXPECT_FLOAT_EQ(k.adjustedVelocity, c.factorV * row.velocity);
    EXPECT_FLOAT_EQ(k.adjustedJump, c.factorJ * row.jumpForce);
    EXPECT_EQ(k.shoot, 11);
    EXPECT_EQ(computer().scale, 1.25f);
    // It faces the goal it attacks: on the right half it attacks the left goal.
    const bool onRight = c.leftOrRight != 0;
    EXPECT_EQ(computer().facingRight, !onRight);
    AIPlayer::HeadingZone zone = AIPlayer::InitialHeadingZone(c.head, false);
    EXPECT_EQ(k.headingZoneX, zone.x);
    EXPECT_EQ(k.rangeOfDefense, zone.rangeOfDefense);
    EXPECT_FALSE(computer().x2Used);
    EXPECT_FALSE(computer().iceUsed);
    EXPECT_EQ(state().clock, 0);
    // The two ranges do not overlap, so the x2 time is earlier than the ice time in any draw.
    EXPECT_TRUE(k.x2Time >= 5 && k.x2Time <= 19);
    EXPECT_TRUE(k.iceTime >= 20 && k.iceTime <= 34);
    EXPECT_TRUE(k.randomItem >= 0 && k.randomItem <= 3);
    // Stands on its kick-off spot once the match has placed it.
    game.RunFor(1);
    EXPECT_NEAR(computer().position.x, onRight ? 7.5f : -7.5f, 0.01f);
    EXPECT_NEAR(computer().position.y, pitch::kCharacterY, 0.02f);
  }
}

// Pins the limit between 4 and 5 stored matches: up to 4 the draw must give 0 for all eight seeds,
// and at 5 the seeds must give at least two different values.
TEST_F(OpponentOnSim, NoItemsInTheFirstSurvivalMatches) {
  for (int matches : {0, 4, 5}) {
    std::set<int> items;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      game.prefs().SetInt("match_survival", matches);
      // Seeded before Open(), since the item is drawn while the match is being set up.
      SeedRandom(seed);
      Open(3, 1, MODE::SIRVIVAL);
      items.insert(computer().computer.randomItem);
    }
    if (matches <= 4)
      EXPECT_EQ(items, std::set<int>{0}) << matches;
    else
      EXPECT_GT(items.size(), 1u);
  }
}

TEST_F(OpponentInMatch, RunsAtItsSpeedFactorTimesTheFrameTime) {
  Open(1);
  Kickoff();
  // A low ball behind it, within its range: it runs back to it at full speed.
  Place(5, 2, {8.5f, -2});
  // On the right half, back means towards positive x, so the speed is positive: 310 / 60, about
  // 5.17. The head's table speed is expected here, without a difficulty factor.
  float v = DecideRunning();
  EXPECT_FLOAT_EQ(v, 310 * Time::deltaTime());
  EXPECT_NEAR(v, 310.0f / 60, 1e-4);
}

TEST_F(OpponentInMatch, RunningDecisionsOnBothSides) {
  struct Case {
    const char* name;
    int head;
    float ax, px;  // as for the opponent on the right half, attacking the left goal
    Vec2 ball;
    float range;
    // Relative to the attack, not to the x axis; the check below multiplies by Forward() to get
    // the sign on the pitch.
    int expected;  // the horizontal velocity in units of the step: +1 forward, -1 back
  } cases[] = {
      {"ball exactly level, below the attack height: steps back", 1, 5, -5, {5, 0}, 8, -1},
      {"low ball ahead, nearer than the human: races forward", 1, 5, -5, {2, -2}, 1, +1},
      {"low ball ahead, the human nearer, out of range: falls back", 1, 5, 2.5f, {2, -2}, 1, -1},
      {"high ball in front: waits", 1, 5, -5, {2, 1.5f}, 8, 0},
      {"ball in range above the attack height, in front of the defence point: back", 1, 5, -5, {3, 0.3f}, 8, -1},
      {"ball in range above the attack height, behind the defence point: stands", 1, 7, -5, {3.5f, 0.3f}, 8, 0},
      {"head 46 chases a ball at -0.3", 46, 5, -5, {3, -0.3f}, 8, +1},
      {"head 46 leaves a ball at -0.2", 46, 5, -5, {3, -0.2f}, 8, -1},
      {"ball out of range, in front of the defence point: back", 1, 2, -7, {-8, -2}, 8, -1},
      {"ball out of range, behind the defence point: stands", 1, 7, -7, {-8, -2}, 8, 0},
  };
  for (int leftOrRight : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (leftOrRight ? " (right half)" : " (left half)"));
      Open(c.head, leftOrRight);
      Kickoff();
      Place(c.ax, c.px, c.ball);
      // Set after Kickoff() so that the case decides the range, whatever the head's starting zone
      // or a re-tune has put there.
      ai->rangeOfDefense = c.range;
      float v = DecideRunning();
      // A forward run by head 1 on the right half is 1 * -1 * 310 / 60, about -5.17, and on the
      // left half +5.17.
      EXPECT_FLOAT_EQ(v, float(c.expected) * Forward() * ai->_velocity * Time::deltaTime());
    }
  }
}

TEST_F(OpponentInMatch, AHighBallInTheKickZoneBeforeTheFireShotIsDueKeepsItsVelocity) {
  Open(1, 0);
  Kickoff();
  Place(5, -5, {3, 0});
  ai->canShoot = true;
  ai->time_fire_ball = 3;
  // An odd speed that no running decision gives, so finding it again shows that the frame neither
  // ran nor stopped the opponent.
  ai->_rigidbody->SetVelocity({2.5f, 0});
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(ai->_rigidbody->velocity().x, 2.5f);
  EXPECT_EQ(ball->velocity(), Vec2(0, 0));

  // Once due, it is a fire shot from the air.
  Place(5, -5, {3, 0});
  ball->SetSimulated(true);
  ai->canShoot = true;
  ai->time_fire_ball = 15.5f;
  game.RunFrames(1);
  // The opponent is on the left here, so forward is +1 and the ball leaves at 25 to the right and
  // 4 up. The same charge on a low ball gives 30 and no lift, as ShotsByPositionAndFireCharge
  // shows.
  EXPECT_EQ(ball->velocity(), Vec2(25 * Forward(), 4));
  // The charge restarts but may already have counted the current frame, hence a small bound
  // instead of 0.
  EXPECT_LT(ai->time_fire_ball, 0.1f);
  EXPECT_TRUE(ai->canShoot);
}

TEST_F(OpponentInMatch, BothCharactersAtTheBallPopItUp) {
  Open(1);
  Kickoff();
  Place(5, 4, {4.5f, -2.5f});
  ai->canShoot = human->canShoot = true;
  AIPlayer::number_x2 = 0;  // keep the x2 item out of this
  // The pop-up is repeated while both stay in reach. Place() keeps the ball out of the physics, so
  // gravity takes nothing off the 8 between frames.
  for (int frame = 0; frame < 3; ++frame) {
    game.RunFrames(1);
    EXPECT_EQ(ball->velocity(), Vec2(0, 8));
  }
}

TEST_F(OpponentInMatch, ShotsByPositionAndFireCharge) {
  // The lob's rise per unit of forward speed at an angle_shot of 30, about 0.482, which makes 11 *
  // 0.482 = 5.3 upwards. It depends on the angle, so the test sets that angle itself before
  // shooting.
  const float lobK = std::atan(30 * 0.017453292f);
  struct Case {
    const char* name;
    float ax, px;         // as for the opponent on the right half
    bool humanAboveBall;  // the human in the air, its feet above the ball
    float timeFireBall;
    Vec2 velocity;  // for the opponent on the right (x forward is negative)
    bool canShootAfter;
  } cases[] = {
      {"human nearer the goal: lob", 2, -3, false, 3, {-11, 11 * lobK}, false},
      {"human farther from the goal: flat", 2, 6, false, 3, {-15, 0}, true},
      {"human in the air above the ball: flat", 2, -3, true, 3, {-15, 0}, true},
      {"flat shot with the fire charge: fire shot", 2, 6, false, 15, {-30, 0}, false},
      {"lob with the fire charge stays a lob", 2, -3, false, 16, {-11, 11 * lobK}, false},
  };
  for (int leftOrRight : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (leftOrRight ? " (right half)" : " (left half)"));
      Open(1, leftOrRight);
      Kickoff();
      Place(c.ax, c.px, {c.ax - 0.5f, -2.5f});
      ball->SetSimulated(true);
      ai->angle_shot = 30;
      ai->time_fire_ball = c.timeFireBall;
      ai->canShoot = true;
      // Both parts matter for the airborne case: the flag says the human is off the ground, and
      // the height of 1 puts it above the ball at -2.5.
      human->grounded = !c.humanAboveBall;
      if (c.humanAboveBall) human->transform().SetPosition({human->transform().position().x, 1, 0});
      // Called directly with no frame in between, so neither gravity nor another decision changes
      // the velocity before it is read.
      ai->Shoot();
      Vec2 v = ball->velocity();
      // Expected values are for the right half: -11 stays -11 there and becomes +11 on the left.
      EXPECT_FLOAT_EQ(v.x, c.velocity.x * -Forward());
      EXPECT_FLOAT_EQ(v.y, c.velocity.y);
      EXPECT_EQ(ai->canShoot, c.canShootAfter);
      if (c.velocity.x == -30) {
        EXPECT_EQ(ai->time_fire_ball, 0);
      }
    }
  }
}

// Jump() divides the run by three, 6 to 2, and adds head / 45 to the jump speed. The pause it
// draws is at most (46 - head) / 80 seconds: 0.5625 for head 1 and 0 for head 46.
TEST_F(OpponentInMatch, JumpKeepsAThirdOfItsRunAndHead46NeverPausesBetweenJumps) {
  for (int head : {1, 46}) {
    SCOPED_TRACE("head " + std::to_string(head));
    Open(head);
    Kickoff();
    bool pausedOnce = false;
    for (int i = 0; i < 20; ++i) {
      // Restored for every jump, since each one cuts the run down and the next would start from 2.
      ai->_rigidbody->SetVelocity({6, 0});
      ai->Jump();
      EXPECT_EQ(ai->_rigidbody->velocity(), Vec2(2, ai->a_jum + float(head) / 45));
      EXPECT_EQ(ai->time_jump, 0);
      EXPECT_TRUE(ai->t_jump >= 0 && ai->t_jump <= (46.0f - float(head)) / 80);
      pausedOnce |= ai->t_jump > 0;
    }
    // Twenty draws are enough for head 1 to show a pause above zero at least once; head 46 has no
    // room for one.
    EXPECT_EQ(pausedOnce, head != 46);
  }
}

// ---- Items ----

TEST_F(OpponentInMatch, ItemsAreSpentOnceWhetherOrNotTheyAct) {
  for (int items = 0; items <= 3; ++items) {
    SCOPED_TRACE("random_item " + std::to_string(items));
    Open(1);
    Kickoff();
    Place(1.5f, -0.5f, {0.5f, -2.5f});
    ReadyItems(items, 20);  // remaining seconds: inside both windows
    ai->canShoot = human->canShoot = true;
    game.RunFrames(1);
    // Both counts drop to 0 even with random_item 0, so an item that is not owned is used up
    // without effect and is not tried again.
    EXPECT_EQ(AIPlayer::number_x2, 0);
    EXPECT_EQ(AIPlayer::number_ice, 0);
    const bool x2 = items == 1 || items == 3, ice = items == 2 || items == 3;
    EXPECT_EQ(ai->isX2, x2);
    // The negative x is the facing, as the opponent stands on the right and looks left; the x2
    // changes the size from 1.25 to 2 and keeps that sign.
    EXPECT_EQ(ai->transform().localScale, x2 ? Vec3(-2, 2, 0) : Vec3(-1.25f, 1.25f, 0));
    EXPECT_EQ(human->isIce, ice);
  }
}

TEST_F(OpponentInMatch, ItemWindowsBySurvivalAndOtherModes) {
  struct Case {
    MODE mode;
    int time;
    bool x2, ice;
  } cases[] = {
      // Remaining seconds; the ice window ends at rd_time_ice + 30 = 55.
      {MODE::FRIENDMATCH, 5, false, true},
      {MODE::FRIENDMATCH, 6, true, true},
      {MODE::FRIENDMATCH, 39, true, true},
      {MODE::FRIENDMATCH, 40, false, true},
      {MODE::LEAGUE, 55, false, true},
      {MODE::LEAGUE, 56, false, false},
      // Elapsed seconds in survival, from rd_time_x2 = 10 and rd_time_ice = 25.
      {MODE::SIRVIVAL, 9, false, false},
      {MODE::SIRVIVAL, 10, true, false},
      {MODE::SIRVIVAL, 24, true, false},
      {MODE::SIRVIVAL, 25, true, true},
  };
  // Outside survival the clock counts down: x2 goes from 39 down to 6 seconds left, and ice from
  // 55 down, still open at 5. In survival it counts up, and an item opens when its own time is
  // reached. The cases sit on both sides of these limits.
  for (const Case& c : cases) {
    SCOPED_TRACE((c.mode == MODE::SIRVIVAL ? "survival, time " : "time ") + std::to_string(c.time));
    Open(1, 1, c.mode);
    Kickoff();
    Place(1.5f, -0.5f, {0.5f, -2.5f});
    ReadyItems(3, c.time);
    // The match draws these two at random, so they are fixed after the kick-off to make the limits
    // exact.
    AIPlayer::rd_time_x2 = 10;
    AIPlayer::rd_time_ice = 25;
    ai->canShoot = human->canShoot = true;
    game.RunFrames(1);
    EXPECT_EQ(AIPlayer::number_x2 == 0, c.x2);
    EXPECT_EQ(AIPlayer::number_ice == 0, c.ice);
  }
}

// Follows the freeze step by step: the animator stops at once, the ice block shows between 0.2 and
// 0.3 s, by 4.3 s it has burst and the animator runs again, and isIce is cleared last, at 4.75 s.
// The human therefore still counts as frozen for a moment after the block is gone.
TEST_F(OpponentInMatch, IceFreezesTheHumanForFourPointSevenFiveSeconds) {
  Open(1);
  Kickoff();
  Place(1.5f, -0.5f, {0.5f, -2.5f});
  ReadyItems(2, 20);
  ai->canShoot = true;
  game.RunFrames(1);
  ASSERT_TRUE(human->isIce);
  EXPECT_FALSE(human->_animator->enabled());
  EXPECT_TRUE(human->_animator->GetBool("Move"));
  EXPECT_FALSE(human->_animator->GetBool("Celebrate"));
  ball->SetSimulated(true);
  const double frozenAt = Time::time();

  game.RunFor(0.2f);
  EXPECT_FALSE(human->eff_ice_block->activeSelf());
  game.RunFor(0.1f);
  EXPECT_TRUE(human->eff_ice_block->activeSelf());
  game.RunFor(4);  // 4.3 s
  EXPECT_FALSE(human->eff_ice_block->activeSelf());
  EXPECT_TRUE(human->_animator->enabled());
  EXPECT_TRUE(human->eff_explo_ice->activeSelf());
  EXPECT_TRUE(human->isIce);
  ASSERT_TRUE(game.RunUntil([&] { return !human->isIce; }, 2));
  // Time moves in whole frames, so one and a half frames of slack are allowed.
  EXPECT_NEAR(Time::time() - frozenAt, 4.75, 1.5 / 60);
}

TEST_F(OpponentInMatch, StoppingTheIceSequenceLeavesTheRestUndone) {
  Open(1);
  Kickoff();
  Place(1.5f, -0.5f, {0.5f, -2.5f});
  ReadyItems(2, 20);
  ai->canShoot = true;
  game.RunFrames(1);
  ASSERT_TRUE(human->isIce);
  // What the human's x2 does besides thawing itself: none of the freeze's later steps runs.
  ai->StopIceSequence();
  // Longer than the full 4.75 s, so any step that was still pending would have shown by now.
  game.RunFor(5);
  EXPECT_FALSE(human->eff_ice_block->activeSelf());
  EXPECT_FALSE(human->eff_explo_ice->activeSelf());
  // Stopping the sequence does not undo what it has done: the animator stays off and isIce stays
  // set, so whoever stops it has to thaw the human too.
  EXPECT_FALSE(human->_animator->enabled());
  EXPECT_TRUE(human->isIce);
}

TEST_F(OpponentInMatch, X2EndsAfterFiveSeconds) {
  Open(1);
  Kickoff();
  AIPlayer::random_item = 1;
  ai->X2AI();
  EXPECT_TRUE(ai->isX2);
  EXPECT_TRUE(ai->eff_x2_ai->activeSelf());
  // The checks at 4.9 and 5.1 s close in on the end at 5 s without depending on the exact frame.
  game.RunFor(4.9f);
  EXPECT_TRUE(ai->isX2);
  game.RunFor(0.2f);
  EXPECT_FALSE(ai->isX2);
  EXPECT_EQ(ai->transform().localScale, Vec3(-1.25f, 1.25f, 0));
}

// ---- Re-tune ----

TEST_F(OpponentInMatch, RetuneDrawsFromItsBand) {
  using Band = AIPlayer::RetuneBand;
  struct Case {
    const char* name;
    MODE mode;
    // Below level 3, heads 1 to 19 get a narrower angle band outside survival: head 19 at level 2
    // draws from 30 to 45, head 10 at level 3 from 30 to 70. Survival uses the wide one even at
    // level 1.
    int clock;  // remaining seconds; elapsed `time` in survival
    int head, level, matchLength;
    std::optional<Band> band;
  } cases[] = {
      {"T = 81: opening", MODE::FRIENDMATCH, 81, 46, 5, 90, Band{10, 15, 7, 12, -0.3f, 0.6f}},
      {"T = 87, head 5: opening", MODE::LEAGUE, 87, 5, 1, 90, Band{10, 15, 7, 12, -0.3f, 0.6f}},
      {"head 46", MODE::FRIENDMATCH, 78, 46, 1, 90, Band{45, 60, 12, 16, 0.2f, 0.7f}},
      {"head 40", MODE::FRIENDMATCH, 30, 40, 1, 90, Band{45, 60, 12, 16, 0.2f, 0.7f}},
      {"head 39", MODE::FRIENDMATCH, 30, 39, 1, 90, Band{35, 65, 9, 14, 0.15f, 0.86f}},
      {"head 30", MODE::FRIENDMATCH, 30, 30, 1, 90, Band{35, 65, 9, 14, 0.15f, 0.86f}},
      {"head 29", MODE::FRIENDMATCH, 30, 29, 1, 90, Band{30, 65, 9, 14, 0, 0.86f}},
      {"head 20", MODE::FRIENDMATCH, 3, 20, 1, 90, Band{30, 65, 9, 14, 0, 0.86f}},
      {"head 19, level 2", MODE::FRIENDMATCH, 30, 19, 2, 90, Band{30, 45, 8, 13, -0.2f, 0.7f}},
      {"head 10, level 3", MODE::FRIENDMATCH, 30, 10, 3, 90, Band{30, 70, 8, 13, -0.2f, 0.7f}},
      {"head 15, survival, level 1", MODE::SIRVIVAL, 10, 15, 1, 90, Band{30, 70, 8, 13, -0.2f, 0.7f}},
      {"head 9, level 2", MODE::FRIENDMATCH, 0, 9, 2, 90, Band{25, 35, 7, 12, -0.3f, 0.6f}},
      {"head 1, level 3", MODE::FRIENDMATCH, 30, 1, 3, 90, Band{30, 75, 7, 12, -0.3f, 0.6f}},
      {"survival, time 9: opening", MODE::SIRVIVAL, 9, 30, 1, 90, Band{10, 15, 7, 12, -0.3f, 0.6f}},
      {"head 0: never", MODE::FRIENDMATCH, 30, 0, 3, 90, std::nullopt},
      {"T = 31: not a multiple of 3", MODE::FRIENDMATCH, 31, 20, 3, 90, std::nullopt},
      {"T = 80: not a multiple of 3", MODE::FRIENDMATCH, 80, 20, 3, 90, std::nullopt},
      {"survival, match length 91: never", MODE::SIRVIVAL, 20, 20, 3, 91, std::nullopt},
      {"survival, match length 91, opening: never", MODE::SIRVIVAL, 2, 20, 3, 91, std::nullopt},
  };
  // One match serves all cases, since the mode, the head and the clock are statics that the loop
  // sets before each re-tune.
  Open(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool survival = c.mode == MODE::SIRVIVAL;
    Menu::mode = c.mode;
    Loadding::teamAI = c.head;
    // Outside survival the clock hands over the remaining time; in survival it is unchanged.
    const float remaining = survival ? float(c.matchLength) : float(c.clock);
    AIPlayer::time = c.clock;
    const bool due = AIPlayer::RetuneDue(survival, int(remaining), c.matchLength);
    auto pure = due ? AIPlayer::RetuneBandFor(survival, c.clock, c.head, c.level) : std::nullopt;
    // The pure functions are checked first; the draws below then show that Retune() really uses
    // the same band.
    ASSERT_TRUE(pure == c.band);

    // These starting values lie outside every band, so a case without a band can prove that
    // nothing was written, and a case with one that all three were.
    ai->angle_shot = 123;
    ai->rangeOfDefense = 99;
    ai->checkHead->transform.localPosition = {7, 3, 0};
    std::set<int> angles;
    // The widest angle band, 30 to 75, holds 45 whole numbers, so 400 draws can be expected to
    // reach both of its ends.
    for (int draw = 0; draw < 400; ++draw) {
      ai->Retune(remaining, c.level, float(c.matchLength));
      if (!c.band) continue;
      const Band& b = *c.band;
      // The head check sits at minus the drawn value on x, so the sign is turned back before
      // comparing with the band.
      const float angle = ai->angle_shot, range = ai->rangeOfDefense, h = -ai->checkHead->transform.localPosition.x;
      ASSERT_EQ(angle, std::floor(angle));
      // The upper angle is excluded and angles are whole, so a band of 10 to 15 gives 10 to 14;
      // the range and the head offset may touch both ends.
      ASSERT_TRUE(angle >= float(b.angleFrom) && angle < float(b.angleTo)) << angle;
      ASSERT_TRUE(range >= b.rangeFrom && range <= b.rangeTo) << range;
      ASSERT_TRUE(h >= b.hFrom && h <= b.hTo) << h;
      // A re-tune moves the head check sideways and must leave its height alone.
      ASSERT_EQ(ai->checkHead->transform.localPosition.y, 3);
      angles.insert(int(angle));
    }
    if (c.band) {
      EXPECT_EQ(*angles.begin(), c.band->angleFrom);
      EXPECT_EQ(*angles.rbegin(), c.band->angleTo - 1);
    } else {
      EXPECT_EQ(ai->angle_shot, 123);
      EXPECT_EQ(ai->rangeOfDefense, 99);
      EXPECT_EQ(ai->checkHead->transform.localPosition, Vec3(7, 3, 0));
    }
  }
}

}  // namespace
