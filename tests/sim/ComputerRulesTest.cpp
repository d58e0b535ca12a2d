// The computer opponent on the simulation: the decisions it takes from a match state (where it
// runs, when it kicks, jumps and uses its items) and what the match makes of its commands (its
// running speed, its shots, jumps and items, the re-tune of its values every third second).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "SimHarness.h"
#include "sim/PitchGeometry.h"

namespace {

using namespace simtest;

constexpr float kG = 9.81f, kStep = 0.02f, kDegToRad = 0.017453292f;

// A person who stands still unless told, against the computer with head `head`.
class Computer : public ::testing::Test {
 protected:
  std::optional<MatchSim> m;
  int person = 0, cpu = 1;
  std::vector<PlayerCommand> cmds{2};

  // The computer on the right half (attacking the left goal) or on the left; a seed for the draws
  // its items come from.
  void Open(int head = 1, bool computerOnRight = true, uint64_t seed = 42) {
    m.emplace(OneAgainstComputer(computerOnRight ? Side::Left : Side::Right, head, seed));
    person = m->state().FirstOf(m->personSide());
    cpu = 1 - person;
  }
  // A seed whose computer owns the items `randomItem` names (0 none, 1 x2, 2 ice, 3 both).
  void OpenOwning(int randomItem, int head = 1, bool computerOnRight = true) {
    for (uint64_t seed = 1; seed < 200; ++seed) {
      Open(head, computerOnRight, seed);
      if (me().computer.randomItem == randomItem) return;
    }
    FAIL() << "no seed gives the computer items " << randomItem;
  }
  const MatchState& s() const { return m->state(); }
  const CharacterState& me() const { return s().players[size_t(cpu)]; }
  const CharacterState& them() const { return s().players[size_t(person)]; }
  // The way the computer attacks: -1 from the right half.
  float Forward() const { return sim::Forward(me().side); }
  void Step(PlayerCommand theirs = {}, PlayerCommand mine = {}) {
    cmds[size_t(person)] = mine;
    cmds[size_t(cpu)] = theirs;
    m->Step(cmds);
  }
  void StepDecided() { Step(OpponentBrain::Decide(s(), cpu, m->config())); }
  void ToKickOff() {
    for (int i = 0; i < 400 && !s().computerMayRun; ++i) Step();
    ASSERT_TRUE(s().computerMayRun);
  }
  template <class F>
  float SecondsUntil(F done, float limit = 10) {
    for (int i = 0; i < int(limit / kStep); ++i) {
      if (done()) return float(i) * kStep;
      Step();
    }
    return -1;
  }

  // x given as for the computer on the right half, mirrored for the left.
  float X(float x) const { return -Forward() * x; }
  // Both characters standing at their x and the ball where it is put, all at rest, for one step.
  void Place(float ax, float px, Vec2 ball) {
    m->PlaceCharacter(cpu, {X(ax), pitch::kCharacterY});
    m->PlaceCharacter(person, {X(px), pitch::kCharacterY});
    m->PlaceBall({X(ball.x), ball.y}, {0, 0});
  }
  // The same still situation as a state of its own, for one decision: nothing in reach unless
  // the case says so.
  MatchState Situation(float ax, float px, Vec2 ball) const {
    MatchState st = s();
    CharacterState& a = st.players[size_t(cpu)];
    CharacterState& p = st.players[size_t(person)];
    a.position = {X(ax), pitch::kCharacterY};
    p.position = {X(px), pitch::kCharacterY};
    a.velocity = p.velocity = {0, 0};
    a.grounded = p.grounded = true;
    a.canShoot = p.canShoot = a.computer.canHead = false;
    st.ball.position = {X(ball.x), ball.y};
    st.ball.velocity = {0, 0};
    return st;
  }
  PlayerCommand Decide(const MatchState& st, bool survival = false) const {
    MatchConfig config = m->config();
    config.firstGoalDecides = survival;
    return OpponentBrain::Decide(st, cpu, config);
  }
};

TEST_F(Computer, RunsAtItsSpeedFactorTimesTheFrameTime) {
  Open(1);
  ToKickOff();
  // A low ball behind it, within its range: it runs back to it at full speed.
  Place(5, 2, {8.5f, -2});
  Step();
  StepDecided();
  EXPECT_NEAR(me().velocity.x, 310.0f / 60, 1e-3f);
}

TEST_F(Computer, RunningDecisionsOnBothSides) {
  struct Case {
    const char* name;
    int head;
    float ax, px;  // as for the computer on the right half, attacking the left goal
    Vec2 ball;
    float range;
    int expected;  // the run axis: +1 forward, -1 back, 0 standing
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
  for (bool onRight : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onRight ? " (right half)" : " (left half)"));
      Open(c.head, onRight);
      ToKickOff();
      MatchState st = Situation(c.ax, c.px, c.ball);
      st.players[size_t(cpu)].computer.rangeOfDefense = c.range;
      const PlayerCommand cmd = Decide(st);
      EXPECT_FALSE(cmd.keepPace);
      EXPECT_EQ(float(cmd.run), float(c.expected) * Forward());
    }
  }
}

