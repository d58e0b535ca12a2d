// The own character run ahead of the room server: it follows its commands at once, agrees with
// the server where the server agrees, and eases into the server's state where it does not.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "online/CommandMessages.h"
#include "online/LocalPrediction.h"

namespace {

sim::MatchConfig OneAgainstOne() {
  sim::MatchConfig c;
  for (sim::Side side : {sim::Side::Left, sim::Side::Right})
    c.players.push_back({.side = side, .head = 12, .kind = sim::PlayerKind::Person, .values = {310, 11, 9.11f, 50}});
  c.matchSeconds = 3600;
  return c;
}

RoomSnapshot FromServer(const sim::MatchState& s) {
  RoomSnapshot r;
  r.playerCount = s.playerCount;
  for (int i = 0; i < s.playerCount; ++i) {
    const sim::CharacterState& c = s.players[size_t(i)];
    RoomSnapshot::Player& p = r.players[size_t(i)];
    p.present = true;
    p.side = int(c.side);
    p.x = c.position.x;
    p.y = c.position.y;
    p.walkingLeft = c.walking && c.run < 0;
    p.walkingRight = c.walking && c.run > 0;
  }
  r.ballX = s.ball.position.x;
  r.ballY = s.ball.position.y;
  return r;
}

// The room's match and this device's copy, joined by a link `oneWay` steps long each way; the
// room sends its state every second step. `own(step)` is the player's command at each step.
struct Link {
  explicit Link(int oneWay) : oneWay(oneWay), server(OneAgainstOne()), copy(OneAgainstOne(), 0) {}
  int oneWay;
  sim::MatchSim server;
  LocalPrediction copy;
  std::deque<sim::PlayerCommand> up;   // commands on their way to the room
  std::deque<RoomSnapshot> down;       // states on their way back, one slot a step
  float biggestDrawnStep = 0;

  void Step(const sim::PlayerCommand& own) {
    const sim::Vec2 before = copy.DrawnFeet();
    copy.Step(own, {});
    up.push_back(own);
    if (int(up.size()) > oneWay) {
      sim::PlayerCommand arrived[2] = {up.front(), {}};
      up.pop_front();
      server.Step(arrived);
    } else {
      server.Step(std::vector<sim::PlayerCommand>(2));
    }
    down.push_back(server.state().step % 2 == 0 ? FromServer(server.state()) : RoomSnapshot{});
    if (int(down.size()) > oneWay) {
      const RoomSnapshot s = down.front();
      down.pop_front();
      if (s.playerCount) copy.Reconcile(s, 2 * oneWay * sim::kStep);
    }
    const sim::Vec2 after = copy.DrawnFeet();
    biggestDrawnStep = std::max(biggestDrawnStep, std::hypot(after.x - before.x, after.y - before.y));
  }
};

sim::PlayerCommand Running(int direction) {
  sim::PlayerCommand c;
  c.run = int8_t(direction);
  return c;
}

TEST(LocalPrediction, TheOwnCharacterMovesAtOnceAndAgreesWithTheServer) {
  Link link(4);  // 80 ms each way
  for (int i = 0; i < 250; ++i) link.Step({});  // the opening
  const float start = link.copy.DrawnFeet().x;
  link.Step(Running(1));
  link.Step(Running(1));
  // Moved on the first steps of the press, long before the room has heard of it.
  EXPECT_GT(link.copy.DrawnFeet().x, start);
  EXPECT_FLOAT_EQ(link.server.state().players[0].position.x, start);
  // A run, a stop, a jump and a run back: the room's states agree with the copy's past.
  for (int i = 0; i < 200; ++i) {
    sim::PlayerCommand c = Running(i < 60 ? 1 : i < 100 ? 0 : -1);
    c.jump = i == 120;
    link.Step(c);
    if (i > 10) EXPECT_LT(link.copy.lastError(), 0.3f) << "step " << i;
  }
  for (int i = 0; i < 20; ++i) link.Step({});
  EXPECT_NEAR(link.copy.DrawnFeet().x, link.server.state().players[0].position.x, 0.1f);
}

TEST(LocalPrediction, AServerThatDisagreesWinsAndTheDrawingEasesIntoIt) {
  struct Case {
    const char* name;
    float moveBy;     // the room puts the own character this far from where the copy has it
    bool drawnAtOnce; // a placement is drawn at once; a difference eases over a few steps
  } cases[] = {{"a small difference", 0.6f, false}, {"a large one", 2.5f, false}, {"a placement", 6.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Link link(3);
    for (int i = 0; i < 250; ++i) link.Step({});
    const sim::Vec2 at = link.server.state().players[0].position;
    link.server.SetCharacterMotion(0, {at.x + c.moveBy, at.y}, {0, 0});
    link.biggestDrawnStep = 0;
    for (int i = 0; i < 60; ++i) link.Step({});
    // In the end the copy and its drawing are where the room has the character.
    EXPECT_NEAR(link.copy.DrawnFeet().x, link.server.state().players[0].position.x, 0.1f);
    EXPECT_NEAR(link.copy.state().players[0].position.x, link.server.state().players[0].position.x, 0.1f);
    if (c.drawnAtOnce)
      EXPECT_GT(link.biggestDrawnStep, 4.0f);
    else
      EXPECT_LT(link.biggestDrawnStep, 0.25f * c.moveBy + 0.05f);
  }
}

TEST(CommandMessages, TheRunIsSentAsItChangesAndEachPressOnce) {
  CommandMessages m;
  using V = std::vector<std::string>;
  sim::PlayerCommand c;
  EXPECT_EQ(m.For(c), V{});
  c.run = -1;
  EXPECT_EQ(m.For(c), V{"start_move_left"});
  EXPECT_EQ(m.For(c), V{});  // held: nothing more
  c.run = 1;
  c.jump = c.kick = true;
  EXPECT_EQ(m.For(c), (V{"stop_move_left", "start_move_right", "jump", "shoot_ball"}));
  c = {};
  c.fire = c.x2 = c.ice = true;
  EXPECT_EQ(m.For(c), (V{"stop_move_right", "shoot_fire", "use_x2", "use_ice"}));
  EXPECT_EQ(m.run(), 0);
}

}  // namespace
