// Matchmaking on a real room server: rooms by name and stake, private rooms, join by id, seats,
// host and phases, the ready texts, and a player who stops answering.
#include "RoomTestSupport.h"

using net::NetClient;

// Tests reach the server through real connections, so a client's view changes only as messages
// arrive: expected changes are awaited with Until. A join that fails gives ref 0.
class MatchmakingTest : public RoomTest {};

TEST_F(MatchmakingTest, PlayersMeetByNameAndStakeOnly) {
  NetClient &a = Connect(), &b = Connect(), &c = Connect(), &d = Connect(), &e = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_100", Options1v1("ann", 100));
  const uint32_t rc = JoinOrCreate(c, "1v1_200", Options1v1("cid", 200));
  const uint32_t rd = JoinOrCreate(d, "tablet_1v1_100", Options1v1("dan", 100));
  // Bob joins after cid and dan, when three rooms each have one player waiting, so landing in
  // ann's shows that the whole name decides and not just a free seat.
  const uint32_t rb = JoinOrCreate(b, "1v1_100", Options1v1("bob", 100));
  ASSERT_NE(ra, 0u);
  ASSERT_NE(rb, 0u);
  EXPECT_EQ(View(a, ra).roomId, View(b, rb).roomId) << "same name and stake: one room";
  EXPECT_NE(View(c, rc).roomId, View(a, ra).roomId) << "another stake: another room";
  EXPECT_NE(View(d, rd).roomId, View(a, ra).roomId) << "large screens play among themselves";
  // The room is full now: the next player of that stake opens a new one.
  const uint32_t re = JoinOrCreate(e, "1v1_100", Options1v1("eve", 100));
  EXPECT_NE(View(e, re).roomId, View(a, ra).roomId);

  ASSERT_TRUE(Until([&] { return View(b, rb).Boolean("ready_to_start"); }));
  const NetClient::RoomView& v = View(b, rb);
  // Seats follow the order of joining: ann came first and is host on the left, bob second with
  // playerID 1 on side 1.
  EXPECT_TRUE(v.Boolean("leftPlayer.isHost"));
  EXPECT_FALSE(v.Boolean("rightPlayer.isHost"));
  EXPECT_EQ(v.Text("leftPlayer.playerName"), "ann");
  EXPECT_EQ(v.Text("rightPlayer.playerName"), "bob");
  EXPECT_EQ(v.Number("rightPlayer.playerID"), 1.0f);
  EXPECT_EQ(v.Number("rightPlayer.side"), 1.0f);
  EXPECT_EQ(v.Number("amount_coins"), 100.0f);
  EXPECT_FALSE(v.Boolean("isTablet"));
  EXPECT_TRUE(Until([&] { return View(d, rd).Boolean("isTablet"); }));

  // assign_player brings a client its own record, while player_joined brings that of the other
  // player.
  const auto own = net::ParsePlayerRecord(Text(Message(b, rb, "assign_player")));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->playerName, "bob");
  EXPECT_EQ(own->playerID, 1.0f);
  const auto joined = net::ParsePlayerRecord(Text(Message(a, ra, "player_joined")));
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->playerName, "bob");
  EXPECT_TRUE(net::ParsePlayerRecord(Text(Message(b, rb, "player_joined")))) << "the joiner hears of the host";
}

TEST_F(MatchmakingTest, PrivateRoomsAreReachedOnlyByTheirId) {
  NetClient &a = Connect(), &b = Connect(), &c = Connect();
  const uint32_t ra = Answer(a, a.Create("1v1_50", Options1v1("ann", 50, true))).ref;
  ASSERT_NE(ra, 0u);
  const std::string id = View(a, ra).roomId;
  EXPECT_GE(id.size(), 12u) << "an id that cannot be guessed";
  // Bob asks for the very name and stake of ann's room, which still has a free seat, so only its
  // being private keeps him out.
  const uint32_t rb = JoinOrCreate(b, "1v1_50", Options1v1("bob", 50));
  EXPECT_NE(View(b, rb).roomId, id) << "public matchmaking never lands in a private room";

  OrderedJson name;
  name["name"] = "ann";  // the same name as the host's
  // The options hold just a name: the id alone picks the room, with no room name or stake to
  // match.
  const auto joined = Answer(c, c.JoinById(id, name));
  ASSERT_NE(joined.ref, 0u);
  EXPECT_EQ(View(c, joined.ref).roomId, id);
  ASSERT_TRUE(Until([&] { return View(c, joined.ref).Text("rightPlayer.playerName") == "ann 2"; }))
      << "names are unique within a room";

  const auto missing = Answer(c, c.JoinById("nosuchroomid", name));
  EXPECT_EQ(missing.ref, 0u);
  EXPECT_EQ(missing.code, 4002);
}

