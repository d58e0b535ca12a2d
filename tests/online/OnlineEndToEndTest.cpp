// Whole online sessions on loopback: a real brovanta-rooms process and separate game processes,
// each `brovanta --headless --online-autoplay`, which goes through the lobby, the set-up and the
// match by their controls and prints the final score and its coins before and after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rooms/RoomServerProcess.h"
#include "services/SqliteSettingsStore.h"
#include "support/GameDriver.h"
#include "support/GameProcess.h"
#include "support/UdpRelay.h"

namespace fs = std::filesystem;

namespace {

class OnlineEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brovanta-online-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    players_.clear();
    if (HasFailure())
      std::fprintf(stderr, "the players' output is kept in %s\n", dir_.c_str());
    else
      fs::remove_all(dir_);
  }
  GameProcess& Player(const std::string& name, int coins = 1000) {
    players_.push_back(std::make_unique<GameProcess>(dir_, name, coins));
    return *players_.back();
  }
  // Every player ran to its end and printed its lines.
  void ExpectAllEnded(double seconds) {
    for (auto& p : players_) {
      EXPECT_EQ(p->Wait(seconds), 0) << p->out() << p->err().substr(p->err().size() > 3000 ? p->err().size() - 3000 : 0);
      EXPECT_NE(p->result().before, -1) << p->out();
    }
  }
  // A room player's coins after the match: the stake comes back twice for a win, once for a draw.
  static int Settled(const GameProcess::Result& r, int coins, int stake) {
    return coins - stake + (r.you > r.them ? 2 * stake : r.you == r.them ? stake : 0);
  }

  fs::path dir_;
  std::vector<std::unique_ptr<GameProcess>> players_;
};

constexpr double kMatchEnds = 90;  // real seconds a short match takes at most, lobby and set-up included

}  // namespace

// The lone host: nobody joins within 7 s, so the lobby moves to the computer opponent with the
// stake taken, and the results screen settles it (the ordinary win reward plus twice the stake
// for a win; nothing for a draw or a loss).
TEST_F(OnlineEndToEnd, ALoneHostPlaysTheComputerAfterSevenSecondsWithTheStakeTakenAndSettled) {
  RoomServerProcess server;
  ASSERT_NE(server.port(), 0);
  GameProcess& ann = Player("ann");
  ann.Start(server.port(), {"--stake", "250"});
  EXPECT_EQ(ann.Wait(kMatchEnds), 0) << ann.err();
  const GameProcess::Result r = ann.result();
  ASSERT_NE(r.before, -1) << ann.out();
  EXPECT_EQ(r.opponents, "computer");
  EXPECT_EQ(r.before, 1000);
  EXPECT_EQ(ann.Stored("money"), r.after);
  if (r.you > r.them) {
    EXPECT_EQ(ann.Stored("win"), 1);
    EXPECT_GE(r.after, 750 + 300 + 500);
  } else {
    EXPECT_EQ(ann.Stored(r.you == r.them ? "draw" : "lose"), 1);
    EXPECT_EQ(r.after, 750);
  }
}

TEST_F(OnlineEndToEnd, AOneVsOnePlayedToTheEndSettlesBothStakes) {
  RoomServerProcess server({"--match-seconds", "4"});
  ASSERT_NE(server.port(), 0);
  GameProcess& ann = Player("ann");
  GameProcess& bob = Player("bob");
  // Each takes a picture of the match 1 s into the room's clock, and plays on.
  const auto shot = [&](const char* name) {
    return std::vector<std::string>{"--stake", "100", "--screenshot", (dir_ / (std::string(name) + ".png")).string(),
                                    "--after", "1"};
  };
  ann.Start(server.port(), shot("ann"));
  ASSERT_TRUE(ann.Says("online autoplay: in the scene OnlineMode", 10, true));
  bob.Start(server.port(), shot("bob"));
  ExpectAllEnded(kMatchEnds);
  // Both at the same second of the room's clock.
  std::smatch at;
  const std::string annLog = ann.err(), bobLog = bob.err();
  static const std::regex shotAt(R"(the screenshot at (\d+) s on the clock)");
  ASSERT_TRUE(std::regex_search(annLog, at, shotAt)) << annLog;
  const std::string annAt = at[1];
  ASSERT_TRUE(std::regex_search(bobLog, at, shotAt)) << bobLog;
  EXPECT_EQ(annAt, at[1].str());
  EXPECT_GT(fs::file_size(dir_ / "ann.png"), 0u);
  EXPECT_GT(fs::file_size(dir_ / "bob.png"), 0u);
  const auto a = ann.result(), b = bob.result();
  EXPECT_EQ(a.opponents, "bob");
  EXPECT_EQ(b.opponents, "ann");
  EXPECT_EQ(a.left, b.left);  // one match, seen from both sides
  EXPECT_EQ(a.right, b.right);
  EXPECT_EQ(a.after, Settled(a, 1000, 100));
  EXPECT_EQ(b.after, Settled(b, 1000, 100));
  EXPECT_EQ(a.after + b.after, 2000);  // nothing made or lost between the two
  EXPECT_EQ(ann.Stored("money"), a.after);
  EXPECT_EQ(bob.Stored("money"), b.after);
}