TEST_F(Computer, AHighBallInItsReachWaitsForTheFireShot) {
  Open(1, false);
  ToKickOff();
  MatchState st = Situation(5, -5, {3, 0});
  st.players[size_t(cpu)].canShoot = true;
  st.players[size_t(cpu)].computer.timeFireBall = 3;
  PlayerCommand cmd = Decide(st);
  EXPECT_TRUE(cmd.kick);
  EXPECT_TRUE(cmd.keepPace);  // it keeps the speed it has

  // The kick does nothing to a high ball before the fire shot is due...
  ASSERT_LT(me().computer.timeFireBall, OpponentBrain::kFireShotDue);
  // A ball above the height from which the computer kicks it, in the reach of a computer in the
  // air (standing, it reaches no ball that high).
  const Vec2 high{4, -0.9f};
  const float inTheAir = -2.2f;
  auto hold = [&] {
    Place(5, -5, high);
    m->PlaceCharacter(cpu, {X(5), inTheAir});
    Step();
    ASSERT_TRUE(me().canShoot);
    m->PlaceCharacter(cpu, {X(5), inTheAir});
    m->PlaceBall({X(high.x), high.y}, {0, 0});
  };
  hold();
  Step({.kick = true});
  EXPECT_NEAR(s().ball.velocity.x, 0, 1e-4f);
  EXPECT_LE(s().ball.velocity.y, 0);

  // ...and once due it is a fire shot from the air.
  ASSERT_GT(SecondsUntil([&] { return me().computer.timeFireBall >= OpponentBrain::kFireShotDue; }, 20), 0);
  hold();
  Step({.kick = true});
  EXPECT_NEAR(s().ball.velocity.x, 25 * Forward(), 0.25f);
  EXPECT_NEAR(s().ball.velocity.y, 4, 2 * kG * kStep);
  EXPECT_TRUE(s().ball.onFire);
  EXPECT_LT(me().computer.timeFireBall, 0.1f);
}

