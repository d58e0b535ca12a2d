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
    p.canShootFire = c.fireCharge >= LocalPrediction::kFullCharge;
    p.big = c.big;
    p.frozen = c.frozen;
    p.usedX2 = c.x2Used;
    p.usedIce = c.iceUsed;
  }
  r.ballX = s.ball.position.x;
  r.ballY = s.ball.position.y;
  return r;
}

// The room's match and this device's copy, joined by a link `oneWay` steps long each way; the
// room sends its state every second step. `own(step)` is the player's command at each step.
struct Link {
  explicit Link(int oneWay, const sim::MatchConfig& room = OneAgainstOne())
      : oneWay(oneWay), server(room), copy(OneAgainstOne(), 0) {}
  int oneWay;
  sim::MatchSim server;
  LocalPrediction copy;
  std::deque<sim::PlayerCommand> up;   // commands on their way to the room
  std::deque<RoomSnapshot> down;       // states on their way back, one slot a step
  float biggestDrawnStep = 0;

  // `reachesRoom`: false for a command lost on the way; `other`: the other player's command,
  // pressed at the room.
  void Step(const sim::PlayerCommand& own, bool reachesRoom = true, const sim::PlayerCommand& other = {}) {
    const sim::Vec2 before = copy.DrawnFeet();
    copy.Step(own, {});
    up.push_back(reachesRoom ? own : sim::PlayerCommand{});
    if (int(up.size()) > oneWay) {
      sim::PlayerCommand arrived[2] = {up.front(), other};
      up.pop_front();
      server.Step(arrived);
    } else {
      sim::PlayerCommand waiting[2] = {{}, other};
      server.Step(waiting);
    }
    // The room starts a golden goal as soon as it is due.
    if (server.state().goldenGoalPending) server.StartGoldenGoal();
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

// The fire charge is the room's: the copy's clock runs on through the room's golden-goal wait
// (where the room's charge stops), and a fire shot the room never took spends nothing there.
TEST(LocalPrediction, TheFireChargeFollowsTheRoomThroughAGoldenGoalAndALostShot) {
  sim::MatchConfig room = OneAgainstOne();
  room.matchSeconds = 1;
  room.goldenGoal = true;
  Link link(3, room);
  const float full = LocalPrediction::kFullCharge;
  auto roomCharge = [&] { return link.server.state().players[0].fireCharge; };
  auto copyCharge = [&] { return link.copy.state().players[0].fireCharge; };
  int roomReadyAt = -1, copyReadyAt = -1;
  bool sawGoldenGoal = false;
  for (int i = 0; i < 30 * sim::kStepsPerSecond && (roomReadyAt < 0 || copyReadyAt < 0); ++i) {
    link.Step({});
    sawGoldenGoal |= link.server.state().goldenGoalOn;
    if (roomReadyAt < 0 && roomCharge() >= full) roomReadyAt = i;
    if (copyReadyAt < 0 && copyCharge() >= full) copyReadyAt = i;
  }
  ASSERT_TRUE(sawGoldenGoal);
  ASSERT_GE(roomReadyAt, 0);
  // Ready in the copy once the room's state says so, not seconds before.
  EXPECT_GE(copyReadyAt, roomReadyAt);
  EXPECT_LE(copyReadyAt, roomReadyAt + 2 * link.oneWay + 2);

  // A fire shot with the ball at the foot, lost on its way to the room.
  bool fired = false;
  for (int i = 0; i < 100 && !fired; ++i) {
    const sim::CharacterState& me = link.server.state().players[0];
    const float forward = me.side == sim::Side::Left ? 1.0f : -1.0f;
    link.server.PlaceBall({me.position.x + forward * 0.17f, me.position.y + 0.6f}, {0, 0});
    const bool inReach = link.copy.state().players[0].canShoot && copyCharge() >= full;
    sim::PlayerCommand c;
    c.fire = inReach;
    link.Step(c, /*reachesRoom=*/false);
    fired = inReach;
  }
  ASSERT_TRUE(fired);
  EXPECT_LT(copyCharge(), full);  // spent in the copy
  for (int i = 0; i < 30; ++i) link.Step({});
  // The room still has its shot, and so has the copy again.
  EXPECT_GE(roomCharge(), full);
  EXPECT_GE(copyCharge(), full);
}

// The step at which a match's item buttons open (its seed decides the wait before they fill).
int ItemsOpenAt(const sim::MatchConfig& config) {
  sim::MatchSim m(config);
  std::vector<sim::PlayerCommand> none(config.players.size());
  while (!m.state().players[0].itemsReady) m.Step(none);
  return int(m.state().step);
}

// A room whose item buttons open later than the copy's, by more than a round trip.
sim::MatchConfig ItemsOpenLaterInTheRoom(int oneWay) {
  const int copyOpens = ItemsOpenAt(OneAgainstOne());
  sim::MatchConfig room = OneAgainstOne();
  for (room.seed = 2; room.seed < 200; ++room.seed)
    if (ItemsOpenAt(room) > copyOpens + 4 * oneWay + 10) break;
  return room;
}

// The own items are the room's: a press the room turns down (its buttons open later than the
// copy's) shows nothing and gives the button back; one it takes shows as long as the room's does.
TEST(LocalPrediction, TheOwnItemsShowWhatTheRoomDidWithThePress) {
  struct Case {
    const char* name;
    LocalPrediction::Item item;
  } cases[] = {{"double size", LocalPrediction::kX2}, {"ice", LocalPrediction::kIce}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int oneWay = 4;
    Link link(oneWay, ItemsOpenLaterInTheRoom(oneWay));
    const auto& roomMe = [&]() -> const sim::CharacterState& { return link.server.state().players[0]; };
    const auto& copyMe = [&]() -> const sim::CharacterState& { return link.copy.state().players[0]; };
    const auto& roomThem = [&]() -> const sim::CharacterState& { return link.server.state().players[1]; };
    const auto& copyThem = [&]() -> const sim::CharacterState& { return link.copy.state().players[1]; };
    auto effect = [&](const sim::CharacterState& me, const sim::CharacterState& them) {
      return c.item == LocalPrediction::kX2 ? me.big : them.frozen;
    };
    auto press = [&] {
      sim::PlayerCommand p;
      (c.item == LocalPrediction::kX2 ? p.x2 : p.ice) = true;
      return p;
    };
    while (!copyMe().itemsReady) link.Step({});
    ASSERT_FALSE(roomMe().itemsReady);
    EXPECT_TRUE(link.copy.ItemLeft(c.item));

    // Pressed where the room's buttons are still filling: the room turns it down.
    link.Step(press());
    EXPECT_FALSE(link.copy.ItemLeft(c.item));  // the button waits for the room's answer
    const int roundTrip = 2 * oneWay + 2;
    int backAfter = -1;
    for (int i = 1; i < 100; ++i) {
      link.Step({});
      EXPECT_FALSE(effect(copyMe(), copyThem())) << "step " << i;
      EXPECT_FALSE(effect(roomMe(), roomThem()));
      if (backAfter < 0 && link.copy.ItemLeft(c.item)) backAfter = i;
    }
    EXPECT_GE(backAfter, roundTrip);
    EXPECT_LE(backAfter, roundTrip + int(LocalPrediction::kItemHold / sim::kStep) + 2);

    // Pressed again once the room's buttons are open: it shows as soon as the room's state
    // does, and ends when the room's ends.
    while (!roomMe().itemsReady) link.Step({});
    link.Step(press());
    int roomOn = -1, copyOn = -1, roomOff = -1, copyOff = -1;
    for (int i = 0; i < 12 * sim::kStepsPerSecond; ++i) {
      link.Step({});
      const bool inRoom = effect(roomMe(), roomThem()), inCopy = effect(copyMe(), copyThem());
      if (roomOn < 0 && inRoom) roomOn = i;
      if (copyOn < 0 && inCopy) copyOn = i;
      if (roomOn >= 0 && roomOff < 0 && !inRoom) roomOff = i;
      if (copyOn >= 0 && copyOff < 0 && !inCopy) copyOff = i;
      if (i > roomOn + roundTrip) EXPECT_FALSE(link.copy.ItemLeft(c.item));  // used: the button stays gone
    }
    ASSERT_GE(roomOn, 0);
    ASSERT_GE(copyOn, 0);
    EXPECT_GE(copyOn, roomOn);
    EXPECT_LE(copyOn, roomOn + oneWay + 2);
    ASSERT_GE(roomOff, 0);
    ASSERT_GE(copyOff, 0);
    EXPECT_LE(copyOff, roomOff + oneWay + 2);
    EXPECT_EQ(copyMe().scale, roomMe().scale);
  }
}

// The own character frozen by the other player's ice is held in the copy as long as in the room
// (its run does nothing there), and growing breaks the ice in both.
TEST(LocalPrediction, TheOwnCharacterIsFrozenWhileTheRoomHoldsIt) {
  const int oneWay = 3;
  Link link(oneWay);
  while (!link.server.state().players[1].itemsReady) link.Step({});
  sim::PlayerCommand ice;
  ice.ice = true;
  link.Step({}, true, ice);
  for (int i = 0; i < oneWay + 2; ++i) link.Step({});
  ASSERT_TRUE(link.server.state().players[0].frozen);
  EXPECT_TRUE(link.copy.state().players[0].frozen);
  const float x = link.copy.state().players[0].position.x;
  for (int i = 0; i < 20; ++i) link.Step(Running(1));
  EXPECT_NEAR(link.copy.state().players[0].position.x, x, 0.05f);
  sim::PlayerCommand grow;
  grow.x2 = true;
  link.Step(grow);
  for (int i = 0; i < 2 * oneWay + 2; ++i) link.Step({});
  EXPECT_FALSE(link.server.state().players[0].frozen);
  EXPECT_TRUE(link.server.state().players[0].big);
  EXPECT_FALSE(link.copy.state().players[0].frozen);
  EXPECT_TRUE(link.copy.state().players[0].big);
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