TEST_F(MatchmakingTest, JoinsThatDoNotFitAreRefused) {
  NetClient& a = Connect();
  // Each pair is refused for its own reason, among them an unknown mode, a name without a stake, a
  // stake written with leading zeros (007 although the option says 7), and a number where the
  // player's name should be text.
  struct Case {
    const char* room;
    OrderedJson options;
  } cases[] = {
      {"3v3_100", Options1v1("ann", 100)},
      {"1v1_", Options1v1("ann", 0)},
      {"1v1_100", Options1v1("ann", 200)},   // the stake differs from the name
      {"1v1_100", Options2v2("ann", 100)},   // a two-against-two option in a one-against-one room
      {"1v1_007", Options1v1("ann", 7)},
      {"1v1_100", OrderedJson{{"name", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " " + c.options.dump());
    EXPECT_EQ(JoinOrCreate(a, c.room, c.options), 0u);
  }
  // A refused join must not leave an empty room behind.
  EXPECT_EQ(Stats(a)["rooms"], 0);
}

TEST_F(MatchmakingTest, NamesAreCutToSixteenPrintableCharacters) {
  NetClient& a = Connect();
  // The literal is split because \x01A would be read as one hex escape. The control character and
  // the tab are dropped before the cut: Alexandra gives 9 characters and Constan the other 7,
  // making 16.
  const uint32_t r = JoinOrCreate(a, "1v1_0", Options1v1("\x01" "Alexandra\tConstantinopolous", 0));
  ASSERT_TRUE(Until([&] { return !View(a, r).Text("leftPlayer.playerName").empty(); }));
  EXPECT_EQ(View(a, r).Text("leftPlayer.playerName"), "AlexandraConstan");
}

TEST_F(MatchmakingTest, OnlyTheHostMovesThePhasesAndOnlyInTheirOrder) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_10", Options1v1("ann", 10));
  a.Send(ra, "host_start_setup_game");  // alone: not ready yet
  const uint32_t rb = JoinOrCreate(b, "1v1_10", Options1v1("bob", 10));
  ASSERT_TRUE(Until([&] { return View(a, ra).Boolean("ready_to_start"); }));
  EXPECT_EQ(View(a, ra).Number("gameState"), 0.0f);

  b.Send(rb, "host_start_setup_game");  // not the host
  b.Send(rb, "set_head", int32_t(3));   // out of its phase
  // A refused message brings no change to wait for, so the test allows a fixed time and then
  // checks that the state is still the old one.
  Pump(150);
  EXPECT_EQ(View(a, ra).Number("gameState"), 0.0f);

  a.Send(ra, "host_start_setup_game");
  ASSERT_TRUE(Until([&] { return View(b, rb).Number("gameState") == 1.0f; }));
  a.Send(ra, "set_stadium", int32_t(99));  // outside the list
  a.Send(ra, "set_ball", int32_t(-1));
  b.Send(rb, "set_stadium", int32_t(2));   // not the host
  b.Send(rb, "set_head", int32_t(47));     // outside the catalogue
  b.Send(rb, "set_head", int32_t(0));
  b.Send(rb, "host_start_game");           // not the host
  Pump(150);
  EXPECT_EQ(View(a, ra).Number("stadium_id"), 0.0f);
  EXPECT_EQ(View(a, ra).Number("ball_id"), 0.0f);
  EXPECT_EQ(View(a, ra).Number("rightPlayer.selected_head"), 0.0f);
  EXPECT_EQ(View(a, ra).Number("gameState"), 1.0f);

  // 46 is accepted here while 47 and 0 were refused above, so both ends of the range of heads are
  // covered.
  b.Send(rb, "set_head", int32_t(46));
  a.Send(ra, "set_head", int32_t(5));
  a.Send(ra, "set_stadium", int32_t(2));
  a.Send(ra, "set_ball", int32_t(1));
  a.Send(ra, "host_start_game");
  ASSERT_TRUE(Until([&] { return View(b, rb).Number("gameState") == 2.0f; }));
  const NetClient::RoomView& v = View(b, rb);
  EXPECT_EQ(v.Number("rightPlayer.selected_head"), 46.0f);
  EXPECT_EQ(v.Number("leftPlayer.selected_head"), 5.0f);
  EXPECT_EQ(v.Number("stadium_id"), 2.0f);
  EXPECT_EQ(v.Number("ball_id"), 1.0f);

  a.Send(ra, "host_start_setup_game");  // no way back
  a.Send(ra, "loading_ready");
  // loading_ready is sent after the refused request, so its effect is awaited before checking that
  // the phase has stayed at 2.
  ASSERT_TRUE(Until([&] { return View(b, rb).Boolean("leftPlayer.hasLoaded"); }));
  EXPECT_FALSE(View(b, rb).Boolean("rightPlayer.hasLoaded"));
  EXPECT_EQ(View(b, rb).Number("gameState"), 2.0f);
  // The ten are one request sent while alone, two before the set-up, six during it and the late
  // attempt to go back.
  EXPECT_GE(Stats(a)["refused_messages"].get<int>(), 10);
}

TEST_F(MatchmakingTest, ReadyTextsAreRelayedWithTheSendersIndex) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  const uint32_t rb = JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  b.Send(rb, "send_message", int32_t(4));
  b.Send(rb, "send_emoji", int32_t(2));
  b.Send(rb, "send_emoji", std::string("2"));  // the index is a whole number
  const auto text = net::ParseReadyTextMessage(Text(Message(a, ra, "message_broadcast")));
  ASSERT_TRUE(text);
  // The sender is the seat index as text: bob joined second, so he is 1.
  EXPECT_EQ(text->sender, "1");
  EXPECT_EQ(text->messageID, "4");
  const auto emoji = net::ParseReadyTextMessage(Text(Message(b, rb, "emoji_broadcast")));
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->messageID, "2");
  Pump(100);
  // Each Take removes one message, so both succeed only if two emojis were relayed; the one sent
  // with a text index must not be the second.
  EXPECT_FALSE(View(a, ra).Take("emoji_broadcast").has_value() && View(a, ra).Take("emoji_broadcast").has_value());
}