TEST_F(Computer, ShotsByPositionAndFireCharge) {
  struct Case {
    const char* name;
    float ax, px;         // as for the computer on the right half
    bool humanAboveBall;  // the human in the air, its feet above the ball
    bool fireDue;
    float vx;             // forward; a lob rises by its angle, a flat shot does not
    bool lob, onFire, inReachAfter;
  } cases[] = {
      {"human nearer the goal: lob", 2, -3, false, false, 11, true, false, false},
      {"human farther from the goal: flat", 2, 6, false, false, 15, false, false, true},
      {"human in the air above the ball: flat", 2, -3, true, false, 15, false, false, true},
      {"flat shot with the fire charge: fire shot", 2, 6, false, true, 30, false, true, false},
      {"lob with the fire charge stays a lob", 2, -3, false, true, 11, true, false, false},
  };
  for (bool onRight : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onRight ? " (right half)" : " (left half)"));
      Open(1, onRight);
      ToKickOff();
      if (c.fireDue)
        ASSERT_GT(SecondsUntil([&] { return me().computer.timeFireBall >= 16; }, 20), 0);
      else
        ASSERT_LT(me().computer.timeFireBall, 14);
      const Vec2 ball{c.ax - 0.5f, -2.5f};
      Place(c.ax, c.px, ball);
      if (c.humanAboveBall) m->PlaceCharacter(person, {X(c.px), 1});
      Step();
      ASSERT_TRUE(me().canShoot);
      ASSERT_EQ(them().grounded, !c.humanAboveBall);
      m->PlaceBall({X(ball.x), ball.y}, {0, 0});
      const float angle = me().computer.angle;
      Step({.kick = true});
      const float rise = c.lob ? 11 * std::atan(angle * kDegToRad) : 0;
      EXPECT_NEAR(s().ball.velocity.x, c.vx * Forward(), 0.01f * c.vx);
      EXPECT_NEAR(s().ball.velocity.y, rise, 2 * kG * kStep);
      EXPECT_EQ(s().ball.onFire, c.onFire);
      EXPECT_EQ(me().canShoot, c.inReachAfter);
      if (c.onFire) EXPECT_LT(me().computer.timeFireBall, 0.1f);
    }
  }
}

TEST_F(Computer, AJumpKeepsAThirdOfItsRunAndHead46NeverPausesBetweenJumps) {
  for (int head : {1, 46}) {
    SCOPED_TRACE("head " + std::to_string(head));
    Open(head);
    ToKickOff();
    bool pausedOnce = false;
    for (int i = 0; i < 20; ++i) {
      m->PlaceBall({X(-4), -2.5f}, {0, 0});  // out of its way
      m->PlaceCharacter(cpu, {X(5), pitch::kCharacterY});
      for (int k = 0; k < 5; ++k) Step({.run = int8_t(Forward())});
      ASSERT_TRUE(me().grounded);
      const float run = me().velocity.x;
      Step({.keepPace = true, .jump = true});
      EXPECT_NEAR(me().velocity.x, run / 3, 0.05f);
      EXPECT_NEAR(me().velocity.y, me().computer.adjustedJump + float(head) / 45, 5 * kG * kStep);
      EXPECT_LE(me().computer.timeJump, kStep + 1e-4f);
      const float pause = me().computer.jumpPause;
      EXPECT_TRUE(pause >= 0 && pause <= (46.0f - float(head)) / 80) << pause;
      pausedOnce |= pause > 0;
      ASSERT_GE(SecondsUntil([&] { return me().grounded; }, 3), 0);
    }
    EXPECT_EQ(pausedOnce, head != 46);
  }
}

// ---- Items ----

// The computer's items act only when it owns them; the uses are spent either way. Double size
// lasts 5 s, the ice holds the person 4.75 s.
TEST_F(Computer, ItemsAreSpentOnceWhetherOrNotTheyAct) {
  for (int items = 0; items <= 3; ++items) {
    SCOPED_TRACE("random_item " + std::to_string(items));
    OpenOwning(items);
    ToKickOff();
    Step({.x2 = true, .ice = true});
    const uint32_t used = s().step;
    auto since = [&] { return float(s().step - used + 1) * kStep; };  // counting the step of the use
    EXPECT_TRUE(me().x2Used);
    EXPECT_TRUE(me().iceUsed);
    const bool x2 = items == 1 || items == 3, ice = items == 2 || items == 3;
    EXPECT_EQ(me().big, x2);
    EXPECT_EQ(me().scale, x2 ? 2.0f : 1.25f);
    EXPECT_EQ(them().frozen, ice);
    if (ice) {
      ASSERT_GE(SecondsUntil([&] { return !them().frozen; }), 0);
      EXPECT_NEAR(since(), 4.75f, 0.03f);
    }
    if (x2) {
      ASSERT_GE(SecondsUntil([&] { return !me().big; }), 0);
      EXPECT_NEAR(since(), 5, 0.03f);
      EXPECT_EQ(me().scale, 1.25f);
    }
    // Once per match.
    Step({.x2 = true, .ice = true});
    EXPECT_FALSE(me().big);
    EXPECT_FALSE(them().frozen);
  }
}