TEST_F(OnlineEndToEnd, ATwoVsTwoPlaysWithFourGames) {
  RoomServerProcess server({"--match-seconds", "4"});
  ASSERT_NE(server.port(), 0);
  for (const char* name : {"ann", "bob", "cid", "dee"}) Player(name).Start(server.port(), {"--2v2", "--stake", "100"});
  ExpectAllEnded(kMatchEnds);
  int total = 0;
  for (auto& p : players_) {
    const auto r = p->result();
    EXPECT_NE(r.opponents.find(" and "), std::string::npos) << r.opponents;  // two on the other side
    EXPECT_EQ(r.after, Settled(r, 1000, 100)) << p->out();
    total += r.after;
  }
  EXPECT_EQ(total, 4000);
}

// Its one-second matches are mostly drawn, so each goes to a golden goal between two automatic
// players.
TEST_F(OnlineEndToEnd, ATournamentOfFourGamesPaysThePrizeOnlyToTheWinner) {
  RoomServerProcess server({"--match-seconds", "1"});
  ASSERT_NE(server.port(), 0);
  for (const char* name : {"ann", "bob", "cid", "dee"}) Player(name).Start(server.port(), {"--tournament", "500"});
  // Two rounds, each with its golden goal, and the bracket between them: 57-83 s when measured.
  ExpectAllEnded(2 * kMatchEnds);
  int winners = 0;
  for (auto& p : players_) {
    const auto r = p->result();
    EXPECT_EQ(r.before, 1000);
    if (r.after == 1000 - 500 + 2000) ++winners;
    else EXPECT_EQ(r.after, 500) << p->out();  // the fee, and nothing back
  }
  EXPECT_EQ(winners, 1);
}

TEST_F(OnlineEndToEnd, APrivateRoomIsJoinedByItsId) {
  RoomServerProcess server({"--match-seconds", "3"});
  ASSERT_NE(server.port(), 0);
  GameProcess& ann = Player("ann");
  ann.Start(server.port(), {"--private", "--stake", "250"});
  ASSERT_TRUE(ann.Says("room id: ", 15));
  std::smatch m;
  const std::string said = ann.out();
  ASSERT_TRUE(std::regex_search(said, m, std::regex(R"(room id: ([A-Za-z0-9]+))")));
  // A public player of the same stake is never put in the private room.
  GameProcess& cid = Player("cid");
  cid.Start(server.port(), {"--stake", "250"});
  GameProcess& bob = Player("bob");
  bob.Start(server.port(), {"--join", m[1], "--stake", "250"});
  EXPECT_EQ(ann.Wait(kMatchEnds), 0) << ann.err();
  EXPECT_EQ(bob.Wait(kMatchEnds), 0) << bob.err();
  EXPECT_EQ(ann.result().opponents, "bob");
  EXPECT_EQ(bob.result().opponents, "ann");
  EXPECT_EQ(cid.Wait(kMatchEnds), 0);
  EXPECT_EQ(cid.result().opponents, "computer");
}

TEST_F(OnlineEndToEnd, AnOpponentWhoQuitsMidMatchRefundsTheStake) {
  RoomServerProcess server({"--match-seconds", "60"});
  ASSERT_NE(server.port(), 0);
  GameProcess& ann = Player("ann");
  GameProcess& bob = Player("bob");
  ann.Start(server.port(), {"--stake", "500"});
  ASSERT_TRUE(ann.Says("online autoplay: in the scene OnlineMode", 10, true));
  bob.Start(server.port(), {"--stake", "500"});
  ASSERT_TRUE(bob.Says("Game", 40, true));
  std::this_thread::sleep_for(std::chrono::seconds(5));  // into the match
  bob.Kill();  // the room hears of it when his connection times out
  EXPECT_EQ(ann.Wait(30), 0) << ann.err();
  EXPECT_EQ(ann.result().before, 1000);
  EXPECT_EQ(ann.result().after, 1000);  // the stake came back
  EXPECT_EQ(bob.Stored("money"), 500);  // the one who quit paid his
}

