// The room protocol's encoder and decoder: what goes out comes back the same, patches carry only
// what changed, and a malformed packet is refused as a whole.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "net/Payloads.h"
#include "net/Protocol.h"
#include "net/Schema.h"

using namespace net;

// The index is a field's position in the declared record and is the byte that names it on the
// wire, so inserting or reordering fields shifts the later indices and breaks the peer. The
// hand-written byte rows in MalformedRecordsAreRefused depend on the same numbers.
TEST(RoomSchemaTest, WireIndicesAndTypesAreTheDeclaredOnes) {
  const Schema& room = OneVSOneRoomStateSchema();
  // Asserted, not expected, because the loop below indexes into fields. With 45 fields the last
  // valid index is 44, which FootSensorHeight pins.
  ASSERT_EQ(room.fields.size(), 45u);
  struct Case {
    const char* field;
    int index;
    const char* type;
  } cases[] = {{"leftPlayer", 0, "ref"},     {"ball", 4, "ref"},
               {"gameState", 7, "number"},   {"ready_to_start", 8, "boolean"},
               {"seconds_left", 9, "number"}, {"tournmentMatchNumber", 17, "number"},
               {"LeftPostX", 18, "number"},  {"RoofHeight", 39, "number"},
               {"isTablet", 40, "boolean"},  {"FootSensorHeight", 44, "number"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(room.FieldIndex(c.field), c.index);
    EXPECT_STREQ(WireTypeName(room.fields[size_t(c.index)].type), c.type);
  }
  const Schema& player = NetworkPlayerSchema();
  // First and last of the player fields used in the byte rows further down: 0 is the boolean
  // isHost, 15 the text playerName.
  EXPECT_EQ(player.FieldIndex("isHost"), 0);
  EXPECT_EQ(player.FieldIndex("playerName"), 15);
  EXPECT_EQ(NetworkBallSchema().FieldIndex("isOnFire"), 3);
  EXPECT_EQ(TournmentRoomStateSchema().FieldIndex("fee"), 17);
  EXPECT_EQ(TournmentRoomStateSchema().FieldIndex("match3Winner"), 12);
  // The server's fixed leaf positions agree with the declarations.
  EXPECT_EQ(room.fields[size_t(room.FieldIndex("stadium_id"))].leaf, leaf::RoomLeaf(leaf::stadium_id));
  EXPECT_EQ(room.fields[size_t(room.FieldIndex("isTablet"))].leaf, leaf::RoomLeaf(leaf::isTablet));
  // For a nested record, the leaf is the position of its first value in the flat state: the field
  // at index 2 starts where player 2's values start, and the ball's field starts at the ball's
  // first value.
  EXPECT_EQ(room.fields[2].leaf, leaf::PlayerLeaf(2, 0));
  EXPECT_EQ(room.fields[4].leaf, leaf::BallLeaf(0));
}

// Plays both ends of a connection: the server side encodes a FlatState, the client side decodes
// into a separate StateRecord of changes and only then merges it into the state it keeps.
TEST(RoomStateCodingTest, AFullStateThenPatchesRebuildTheServersState) {
  FlatState s(OneVSOneRoomStateSchema());
  s[leaf::PlayerLeaf(1, leaf::playerName)].text = "ann";
  s[leaf::PlayerLeaf(1, leaf::isHost)].boolean = true;
  s[leaf::RoomLeaf(leaf::seconds_left)].number = 61.5f;
  Writer full;
  // A null previous state means there is nothing to compare with, so the whole state is written.
  EncodeRecord(full, s, nullptr);
  StateRecord client = NewRecord(OneVSOneRoomStateSchema());
  {
    Reader in(full.bytes());
    StateRecord changes;
    ASSERT_TRUE(DecodeRecord(in, OneVSOneRoomStateSchema(), changes));
    ASSERT_TRUE(in.Done());
    ApplyChanges(client, changes);
  }
  EXPECT_EQ(TextAt(client, OneVSOneRoomStateSchema(), "rightPlayer.playerName"), "ann");
  EXPECT_TRUE(BooleanAt(client, OneVSOneRoomStateSchema(), "rightPlayer.isHost"));

  FlatState next = s;
  next[leaf::BallLeaf(leaf::ballX)].number = 2.5f;
  next[leaf::RoomLeaf(leaf::goals_left)].number = 1;
  Writer patch;
  // With a previous state, only differences are written, and the result says whether there were
  // any. Here that makes 16 bytes: 9 for the ball (index and tag, then field, tag and four-byte
  // float, then its closing mark), 6 for goals_left and 1 for the room's closing mark.
  ASSERT_TRUE(EncodeRecord(patch, next, &s));
  // index 4 (ball) ref, its field 0, closing marks; goals_left; the room's closing mark
  EXPECT_LT(patch.size(), 25u) << "a patch carries only the changed fields";
  Reader in(patch.bytes());
  StateRecord changes;
  ASSERT_TRUE(DecodeRecord(in, OneVSOneRoomStateSchema(), changes));
  // Counts entries at room level: the ball with its one nested change, and goals_left.
  EXPECT_EQ(changes.size(), 2u);
  ApplyChanges(client, changes);
  EXPECT_EQ(NumberAt(client, OneVSOneRoomStateSchema(), "ball.xPos"), 2.5f);
  EXPECT_EQ(NumberAt(client, OneVSOneRoomStateSchema(), "goals_left"), 1.0f);
  EXPECT_EQ(TextAt(client, OneVSOneRoomStateSchema(), "rightPlayer.playerName"), "ann") << "kept";

  Writer none;
  // Comparing a state with itself reports no change but still writes the closing mark, hence one
  // byte. A caller has to use the result, not an empty buffer, to tell that there is nothing to
  // send.
  EXPECT_FALSE(EncodeRecord(none, next, &next));
  EXPECT_EQ(none.size(), 1u);
}

// The server writes a room's patch from the list of leaves it found changed; the bytes must be
// those of the whole-state comparison, whatever the list holds besides the changes.
TEST(RoomStateCodingTest, APatchFromTheChangedLeavesIsTheWholeComparisonsPatch) {
  using namespace leaf;
  const FlatState before(OneVSOneRoomStateSchema());
  struct Case {
    const char* what;
    std::vector<uint16_t> changes;  // leaves given a new value
    // Listed in field order, the order the decoder demands of indices within a record.
    std::vector<uint16_t> listed;   // what the list holds (the changes and perhaps more)
  };
  const uint16_t x0 = PlayerLeaf(0, xPos), name3 = PlayerLeaf(3, playerName), ball = BallLeaf(rotation),
                 clock = RoomLeaf(seconds_left), last = RoomLeaf(FootSensorX) + 3;
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one position", {x0}, {x0}},
      {"in two records and the room", {x0, ball, clock}, {x0, ball, clock}},
      {"listed but unchanged, inside and outside a record", {clock}, {x0, PlayerLeaf(2, isBig), clock, last}},
      {"a name in the last player record", {name3}, {name3}},
      {"the last leaf", {last}, {last}},
      {"a record listed whole, one leaf changed", {PlayerLeaf(1, isFrozen)},
       [] {
         // Lists each value of player 1 while only isFrozen differs, so the encoder has to compare
         // listed leaves and leave the unchanged ones out.
         std::vector<uint16_t> all;
         for (size_t f = 0; f < kPlayerLeaves; ++f) all.push_back(uint16_t(PlayerLeaf(1, f)));
         return all;
       }()},
  };
  for (const Case& c : cases) {
    FlatState after = before;
    for (uint16_t i : c.changes) {
      // All three members are set so that the one matching the leaf's type changes, whichever type
      // the leaf has.
      after[i].number = 3.25f;
      after[i].boolean = true;
      after[i].text = "zed";
    }
    Writer whole, listed;
    const bool wholeAny = EncodeRecord(whole, after, &before);
    // The result must agree as well as the bytes: in the "nothing" case both encoders have to
    // report false.
    EXPECT_EQ(EncodeChangedRecord(listed, after, before, c.listed), wholeAny) << c.what;
    EXPECT_EQ(listed.bytes(), whole.bytes()) << c.what;
  }
}

