// Rooms in play on a real room server: from the set-up to the end of the match, driven only by
// the players' messages.
#include "RoomTestSupport.h"

using net::NetClient;

class MatchPlayTest : public RoomTest {
 protected:
  using RoomTest::RoomTest;
  MatchPlayTest() = default;
  // The opening of a match (the countdown before the kick-off) and a short match with it.
  static constexpr int kOpening = 12000;
  // Takes a full room through set-up and loading; every player fields head 1 + its seat.
  void PlayTwoAgainstTwo();
  void Play(std::vector<NetClient*> players, std::vector<uint32_t> refs) {
    players[0]->Send(refs[0], "host_start_setup_game");
    ASSERT_TRUE(Until([&] { return View(*players.back(), refs.back()).Number("gameState") == 1.0f; }));
    for (size_t i = 0; i < players.size(); ++i) {
      players[i]->Send(refs[i], "set_head", int32_t(1 + i));
      players[i]->Send(refs[i], "set_velocity", 999.0f);
      players[i]->Send(refs[i], "set_shoot", 11.0f);
      players[i]->Send(refs[i], "set_jumpForce", 9.1f);
      players[i]->Send(refs[i], "set_angle_shot", 50.0f);
    }
    players[0]->Send(refs[0], "set_stadium", int32_t(1));
    players[0]->Send(refs[0], "set_ball", int32_t(1));
    players[0]->Send(refs[0], "host_start_game");
    ASSERT_TRUE(Until([&] { return View(*players.back(), refs.back()).Number("gameState") == 2.0f; }));
    for (size_t i = 0; i < players.size(); ++i) {
      players[i]->Send(refs[i], "loading_ready");
      players[i]->Send(refs[i], "set_ad_count", int32_t(3));
      players[i]->Send(refs[i], "set_heli_count", int32_t(2));
    }
  }
};

TEST_F(MatchPlayTest, AOneAgainstOneMatchIsPlayedFromTheCommandsToTheEnd) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  const uint32_t rb = JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  Play({&a, &b}, {ra, rb});
  ASSERT_TRUE(Until([&] { return View(a, ra).Number("seconds_left") < 2.0f; }, kOpening)) << "the clock runs";
  a.Send(ra, "start_move_right");
  b.Send(rb, "start_move_left");
  ASSERT_TRUE(Until([&] { return View(a, ra).Boolean("leftPlayer.isWalkingRight"); }));
  EXPECT_TRUE(Until([&] { return View(b, rb).Boolean("rightPlayer.isWalkingLeft"); }));
  a.Send(ra, "stop_move_right");
  a.Send(ra, "jump");
  a.Send(ra, "shoot_ball");
  ASSERT_TRUE(Until([&] { return View(a, ra).Number("seconds_left") <= 0.0f; }, kOpening));
  ASSERT_TRUE(Until([&] { return View(b, rb).Number("seconds_left") <= 0.0f; }, 2000));
  EXPECT_FALSE(View(a, ra).Boolean("leftPlayer.isWalkingRight"));
  // Both players see the score and clock of the server's own match.
  OrderedJson decided;
  ASSERT_TRUE(Until([&] {
    const OrderedJson stats = Stats(a);
    for (const auto& r : stats["results"])
      if (r["room"] == View(a, ra).roomId) decided = r;
    return !decided.is_null();
  }));
  Pump(200);  // the last update after the final whistle
  for (NetClient* c : {&a, &b}) {
    const uint32_t ref = c == &a ? ra : rb;
    EXPECT_EQ(View(*c, ref).Number("goals_left"), decided["goals_left"].get<float>());
    EXPECT_EQ(View(*c, ref).Number("goals_right"), decided["goals_right"].get<float>());
    EXPECT_EQ(View(*c, ref).Number("seconds_left"), decided["seconds_left"].get<float>());
  }
  EXPECT_FALSE(View(a, ra).Boolean("waitingForGoldenGoal")) << "no golden goal outside tournaments";
  // Commands after the end change nothing and are refused.
  const int before = Stats(a)["refused_messages"].get<int>();
  a.Send(ra, "start_move_left");
  Pump(100);
  EXPECT_EQ(Stats(a)["refused_messages"].get<int>(), before + 1);
  EXPECT_FALSE(View(a, ra).Boolean("leftPlayer.isWalkingLeft"));
}

// Four players meet in a 2v2 room, are seated in order, play, and each one's command moves its own
// player for all of them.
void MatchPlayTest::PlayTwoAgainstTwo() {
  NetClient &a = Connect(), &b = Connect(), &c = Connect(), &d = Connect();
  std::vector<NetClient*> players = {&a, &b, &c, &d};
  std::vector<uint32_t> refs;
  const char* names[] = {"ann", "bob", "cid", "dan"};
  for (int i = 0; i < 4; ++i) refs.push_back(JoinOrCreate(*players[size_t(i)], "2v2_20", Options2v2(names[i], 20)));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(View(*players[size_t(i)], refs[size_t(i)]).roomId, View(a, refs[0]).roomId);
  ASSERT_TRUE(Until([&] { return View(d, refs[3]).Boolean("ready_to_start"); }));
  const NetClient::RoomView& v = View(d, refs[3]);
  const char* records[] = {"leftPlayer", "rightPlayer", "leftPlayer1", "rightPlayer1"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(records[i]);
    const std::string r = records[i];
    EXPECT_EQ(v.Text(r + ".playerName"), names[i]);
    EXPECT_EQ(v.Number(r + ".playerID"), float(i));
    EXPECT_EQ(v.Number(r + ".side"), float(i % 2));
    EXPECT_EQ(v.Boolean(r + ".isHost"), i == 0);
  }
  Play(players, refs);
  ASSERT_TRUE(Until([&] {
    return View(b, refs[1]).Boolean("rightPlayer1.hasLoaded") && View(b, refs[1]).Number("seconds_left") < 2.0f;
  }, kOpening));
  d.Send(refs[3], "start_move_left");
  ASSERT_TRUE(Until([&] { return View(a, refs[0]).Boolean("rightPlayer1.isWalkingLeft"); }));
  EXPECT_FALSE(View(a, refs[0]).Boolean("rightPlayer.isWalkingLeft")) << "each command moves its own player";
  ASSERT_TRUE(Until([&] { return View(c, refs[2]).Number("seconds_left") <= 0.0f; }, kOpening));
}