TEST_F(MatchmakingTest, ChatIsRateLimited) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  for (int i = 0; i < 40; ++i) a.Send(ra, "send_message", int32_t(1));
  Pump(300);
  // Ann counts the broadcasts of her own messages, as the sender hears them too. Of 40 sent in one
  // burst between 1 and 8 may come through, and the server's counter must show that some were held
  // back.
  int relayed = 0;
  while (View(a, ra).Take("message_broadcast")) ++relayed;
  EXPECT_GE(relayed, 1);
  EXPECT_LE(relayed, 8);
  EXPECT_GT(Stats(a)["rate_limited"].get<int>(), 0);
}

TEST_F(MatchmakingTest, APlayerWhoStopsAnsweringHasLeft) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  ASSERT_TRUE(Until([&] { return View(a, ra).Boolean("ready_to_start"); }));
  b.Vanish();
  // Vanish sends no leave, so the wait has to be long enough for the server to give up on the
  // silent client.
  const auto left = Message(a, ra, "player_left", 8000);
  ASSERT_TRUE(left.has_value()) << "the server notices the silence";
  // With a seat empty again the room must stop being ready, or the host could start without an
  // opponent.
  EXPECT_TRUE(Until([&] { return !View(a, ra).Boolean("ready_to_start"); }));
}

TEST_F(MatchmakingTest, AConsentedLeaveIsHeardAtOnce) {
  NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "2v2_0", Options2v2("ann", 0));
  const uint32_t rb = JoinOrCreate(b, "2v2_0", Options2v2("bob", 0));
  b.Leave(rb);
  // One second is far less than the wait for a vanished player, so the news must come from the
  // leave itself. The 2v2 room is only half full, which shows that leaving is announced before a
  // room is ready too.
  EXPECT_TRUE(Message(a, ra, "player_left", 1000).has_value());
}
