// The room server and its decoders against packets nobody should send: each is dropped and
// counted, and the server goes on serving.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "RoomTestSupport.h"
#include "net/Protocol.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::vector<uint8_t>> Corpus() {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& entry : fs::directory_iterator(BROVANTA_TEST_SOURCE_DIR "/rooms/malformed")) {
    std::ifstream in(entry.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

}  // namespace

class RobustnessTest : public RoomTest {};

TEST_F(RobustnessTest, EveryPacketOfTheMalformedCorpusIsDroppedAndCounted) {
  const auto corpus = Corpus();
  ASSERT_GE(corpus.size(), 20u);
  for (const auto& p : corpus) EXPECT_FALSE(net::DecodeClientPacket(p.data(), p.size()).has_value());

  net::NetClient &a = Connect(), &b = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  for (const auto& p : corpus) a.SendRaw(p);
  size_t counted = 0;
  Until([&] { return (counted = Stats(b)["malformed"].get<size_t>()) >= corpus.size(); });
  EXPECT_EQ(counted, corpus.size());
  EXPECT_TRUE(a.connected());
  // The room carries on as before.
  const uint32_t rb = JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  EXPECT_EQ(View(b, rb).roomId, View(a, ra).roomId);
  EXPECT_TRUE(Until([&] { return View(a, ra).Boolean("ready_to_start"); }));
}

TEST_F(RobustnessTest, AClientSendingRandomBytesIsDroppedWhileOthersPlayOn) {
  net::NetClient &a = Connect(), &b = Connect(), &junk = Connect();
  const uint32_t ra = JoinOrCreate(a, "1v1_0", Options1v1("ann", 0));
  JoinOrCreate(b, "1v1_0", Options1v1("bob", 0));
  std::mt19937 rng(7);
  for (int i = 0; i < 4200; ++i) {
    std::vector<uint8_t> bytes(rng() % 64);
    for (auto& x : bytes) x = uint8_t(rng());
    if (!bytes.empty() && i % 2) bytes[0] = uint8_t(1 + rng() % 7);  // a known kind with junk after it
    junk.SendRaw(bytes, uint8_t(rng() % 2), rng() % 2);
    if (i % 40 == 0) Pump(5);
  }
  // The server cuts it without a word, so the junk client finds out by its own time-out (ENet's
  // is at least 5 s); the server has stopped counting its packets long before.
  EXPECT_TRUE(Until([&] { return !junk.connected(); }, 20000)) << "dropped after too many malformed packets";
  EXPECT_LE(Stats(a)["malformed"].get<size_t>(), 64u) << "nothing more of the cut client is decoded";
  a.Send(ra, "host_start_setup_game");
  EXPECT_TRUE(Until([&] { return View(a, ra).Number("gameState") == 1.0f; }));
  EXPECT_TRUE(server_.Alive());
}

TEST_F(RobustnessTest, AClientOfAnotherProtocolVersionIsTurnedAway) {
  net::NetClient c;
  EXPECT_TRUE(c.Connect("127.0.0.1", server_.port(), 2000, 999) || !c.connected());
  c.WaitFor([&] { return !c.connected(); }, 2000);
  EXPECT_FALSE(c.connected());
}