TEST_F(Computer, ItemWindowsBySurvivalAndOtherModes) {
  struct Case {
    bool survival;
    int time;
    bool x2, ice;
  } cases[] = {
      // Remaining seconds; the ice window ends at its time (25 here) + 30 = 55.
      {false, 5, false, true},
      {false, 6, true, true},
      {false, 39, true, true},
      {false, 40, false, true},
      {false, 55, false, true},
      {false, 56, false, false},
      // Elapsed seconds in survival, from an x2 time of 10 and an ice time of 25.
      {true, 9, false, false},
      {true, 10, true, false},
      {true, 24, true, false},
      {true, 25, true, true},
  };
  Open(1);
  ToKickOff();
  for (const Case& c : cases) {
    SCOPED_TRACE((c.survival ? "survival, time " : "time ") + std::to_string(c.time));
    MatchState st = Situation(1.5f, -0.5f, {0.5f, -2.5f});
    st.clock = c.time;
    st.players[size_t(cpu)].computer.x2Time = 10;
    st.players[size_t(cpu)].computer.iceTime = 25;
    st.players[size_t(cpu)].canShoot = st.players[size_t(person)].canShoot = true;
    const PlayerCommand cmd = Decide(st, c.survival);
    EXPECT_EQ(cmd.x2, c.x2);
    EXPECT_EQ(cmd.ice, c.ice);
  }
}

// A person frozen by the computer's ice who grows breaks the ice at once, and stays free.
TEST_F(Computer, APersonWhoGrowsBreaksTheIceAtOnce) {
  OpenOwning(2);
  ToKickOff();
  ASSERT_GE(SecondsUntil([&] { return them().itemsReady; }, 8), 0);
  Step({.ice = true});
  ASSERT_TRUE(them().frozen);
  Step({}, {.x2 = true});
  EXPECT_TRUE(them().big);
  EXPECT_FALSE(them().frozen);
  bool thawed = false;
  for (const MatchEvent& e : s().events) thawed |= e.type == EventType::Thawed && e.player == person;
  EXPECT_TRUE(thawed);
  for (int i = 0; i < 5 * 50; ++i) {
    Step();
    ASSERT_FALSE(them().frozen);
  }
}

// ---- Re-tune ----