TEST(RoomStateCodingTest, MalformedRecordsAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint8_t nanBytes[4];
  // This copies the host's byte order, while the rows hold floats low byte first (1.0 is 0, 0,
  // 0x80, 0x3f), so the row spells a NaN on a little-endian machine.
  std::memcpy(nanBytes, &nan, 4);
  struct Case {
    const char* what;
    // A row reads as field index, type tag, value. Tag 0 is a four-byte number, 1 a one-byte
    // boolean, 2 a text after a two-byte length with the low byte first, 3 a nested record; 0xFF
    // closes a record. "short text" thus announces 10 bytes where only three follow.
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"no closing mark", {7, 0, 0, 0, 0x80, 0x3f}},
      {"index beyond the record", {45, 0, 0, 0, 0, 0, 0xFF}},
      {"wrong wire type", {7, 1, 1, 0xFF}},
      {"boolean other than 0 or 1", {8, 1, 2, 0xFF}},
      {"indices out of order", {8, 1, 1, 7, 0, 0, 0, 0, 0, 0xFF}},
      {"repeated index", {8, 1, 1, 8, 1, 0, 0xFF}},
      {"not a number", {9, 0, nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3], 0xFF}},
      {"short text", {0, 3, 15, 2, 10, 0, 'a', 0xFF, 0xFF}},
      {"text too long", {0, 3, 15, 2, 0xFF, 0xFF}},
      {"unclosed child", {0, 3, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader in(c.bytes.data(), c.bytes.size());
    StateRecord changes;
    // Acceptance takes both a successful decode and a fully read input, so a row passes if either
    // one fails.
    EXPECT_FALSE(DecodeRecord(in, OneVSOneRoomStateSchema(), changes) && in.Done());
  }
}

