// The room server's own rules, in process: room names, player names, head values and seats.
#include <gtest/gtest.h>

#include "rooms/MatchRoom.h"
#include "rooms/Names.h"
#include "rooms/RoomContent.h"
#include "rooms/RoomServer.h"
#include "rooms/SeatBook.h"

using namespace rooms;

// Each row is parsed and compared field by field. The refused rows cover a missing amount, a
// leading zero, a sign, an exponent, a doubled tablet prefix and an eight-digit amount. A lone
// zero is a valid amount, as 2v2_0 shows. The accepted spelling is tournment, so the usual
// spelling is refused too.
TEST(RoomNameTest, KindsStakesAndScreens) {
  struct Case {
    const char* name;
    bool ok;
    RoomKind::Type type;
    bool tablet;
    int amount;
  } cases[] = {
      {"1v1_100", true, RoomKind::OneVsOne, false, 100},     {"2v2_0", true, RoomKind::TwoVsTwo, false, 0},
      {"tournment_500", true, RoomKind::Tournament, false, 500}, {"tablet_1v1_50", true, RoomKind::OneVsOne, true, 50},
      {"tablet_tournment_1000", true, RoomKind::Tournament, true, 1000},
      {"1v1_", false, {}, false, 0}, {"1v1_01", false, {}, false, 0}, {"1v1_-5", false, {}, false, 0},
      {"1v1_1e3", false, {}, false, 0}, {"tournament_500", false, {}, false, 0},
      {"tablet_tablet_1v1_1", false, {}, false, 0}, {"1v1_99999999", false, {}, false, 0}, {"", false, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomKind k;
    ASSERT_EQ(ParseRoomName(c.name, k), c.ok);
    // On a refused name k carries no promised value, so the remaining columns of those rows are
    // only fillers.
    if (!c.ok) continue;
    EXPECT_EQ(k.type, c.type);
    EXPECT_EQ(k.tablet, c.tablet);
    EXPECT_EQ(k.amount, c.amount);
  }
}

TEST(PlayerNameTest, CutCleanedAndUnique) {
  struct Case {
    std::string raw, clean;
  } cases[] = {
      {"ann", "ann"},
      {"  ann  ", "ann"},
      {"", "player"},
      {"\x07\x1b", "player"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
      {"J\xc3\xbcrgen M\xc3\xbcller-Wohlfahrt", "J\xc3\xbcrgen M\xc3\xbcller-Wo"},  // 16 characters, not bytes
      {"bad\xff\xfe utf8", "bad utf8"},
      {"\xc0\xaf overlong", "overlong"},
  };
  // Cleaning drops control bytes and invalid UTF-8, trims spaces and cuts to 16 characters. In the
  // overlong row the two bad bytes go first, which leaves a leading space to trim. A name with
  // nothing left becomes player.
  for (const Case& c : cases) EXPECT_EQ(CleanName(c.raw), c.clean) << c.raw;
  EXPECT_EQ(UniqueName("ann", {"bob"}), "ann");
  // The suffix counts up past names already taken: ann and ann 2 are both in use, so the result is
  // ann 3.
  EXPECT_EQ(UniqueName("ann", {"ann", "ann 2"}), "ann 3");
  // The suffix counts towards the 16 characters, so the base is cut to 14 to make room for the
  // space and the digit.
  EXPECT_EQ(UniqueName("abcdefghijklmnop", {"abcdefghijklmnop"}), "abcdefghijklmn 2");
}

TEST(HeadValuesTest, AHeadsValuesAreClampedToWhatItCanReach) {
  std::string error;
  const auto content = RoomContent::Load(BROVANTA_SOURCE_ASSETS "/content", &error);
  ASSERT_TRUE(content) << error;
  EXPECT_EQ(content->headCount(), 46);
  // Head 1 fresh: speed 10 + 300, jump 6 / 100 + 9.05, shot 11 at 50 degrees; nine upgrades add
  // 0.75 degrees each. Head 46: speed 372, jump 9.73, shot 10.75 at 62.5.
  EXPECT_FLOAT_EQ(content->Head(1).max.velocity, 310);
  EXPECT_FLOAT_EQ(content->Head(1).max.jumpForce, 9.11f);
  EXPECT_FLOAT_EQ(content->Head(1).max.angleShot, 56.75f);
  EXPECT_FLOAT_EQ(content->Head(46).min.velocity, 372);
  EXPECT_FLOAT_EQ(content->Head(46).min.jumpForce, 9.73f);
  EXPECT_FLOAT_EQ(content->Head(46).min.angleShot, 62.5f);

  Log log(LogLevel::Error);
  MatchRoomOptions o;
  o.id = "r";
  MatchRoom room(1, o, *content, log);
  // Join order decides the index: client 11 becomes player 0 and client 12 player 1, whose values
  // are read below.
  room.Join(11, "ann");
  room.Join(12, "bob");
  auto send = [&](uint32_t c, const char* type, net::Payload p) {
    return room.OnMessage(c, net::MessagePacket{1, type, p});
  };
  ASSERT_EQ(send(11, "host_start_setup_game", {}), MessageOutcome::Accepted);
  EXPECT_EQ(send(12, "set_velocity", 300.0f), MessageOutcome::Refused) << "values come after the head";
  ASSERT_EQ(send(12, "set_head", int32_t(1)), MessageOutcome::Accepted);
  // Head 1 bounds these values. 5000 comes down to 310, -3 comes up to 11, 40 comes down to 9.11
  // and 89 comes down to 56.75. An out-of-range value is still accepted as a message; it is the
  // stored value that is clamped.
  struct Case {
    const char* type;
    float sent;
  } cases[] = {{"set_velocity", 5000}, {"set_shoot", -3}, {"set_jumpForce", 40}, {"set_angle_shot", 89}};
  for (const Case& c : cases) EXPECT_EQ(send(12, c.type, c.sent), MessageOutcome::Accepted);
  const HeadValues v = room.player(1).values;
  EXPECT_FLOAT_EQ(v.velocity, 310);
  EXPECT_FLOAT_EQ(v.shoot, 11);
  EXPECT_FLOAT_EQ(v.jumpForce, 9.11f);
  EXPECT_FLOAT_EQ(v.angleShot, 56.75f);
  // 53 lies between the fresh 50 degrees and the fully upgraded 56.75, so it is stored unchanged.
  EXPECT_EQ(send(12, "set_angle_shot", 53.0f), MessageOutcome::Accepted);
  EXPECT_FLOAT_EQ(room.player(1).values.angleShot, 53) << "a value the head can reach is kept";
  EXPECT_EQ(send(12, "set_shoot", int32_t(11)), MessageOutcome::Refused) << "a float, not an int";
}

TEST(SeatBookTest, SignedSingleUseAndShortLived) {
  SeatBook book("secret-of-thirty-two-characters!");
  const auto seat = book.Issue("room", "tournment_match", "127.0.0.1:2567", "ann", 1000);
  // A seat lives 30 seconds: issued at 1000, it expires at 1030.
  EXPECT_EQ(seat.expires, 1030);
  SeatBook other("another-secret-of-32-characters!");
  EXPECT_EQ(other.Redeem(seat, 1001), SeatBook::Check::Forged);
  auto changed = seat;
  // The room id is covered by the signature, so editing it after issue makes the seat count as
  // forged.
  changed.roomId = "room2";
  EXPECT_EQ(book.Redeem(changed, 1001), SeatBook::Check::Forged);
  // The order matters. The expired attempt must not use the seat up, because the next line redeems
  // the same seat at 1030, the last second that still counts.
  EXPECT_EQ(book.Redeem(seat, 1031), SeatBook::Check::Expired);
  EXPECT_EQ(book.Redeem(seat, 1030), SeatBook::Check::Ok);
  // 1010 is well before the expiry, so only the earlier redemption can explain this refusal.
  EXPECT_EQ(book.Redeem(seat, 1010), SeatBook::Check::Used);
  EXPECT_NE(RandomId(12), RandomId(12));
}

TEST(MatchRoomTest, HelicoptersCarryPicturesEveryPlayerHas) {
  std::string error;
  const auto content = RoomContent::Load(BROVANTA_SOURCE_ASSETS "/content", &error);
  ASSERT_TRUE(content) << error;
  Log log(LogLevel::Error);
  MatchRoomOptions o;
  o.id = "r";
  // Longer than the 40 seconds played below, so the match does not end during the loop.
  o.matchSeconds = 60;
  MatchRoom room(1, o, *content, log);
  room.Join(11, "ann");
  room.Join(12, "bob");
  auto send = [&](uint32_t c, const char* type, net::Payload p = {}) {
    room.OnMessage(c, net::MessagePacket{1, type, p});
  };
  send(11, "host_start_setup_game");
  send(11, "host_start_game");
  // The two clients report different advert counts, 3 and 5. A picture must exist on both sides,
  // so the first digit may run from 0 to 2.
  send(11, "set_ad_count", int32_t(3));
  send(12, "set_ad_count", int32_t(5));
  send(11, "set_heli_count", int32_t(2));
  send(12, "set_heli_count", int32_t(2));
  send(11, "loading_ready");
  send(12, "loading_ready");
  ASSERT_TRUE(room.matchRunning());
  std::vector<std::string> spawns;
  // 50 ticks make one second of play, so this runs 2000 ticks.
  for (int i = 0; i < 50 * 40; ++i) {
    room.Tick();
    for (const Outgoing& out : room.outbox()) {
      const auto p = net::DecodeServerPacket(out.bytes->data(), out.bytes->size());
      const auto* m = p ? std::get_if<net::MessagePacket>(&*p) : nullptr;
      if (m && m->type == "spawn_helicopter") spawns.push_back(std::get<std::string>(m->payload));
    }
    // Emptied after each tick; otherwise the same spawn message would be collected again on the
    // next pass.
    room.outbox().clear();
  }
  ASSERT_GE(spawns.size(), 1u) << "a helicopter in 40 s of play";
  for (const std::string& s : spawns) {
    SCOPED_TRACE(s);
    // The payload is advert index, dash, helicopter index, for example 2-1. Both clients reported
    // two helicopters, so the last digit is 0 or 1.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_GE(s[0], '0');
    EXPECT_LE(s[0], '2') << "below the smaller advert count";
    EXPECT_EQ(s[1], '-');
    EXPECT_GE(s[2], '0');
    EXPECT_LE(s[2], '1');
  }
}