TEST_F(MatchPlayTest, TwoAgainstTwoSeatsFourPlayersInOrder) { PlayTwoAgainstTwo(); }

// With several threads each has its own network host on the same port, and a room's players may
// be on different hosts: every one of them still hears the room.
class ShardedMatchPlayTest : public MatchPlayTest {
 protected:
  ShardedMatchPlayTest() : MatchPlayTest({"--match-seconds", "2", "--threads", "4"}) {}
};

TEST_F(ShardedMatchPlayTest, PlayersOnDifferentHostsShareTheirRoom) {
  NetClient& probe = Connect();
  EXPECT_EQ(Stats(probe)["hosts"].get<int>(), 4);
  PlayTwoAgainstTwo();
}

// Acknowledgements held back for the next state (--hold-acks on) still acknowledge every command:
// four players' commands all act, in their order, and a player who leaves is heard.
class HeldAcksMatchPlayTest : public MatchPlayTest {
 protected:
  HeldAcksMatchPlayTest() : MatchPlayTest({"--match-seconds", "2", "--hold-acks", "on"}) {}
};

TEST_F(HeldAcksMatchPlayTest, EveryCommandStillActs) {
  PlayTwoAgainstTwo();
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  const uint32_t rb = JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  Play({&a, &b}, {ra, rb});
  ASSERT_TRUE(Until([&] { return View(a, ra).Number("seconds_left") < 2.0f; }, kOpening));
  // A burst of reliable commands from both, each in a datagram of its own.
  for (int i = 0; i < 20; ++i) {
    a.Send(ra, i % 2 ? "stop_move_right" : "start_move_right");
    b.Send(rb, i % 2 ? "stop_move_left" : "start_move_left");
    Pump(3);
  }
  a.Send(ra, "start_move_right");
  // The last of b's commands was a stop, of a's a start.
  EXPECT_TRUE(Until([&] {
    return View(a, ra).Boolean("leftPlayer.isWalkingRight") && !View(a, ra).Boolean("rightPlayer.isWalkingLeft");
  }));
  b.Leave(rb);
  EXPECT_TRUE(Message(a, ra, "player_left").has_value());
}

TEST_F(MatchPlayTest, ATeamThatLeavesInPlaySurrenders) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  const uint32_t rb = JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  Play({&a, &b}, {ra, rb});
  ASSERT_TRUE(Until([&] { return View(a, ra).Number("seconds_left") < 2.0f; }, kOpening));
  b.Leave(rb);
  EXPECT_TRUE(Message(a, ra, "player_left").has_value());
  EXPECT_TRUE(Until([&] { return View(a, ra).Boolean("surrender_right"); }));
  EXPECT_FALSE(View(a, ra).Boolean("surrender_left"));
  EXPECT_TRUE(Until([&] { return View(a, ra).Number("goals_left") == 3.0f; })) << "a surrender counts 3-0";
}

class LongMatchTest : public MatchPlayTest {
 protected:
  LongMatchTest() : MatchPlayTest({"--match-seconds", "12"}) {}
};

TEST_F(LongMatchTest, StateUpdatesStayWithinTheBandwidthOfAPhone) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  const uint32_t rb = JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  Play({&a, &b}, {ra, rb});
  ASSERT_TRUE(Until([&] { return View(a, ra).Number("seconds_left") < 12.0f; }, kOpening));
  a.Send(ra, "start_move_right");
  const uint64_t before = a.bytesReceived();
  const int updates = View(a, ra).stateUpdates;
  Pump(2000);
  EXPECT_GE(View(a, ra).stateUpdates - updates, 40) << "about 25 updates a second";
  EXPECT_LE(a.bytesReceived() - before, 2u * 2048u) << "at most 2 KB a second";

  // The items, once their buttons have filled: x2 makes the player big, ice freezes the other.
  ASSERT_TRUE(Until([&] {
    b.Send(rb, "use_x2");
    Pump(200);
    return View(a, ra).Boolean("rightPlayer.hasUsedX2");
  }, kOpening));
  EXPECT_TRUE(Until([&] { return View(a, ra).Boolean("rightPlayer.isBig"); }));
  a.Send(ra, "use_ice");
  EXPECT_TRUE(Until([&] { return View(b, rb).Boolean("leftPlayer.hasUsedIce"); }));
  EXPECT_TRUE(Until([&] { return View(a, ra).Boolean("rightPlayer.isFrozen"); }));
  EXPECT_FALSE(View(a, ra).Boolean("rightPlayer.isBig")) << "the ice shrinks a big player first";
}