// Every second the clock may re-tune the computer: when it is due, its lob angle, range of
// defence and heading zone are drawn from the band of the clock, its head and the player's
// level; otherwise they stay as they were.
TEST_F(Computer, RetuneDrawsFromItsBand) {
  using Band = OpponentBrain::RetuneBand;
  struct Case {
    const char* name;
    bool survival;
    int clock;  // remaining seconds; elapsed seconds in survival
    int head, level, matchLength;
    std::optional<Band> band;
  } cases[] = {
      {"T = 81: opening", false, 81, 46, 5, 90, Band{10, 15, 7, 12, -0.3f, 0.6f}},
      {"T = 87, head 5: opening", false, 87, 5, 1, 90, Band{10, 15, 7, 12, -0.3f, 0.6f}},
      {"head 46", false, 78, 46, 1, 90, Band{45, 60, 12, 16, 0.2f, 0.7f}},
      {"head 40", false, 30, 40, 1, 90, Band{45, 60, 12, 16, 0.2f, 0.7f}},
      {"head 39", false, 30, 39, 1, 90, Band{35, 65, 9, 14, 0.15f, 0.86f}},
      {"head 30", false, 30, 30, 1, 90, Band{35, 65, 9, 14, 0.15f, 0.86f}},
      {"head 29", false, 30, 29, 1, 90, Band{30, 65, 9, 14, 0, 0.86f}},
      {"head 20", false, 3, 20, 1, 90, Band{30, 65, 9, 14, 0, 0.86f}},
      {"head 19, level 2", false, 30, 19, 2, 90, Band{30, 45, 8, 13, -0.2f, 0.7f}},
      {"head 10, level 3", false, 30, 10, 3, 90, Band{30, 70, 8, 13, -0.2f, 0.7f}},
      {"head 15, survival, level 1", true, 10, 15, 1, 90, Band{30, 70, 8, 13, -0.2f, 0.7f}},
      {"head 9, level 2", false, 0, 9, 2, 90, Band{25, 35, 7, 12, -0.3f, 0.6f}},
      {"head 1, level 3", false, 30, 1, 3, 90, Band{30, 75, 7, 12, -0.3f, 0.6f}},
      {"survival, time 9: opening", true, 9, 30, 1, 90, Band{10, 15, 7, 12, -0.3f, 0.6f}},
      {"head 0: never", false, 30, 0, 3, 90, std::nullopt},
      {"T = 31: not a multiple of 3", false, 31, 20, 3, 90, std::nullopt},
      {"T = 80: not a multiple of 3", false, 80, 20, 3, 90, std::nullopt},
      {"survival, match length 91: never", true, 20, 20, 3, 91, std::nullopt},
      {"survival, match length 91, opening: never", true, 2, 20, 3, 91, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool due = OpponentBrain::RetuneDue(c.survival, c.survival ? c.matchLength : c.clock, c.matchLength);
    auto band = due ? OpponentBrain::RetuneBandFor(c.survival, c.clock, c.head, c.level) : std::nullopt;
    EXPECT_TRUE(band == c.band);
  }

  // The match draws from the band of each second it is due, and leaves the values alone otherwise.
  struct Match {
    bool survival;
    int head, level;
  } matches[] = {{false, 46, 5}, {false, 30, 1}, {false, 19, 2}, {false, 1, 3}, {true, 15, 1}};
  std::set<int> openingAngles;
  for (const Match& g : matches) {
    for (uint64_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("head " + std::to_string(g.head) + ", seed " + std::to_string(seed));
      MatchConfig config = OneAgainstComputer(Side::Left, g.head, seed);
      config.levelUser = g.level;
      if (g.survival) config.firstGoalDecides = true;
      m.emplace(config);
      cpu = 1;
      person = 0;
      int retunes = 0;
      for (int i = 0; i < 50 * 100 && !s().ended; ++i) {
        const int clock = s().clock;
        const ComputerState before = me().computer;
        StepDecided();
        if (s().clock == clock) continue;
        const ComputerState& k = me().computer;
        const bool due = OpponentBrain::RetuneDue(g.survival, s().clock, config.matchSeconds);
        auto drawn = due ? OpponentBrain::RetuneBandFor(g.survival, s().clock, g.head, g.level) : std::nullopt;
        if (!drawn) {
          ASSERT_EQ(k.angle, before.angle);
          ASSERT_EQ(k.rangeOfDefense, before.rangeOfDefense);
          ASSERT_EQ(k.headingZoneX, before.headingZoneX);
          continue;
        }
        ++retunes;
        const Band& b = *drawn;
        const float h = -k.headingZoneX;
        ASSERT_EQ(k.angle, std::floor(k.angle));
        ASSERT_TRUE(k.angle >= float(b.angleFrom) && k.angle < float(b.angleTo)) << k.angle;
        ASSERT_TRUE(k.rangeOfDefense >= b.rangeFrom && k.rangeOfDefense <= b.rangeTo) << k.rangeOfDefense;
        ASSERT_TRUE(h >= b.hFrom && h <= b.hTo) << h;
        if (b == Band{10, 15, 7, 12, -0.3f, 0.6f}) openingAngles.insert(int(k.angle));
      }
      EXPECT_GT(retunes, 3);
    }
  }
  // The opening band's angles come out from its first to its last whole degree.
  ASSERT_FALSE(openingAngles.empty());
  EXPECT_EQ(*openingAngles.begin(), 10);
  EXPECT_EQ(*openingAngles.rbegin(), 14);
}

}  // namespace