// The connection to the room server is lost mid-match: for both games when the server stops, for
// one when its network goes (its link cut). A game that lost it shows a notice and is back in the
// menu within a bound (ENet gives up within 10 s, the notice stays 3 s), with its stake paid and
// nothing counted, as the server scores it: a player who left. The other side of a cut link
// hears that its opponent left and gets its stake back.
TEST_F(OnlineEndToEnd, TheRoomServerGoneMidMatchSendsBothGamesToTheMenuWithTheStakesPaid) {
  RoomServerProcess server({"--match-seconds", "60"});
  ASSERT_NE(server.port(), 0);
  GameProcess& ann = Player("ann");
  GameProcess& bob = Player("bob");
  ann.Start(server.port(), {"--stake", "100"});
  ASSERT_TRUE(ann.Says("online autoplay: in the scene OnlineMode", 10, true));
  bob.Start(server.port(), {"--stake", "100"});
  ASSERT_TRUE(ann.Says("Game", 40, true));
  ASSERT_TRUE(bob.Says("Game", 10, true));
  std::this_thread::sleep_for(std::chrono::seconds(5));  // into the match
  server.Kill();
  ExpectAllEnded(20);
  for (GameProcess* p : {&ann, &bob}) {
    EXPECT_TRUE(p->Says("the connection to the room server was lost; back to the menu", 0, true)) << p->err();
    EXPECT_EQ(p->result().after, 900);
    EXPECT_EQ(p->Stored("money"), 900);
    EXPECT_EQ(p->Stored("win") + p->Stored("draw") + p->Stored("lose"), 0);
  }
}

TEST_F(OnlineEndToEnd, ALinkCutMidMatchSendsThatGameToTheMenuAndRefundsTheOther) {
  RoomServerProcess server({"--match-seconds", "60"});
  ASSERT_NE(server.port(), 0);
  auto link = std::make_unique<UdpRelay>(server.port(), UdpRelay::Link{0, 0, 0, 1});
  GameProcess& ann = Player("ann");
  GameProcess& bob = Player("bob");
  ann.Start(link->port(), {"--stake", "100"});  // ann reaches the server through the link
  ASSERT_TRUE(ann.Says("online autoplay: in the scene OnlineMode", 10, true));
  bob.Start(server.port(), {"--stake", "100"});
  ASSERT_TRUE(ann.Says("Game", 40, true));
  ASSERT_TRUE(bob.Says("Game", 10, true));
  std::this_thread::sleep_for(std::chrono::seconds(5));
  link.reset();  // ann's network goes down
  ExpectAllEnded(20);
  EXPECT_TRUE(ann.Says("the connection to the room server was lost; back to the menu", 0, true)) << ann.err();
  EXPECT_EQ(ann.result().after, 900);
  EXPECT_EQ(ann.Stored("win") + ann.Stored("draw") + ann.Stored("lose"), 0);
  EXPECT_EQ(bob.result().after, 1000);  // his opponent left: the stake came back
  EXPECT_TRUE(server.Alive());
}

TEST_F(OnlineEndToEnd, APackBoughtAndATextSentShowsOnTheSendersSide) {
  RoomServerProcess server({"--match-seconds", "8"});
  ASSERT_NE(server.port(), 0);
  {
    // Ann buys the pack that holds text 4 in the shop of her game.
    GameDriver::Options options;
    options.folder = dir_.string();
    GameDriver game(options);
    game.prefs().SetInt("money", 1500);
    game.Load("Menu");
    game.RunFor(6);
    ASSERT_TRUE(game.Tap("btn_shop"));
    ASSERT_TRUE(game.Tap("btn_chat_shop"));
    ASSERT_TRUE(game.Tap("btn_text_packs"));
    ASSERT_TRUE(game.Tap("btn_buy_TextsPack1"));
    game.RunFrames(2);
    ASSERT_EQ(game.prefs().GetInt("unlocked_text4"), 1);
  }
  fs::rename(dir_ / "profile.db", dir_ / "ann.db");
  GameProcess& ann = Player("ann", 1000);
  GameProcess& bob = Player("bob");
  ann.Start(server.port(), {"--stake", "100", "--say", "4"});
  ASSERT_TRUE(ann.Says("online autoplay: in the scene OnlineMode", 10, true));
  bob.Start(server.port(), {"--stake", "100"});
  ExpectAllEnded(kMatchEnds);
  const auto a = ann.result();
  // Ann hosted, so she played on the left: her text shows in the left bubble of her own screen.
  EXPECT_NE(ann.out().find("text shown: "), std::string::npos) << ann.out();
  EXPECT_NE(ann.out().find("(left side)"), std::string::npos) << ann.out();
  EXPECT_EQ(a.after, Settled(a, 1000, 100));
}