TEST(RoomPacketTest, EveryPacketComesBackTheSame) {
  OrderedJson options;
  options["is2v2"] = true;
  options["name"] = "ann";
  options["amount_coins"] = 100;
  // The message payloads cover a float, an integer, a text and none. The int32_t and std::string
  // wrappers fix which payload type is sent.
  const std::vector<ClientPacket> client = {
      JoinRequest{Kind::JoinOrCreate, 7, "2v2_100", options}, JoinRequest{Kind::JoinById, 8, "abc", {{"name", "b"}}},
      ReservationRequest{9, "{\"room\":{}}"}, LeaveRequest{3, true},
      MessagePacket{3, "set_velocity", 312.5f}, MessagePacket{3, "set_head", int32_t(12)},
      MessagePacket{3, "matchFinished", std::string("{}")}, MessagePacket{3, "jump", {}}, StatsRequest{4}};
  for (const ClientPacket& p : client) {
    const auto bytes = Encode(p);
    const auto back = DecodeClientPacket(bytes.data(), bytes.size());
    ASSERT_TRUE(back.has_value());
    // Packets are compared by encoding the decoded one again, so a difference shows only in what
    // the encoder writes.
    EXPECT_EQ(Encode(*back), bytes);
  }
  // The state packet's body is a lone closing mark, the smallest complete record.
  const std::vector<ServerPacket> server = {
      JoinedAnswer{1, 2, "roomid", "1v1_0", "0", StateKind::Tournment}, JoinFailedAnswer{1, 4002, "no"},
      MessagePacket{2, "shot_ball", int32_t(1)}, StatePacket{true, 2, 5, {0xFF}}, LeftAnswer{2, 1000},
      StatsAnswer{3, "{}"}, SeatElsewhereAnswer{4, "{\"room\":{}}"}};
  for (const ServerPacket& p : server) {
    const auto bytes = Encode(p);
    const auto back = DecodeServerPacket(bytes.data(), bytes.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Encode(*back), bytes);
  }
  // The options keep their order on the wire.
  const auto first = Encode(client[0]);
  const auto decoded = DecodeClientPacket(first.data(), first.size());
  ASSERT_TRUE(decoded.has_value());
  const auto* j = std::get_if<JoinRequest>(&*decoded);
  ASSERT_NE(j, nullptr);
  // Sorted keys would put amount_coins first, so this exact text fails if insertion order is lost.
  EXPECT_EQ(j->options.dump(), "{\"is2v2\":true,\"name\":\"ann\",\"amount_coins\":100}");
}

TEST(RoomPacketTest, MalformedPacketsAreRefused) {
  std::vector<uint8_t> ok = Encode(ClientPacket{MessagePacket{1, "jump", {}}});
  std::vector<uint8_t> trailing = ok;
  trailing.push_back(0);
  // The last byte of this message is its payload tag, so the cut packet ends right after the type
  // text.
  std::vector<uint8_t> cut(ok.begin(), ok.end() - 1);
  // Message rows hold the kind, a four-byte number, a two-byte length, the type text and a payload
  // tag. The first three rows are no bytes at all and two unknown kinds.
  const std::vector<std::vector<uint8_t>> bad = {
      {}, {0x00}, {0x99, 1, 2}, trailing, cut,
      {0x06, 1, 0, 0, 0, 0, 0, 0},                              // empty type
      {0x06, 1, 0, 0, 0, 4, 0, 'j', 'u', 'm', 'p', 9},          // unknown payload tag
      {0x05, 1, 0, 0, 0, 2},                                    // consent flag other than 0 or 1
      {0x01, 1, 0, 0, 0, 1, 0, 'x', 2, 0, '[', ']'},            // options not an object
      {0x01, 1, 0, 0, 0, 1, 0, 'x', 3, 0, '{', 'x', '}'},       // options not JSON
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(DecodeClientPacket(bad[i].data(), bad[i].size()).has_value());
  }
}

TEST(RoomPayloadTest, PayloadsAreCompactWithKeysInDeclaredOrder) {
  EXPECT_EQ(ToJson(TournmentMatchResult{1, "ann"}), "{\"matchNumber\":1,\"winnerName\":\"ann\"}");
  EXPECT_EQ(ToJson(ReadyTextMessage{"1", "4"}), "{\"sender\":\"1\",\"messageID\":\"4\"}");
  PlayerRecord p;
  p.isHost = true;
  p.playerID = 1;
  p.xPos = -3.25f;
  p.playerName = "ann";
  const std::string json = ToJson(p);
  // rfind from position 0 tests for a prefix, so only the first five keys and their order are
  // pinned here.
  EXPECT_EQ(json.rfind("{\"isHost\":true,\"playerID\":1,\"selected_head\":0,\"side\":0,\"xPos\":-3.25,", 0), 0u)
      << json;
  const auto back = ParsePlayerRecord(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->playerName, "ann");
  EXPECT_EQ(back->xPos, -3.25f);
  // absent keys read as false, 0, empty
  const auto sparse = ParsePlayerRecord("{\"playerName\":\"b\"}");
  ASSERT_TRUE(sparse);
  EXPECT_FALSE(sparse->isHost);
  EXPECT_EQ(sparse->playerID, 0.0f);
}

TEST(RoomPayloadTest, BrokenPayloadsGiveNothing) {
  // A present key must have the right type and fit: a quoted number, a fraction and a value beyond
  // 32 bits are each refused, not converted or rounded.
  for (const char* text : {"", "{", "[]", "{\"matchNumber\":\"1\"}", "{\"matchNumber\":1.5}",
                           "{\"matchNumber\":99999999999}", "{\"winnerName\":3}"})
    EXPECT_FALSE(ParseTournmentMatchResult(text).has_value()) << text;
  EXPECT_FALSE(ParseReadyTextMessage("{\"sender\":1}").has_value());
  EXPECT_FALSE(ParsePlayerRecord("{\"isHost\":1}").has_value());
  // 1e300 is valid JSON but far above the largest float, about 3.4e38.
  EXPECT_FALSE(ParsePlayerRecord("{\"xPos\":1e300}").has_value());
  // Unlike a player record, where absent keys take defaults, a reservation with only its sessionId
  // is refused.
  EXPECT_FALSE(ParseSeatReservation("{\"sessionId\":\"x\"}").has_value());
  SeatReservation s{"room", "tournment_match", "127.0.0.1:1", "seat", "ann", 100, "ab"};
  const auto back = ParseSeatReservation(ToJson(s));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->SignedText(), s.SignedText());
}
