// Several room server processes sharing one room directory in a real redis-server on loopback:
// players who ask different processes for the same room meet, seats are never handed out twice,
// private rooms and tournaments are found from any process, a process that dies drops out, and a
// Redis that does not answer stops matchmaking but not the matches.
#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "RedisServerProcess.h"
#include "RoomTestSupport.h"
#include "rooms/MemoryDirectory.h"
#include "rooms/RedisDirectory.h"
#include "rooms/SeatBook.h"

using net::NetClient;

namespace {

// Given to the servers and to the directory clients in this process, and used to derive the waits
// and limits in the tests, so changing it shifts them together.
constexpr int kHeartbeatMs = 1000;

std::vector<std::string> Shared(const std::string& url, std::vector<std::string> more = {}) {
  std::vector<std::string> a = {"--redis", url, "--heartbeat-ms", std::to_string(kHeartbeatMs), "--match-seconds", "2"};
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

// Builds the join options that go with a room name: tournment_100 gives a fee of 100, 1v1_50 gives
// amount_coins 50, and 2v2_50 also sets is2v2. The amount is read after the first underscore, so
// the name must have no earlier one.
OrderedJson Options(const std::string& room, const std::string& name) {
  OrderedJson o;
  o["name"] = name;
  const int amount = std::stoi(room.substr(room.find('_') + 1));
  if (room.rfind("tournment_", 0) == 0) o["fee"] = amount;
  else o["amount_coins"] = amount;
  if (room.rfind("2v2_", 0) == 0) o["is2v2"] = true;
  return o;
}

// The directory as an onlooker sees it (no process of its own).
std::vector<rooms::ListedRoom> Listing(uint16_t redisPort, const std::string& name) {
  rooms::Log quiet(rooms::LogLevel::Error);
  // Has an empty address, and Connect is called rather than Start, since this client only reads
  // the listing. A failed connection also yields an empty list.
  rooms::RedisDirectory d({{"127.0.0.1", redisPort}, "onlooker", "", kHeartbeatMs}, quiet);
  if (!d.Connect()) return {};
  return d.List(name);
}

}  // namespace

// Runs three room servers against one Redis, with helpers that take the index of the server to
// connect to. Clients on different servers are polled together, so a test can wait on one while
// the others stay connected.
class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RedisServerProcess::Installed()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps)";
    redis_ = std::make_unique<RedisServerProcess>();
    ASSERT_TRUE(redis_->running());
    for (int i = 0; i < 3; ++i) {
      // Server 2 alone writes its log to a file, so a test that reads ErrorLog has to use that
      // one.
      servers_.push_back(std::make_unique<RoomServerProcess>(Shared(redis_->url()), i == 2));
      ASSERT_NE(servers_.back()->port(), 0) << "room server " << i << " did not start";
    }
  }

  std::string Address(int server) const { return "127.0.0.1:" + std::to_string(servers_[server]->port()); }

  NetClient& Connect(int server) {
    clients_.push_back(std::make_unique<NetClient>());
    EXPECT_TRUE(clients_.back()->Connect("127.0.0.1", servers_[server]->port()));
    return *clients_.back();
  }

  bool Until(const std::function<bool()>& pred, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      // Polls without waiting and then sleeps once per round. With a thousand clients, even one
      // millisecond of waiting for each would stretch a round to a second.
      for (auto& c : clients_) c->Poll(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  NetClient::JoinAnswer Answer(NetClient& c, uint32_t request) {
    std::optional<NetClient::JoinAnswer> a;
    // The answer is stored as part of the condition, so what WaitJoin returns on the successful
    // pass is what the caller gets.
    Until([&] { return (a = c.WaitJoin(request, 0)).has_value(); });
    EXPECT_TRUE(a.has_value()) << "no answer to the join";
    return a.value_or(NetClient::JoinAnswer{});
  }

  NetClient::RoomView& View(NetClient& c, uint32_t ref) {
    static NetClient::RoomView none;
    NetClient::RoomView* r = c.room(ref);
    return r ? *r : none;
  }

  // Members are destroyed in reverse order: clients first, then the servers, and Redis last, so
  // the servers still have their directory while they shut down.
  std::unique_ptr<RedisServerProcess> redis_;
  std::vector<std::unique_ptr<RoomServerProcess>> servers_;
  std::vector<std::unique_ptr<NetClient>> clients_;
};

TEST_F(SharedDirectoryTest, AThousandPlayersAskingThreeProcessesAreAllSeatedInFullRooms) {
  // Each client has a socket of its own.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  // A thousand clients can exceed the usual soft limit on open files. It is raised to at most 8192
  // and never above the hard limit. The servers were forked in SetUp, so this changes the test
  // process only.
  if (files.rlim_cur < 4096 && files.rlim_max > files.rlim_cur) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // 400 + 200 players in rooms of two, 400 in rooms of four, spread over the processes.
  const std::vector<std::pair<std::string, int>> names = {{"1v1_0", 400}, {"1v1_100", 200}, {"2v2_50", 400}};
  struct Player {
    NetClient* client;
    std::string room;
    uint32_t request = 0;
    std::optional<NetClient::JoinAnswer> answer;
  };
  std::vector<Player> players;
  for (const auto& [room, count] : names)
    for (int i = 0; i < count; ++i) {
      clients_.push_back(std::make_unique<NetClient>());
      players.push_back({clients_.back().get(), room, 0, std::nullopt});
    }
  // Client i starts at server i % 3, so neighbours in the list ask different processes. All
  // connections are started first and then completed together in the wait below.
  for (size_t i = 0; i < players.size(); ++i)
    ASSERT_TRUE(players[i].client->StartConnect("127.0.0.1", servers_[i % 3]->port()));
  ASSERT_TRUE(Until([&] {
    for (const Player& p : players)
      if (!p.client->connected()) return false;
    return true;
  }, 20000)) << "every client connects";

  // Interleaved, so each name is asked for at every process at once.
  for (size_t i = 0; i < players.size(); ++i)
    players[i].request = players[i].client->JoinOrCreate(players[i].room, Options(players[i].room, "p" + std::to_string(i)));
  const bool answered = Until([&] {
    bool all = true;
    for (Player& p : players) {
      // An answer already received is kept and not asked for again; only clients still without one
      // are checked on later passes.
      if (!p.answer) p.answer = p.client->WaitJoin(p.request, 0);
      all = all && p.answer.has_value();
    }
    return all;
  }, 60000);
  // Counted before the assertion so that a timeout reports how many players were left waiting.
  int missing = 0;
  for (const Player& p : players) missing += !p.answer;
  ASSERT_TRUE(answered) << missing << " players got no answer";

  // Every player is in exactly one room of the name it asked for, and each room is full.
  std::map<std::string, std::vector<const Player*>> byRoom;
  std::set<std::string> processes;
  int redirects = 0;
  for (const Player& p : players) {
    ASSERT_NE(p.answer->ref, 0u) << "refused: " << p.answer->code << " " << p.answer->message;
    // Checked on the client's own list of rooms: a redirected client must not keep a seat at the
    // first process as well as the second.
    ASSERT_EQ(p.client->rooms().size(), 1u) << "seated once";
    const NetClient::RoomView& v = p.client->rooms().begin()->second;
    EXPECT_EQ(v.roomName, p.room);
    byRoom[v.roomId].push_back(&p);
    // The endpoint is read after the join, so for a redirected player it is the process that hosts
    // the room, not the one first asked.
    processes.insert(p.client->endpoint());
    redirects += p.client->redirects();
  }
  size_t seated = 0;
  for (const auto& [id, in] : byRoom) {
    const size_t capacity = in.front()->room.rfind("2v2_", 0) == 0 ? 4 : 2;
    EXPECT_EQ(in.size(), capacity) << "room " << id << " of " << in.front()->room;
    // Sets drop duplicates: a session id given to two players would make seats smaller than the
    // room's player list, and a room split over two processes would give two endpoints.
    std::set<std::string> seats, endpoints;
    for (const Player* p : in) {
      EXPECT_EQ(p->room, in.front()->room);
      seats.insert(p->client->rooms().begin()->second.sessionId);
      endpoints.insert(p->client->endpoint());
    }
    EXPECT_EQ(seats.size(), in.size()) << "no seat given twice";
    EXPECT_EQ(endpoints.size(), 1u) << "a room lives on one process";
    seated += in.size();
  }
  EXPECT_EQ(seated, players.size());
  // 400 players in twos make 200 rooms, 200 in twos make 100, and 400 in fours make 100. More
  // rooms than that would mean some were left partly filled.
  EXPECT_EQ(byRoom.size(), size_t(200 + 100 + 100));
  EXPECT_EQ(processes.size(), 3u) << "rooms on every process";
  EXPECT_GT(redirects, 0) << "players met across processes";
  // Nothing is left open: every room filled.
  for (const auto& [room, count] : names) EXPECT_TRUE(Listing(redis_->port(), room).empty()) << room;

  // The servers count the same.
  int total = 0;
  // These are extra connections that join no room, so they add nothing to the seated counts. The
  // sum must be 1000, which also shows that a redirected player is not counted at both processes.
  for (int s = 0; s < 3; ++s) {
    NetClient& c = Connect(s);
    const uint32_t id = c.RequestStats();
    std::optional<std::string> text;
    Until([&] { return (text = c.WaitStats(id, 0)).has_value(); });
    ASSERT_TRUE(text);
    const OrderedJson stats = OrderedJson::parse(*text);
    EXPECT_EQ(stats["directory"], "redis");
    total += stats["seated"].get<int>();
  }
  EXPECT_EQ(total, int(players.size()));
}

TEST_F(SharedDirectoryTest, PlayersAskingOneProcessAtOnceForTheLastSeatTakeItOnceAndPairUpOtherwise) {
  // One player waits on process 0; nine ask process 1 for the same room at the same moment, so
  // process 1 sends their seats to the directory together. One of them gets the waiting player's
  // seat (through process 0), the other eight fill four rooms of two.
  NetClient& waiting = Connect(0);
  const uint32_t first = waiting.JoinOrCreate("1v1_3", Options("1v1_3", "w"));
  ASSERT_NE(Answer(waiting, first).ref, 0u);
  ASSERT_EQ(Listing(redis_->port(), "1v1_3").size(), 1u);
  std::vector<NetClient*> rush;
  for (int i = 0; i < 9; ++i) rush.push_back(&Connect(1));
  std::vector<uint32_t> requests;
  for (int i = 0; i < 9; ++i) requests.push_back(rush[i]->JoinOrCreate("1v1_3", Options("1v1_3", "r" + std::to_string(i))));
  std::map<std::string, int> seatedIn;  // room id -> players
  for (int i = 0; i < 9; ++i) {
    const NetClient::JoinAnswer a = Answer(*rush[i], requests[i]);
    ASSERT_NE(a.ref, 0u) << "refused: " << a.code << " " << a.message;
    ASSERT_EQ(rush[i]->rooms().size(), 1u);
    ++seatedIn[rush[i]->rooms().begin()->second.roomId];
  }
  const std::string waitingRoom = waiting.rooms().begin()->second.roomId;
  EXPECT_EQ(seatedIn[waitingRoom], 1) << "the last seat went to exactly one of them";
  EXPECT_EQ(seatedIn.size(), 5u);
  for (const auto& [id, n] : seatedIn)
    if (id != waitingRoom) EXPECT_EQ(n, 2) << "room " << id;
  EXPECT_TRUE(Listing(redis_->port(), "1v1_3").empty()) << "every room is full";
}

TEST_F(SharedDirectoryTest, PrivateRoomsAndTournamentsAreFoundFromAnyProcess) {
  // A private room on process 0, joined by its id through process 1.
  NetClient &host = Connect(0), &guest = Connect(1), &stranger = Connect(2);
  OrderedJson priv = Options("1v1_50", "ann");
  priv["isPrivate"] = true;
  const auto created = Answer(host, host.Create("1v1_50", priv));
  ASSERT_NE(created.ref, 0u);
  const std::string id = View(host, created.ref).roomId;
  // Asked while the private room still has a free seat, so the name and stake match and only the
  // private flag keeps the stranger out.
  const auto strangerJoin = Answer(stranger, stranger.JoinOrCreate("1v1_50", Options("1v1_50", "cid")));
  ASSERT_NE(strangerJoin.ref, 0u);
  EXPECT_NE(View(stranger, strangerJoin.ref).roomId, id) << "public matchmaking never lands in a private room";
  // The guest deliberately uses the host's name, which the check on ann 2 below depends on.
  const auto joined = Answer(guest, guest.JoinById(id, Options("1v1_50", "ann")));
  ASSERT_NE(joined.ref, 0u) << joined.code << " " << joined.message;
  EXPECT_EQ(View(guest, joined.ref).roomId, id);
  EXPECT_EQ(guest.endpoint(), Address(0)) << "the guest was sent to the process that hosts the room";
  // One redirect: from process 1, where the guest asked, to process 0, which holds the room.
  EXPECT_EQ(guest.redirects(), 1);
  ASSERT_TRUE(Until([&] { return View(guest, joined.ref).Text("rightPlayer.playerName") == "ann 2"; }))
      << "names are made unique in the room, whichever process handed out the seat";
  // An id that no process knows is refused with code 4002, unlike the 4010 given when the
  // directory itself cannot be reached.
  EXPECT_EQ(Answer(stranger, stranger.JoinById("nosuchroomid", OrderedJson::object())).code, 4002);

  // A tournament of four, asked for at all three processes.
  std::vector<NetClient*> four = {&Connect(1), &Connect(2), &Connect(0), &Connect(1)};
  std::vector<uint32_t> refs;
  for (size_t i = 0; i < four.size(); ++i) {
    // Each join is answered before the next is sent, so the index is also the order of arrival,
    // and t3 ends up as player4Name.
    const auto a = Answer(*four[i], four[i]->JoinOrCreate("tournment_100", Options("tournment_100", "t" + std::to_string(i))));
    ASSERT_NE(a.ref, 0u) << a.code << " " << a.message;
    refs.push_back(a.ref);
  }
  for (size_t i = 1; i < four.size(); ++i) {
    EXPECT_EQ(View(*four[i], refs[i]).roomId, View(*four[0], refs[0]).roomId);
    EXPECT_EQ(four[i]->endpoint(), Address(1));
  }
  // Waits until the last player's view shows the full line-up before anyone marks ready.
  ASSERT_TRUE(Until([&] { return View(*four[3], refs[3]).Text("player4Name") == "t3"; }));
  for (size_t i = 0; i < four.size(); ++i) four[i]->Send(refs[i], "mark_ready");
  // Each gets its semi-final's seat and takes it, at the tournament's process.
  std::vector<uint32_t> matches;
  for (size_t i = 0; i < four.size(); ++i) {
    std::optional<net::MessagePacket> entry;
    ASSERT_TRUE(Until([&] {
      NetClient::RoomView* v = four[i]->room(refs[i]);
      // The view is looked up again on each pass and may be null, so it is tested before Take is
      // called.
      return v && (entry = v->Take("tournament_match_entry")).has_value();
    }));
    // The message payload is the seat reservation as text and is handed back unchanged to claim
    // the seat in the match room. The player keeps its tournament room under the earlier ref,
    // which is read again further down.
    const auto seat = Answer(*four[i], four[i]->ConsumeSeatReservation(std::get<std::string>(entry->payload)));
    ASSERT_NE(seat.ref, 0u) << seat.code << " " << seat.message;
    matches.push_back(seat.ref);
  }
  // Pairing follows arrival: players 0 and 1 share one semi-final, players 2 and 3 the other, and
  // the two are different rooms.
  EXPECT_EQ(View(*four[0], matches[0]).roomId, View(*four[1], matches[1]).roomId);
  EXPECT_EQ(View(*four[2], matches[2]).roomId, View(*four[3], matches[3]).roomId);
  EXPECT_NE(View(*four[0], matches[0]).roomId, View(*four[2], matches[2]).roomId);
  EXPECT_TRUE(Until([&] { return View(*four[1], matches[1]).Boolean("ready_to_start"); }));
  // The tournament is full: the next one of that fee opens afresh.
  NetClient& fifth = Connect(2);
  // Asked at process 2 while the first tournament still exists, so a new room id shows that a full
  // tournament is no longer offered.
  const auto next = Answer(fifth, fifth.JoinOrCreate("tournment_100", Options("tournment_100", "t5")));
  ASSERT_NE(next.ref, 0u);
  EXPECT_NE(View(fifth, next.ref).roomId, View(*four[0], refs[0]).roomId);
}

TEST_F(SharedDirectoryTest, AKilledProcessLeavesTheDirectoryWithinTheHeartbeatTime) {
  NetClient& waiting = Connect(2);
  const auto a = Answer(waiting, waiting.JoinOrCreate("1v1_300", Options("1v1_300", "ann")));
  ASSERT_NE(a.ref, 0u);
  const std::string id = View(waiting, a.ref).roomId;
  const auto listed = Listing(redis_->port(), "1v1_300");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, id);
  EXPECT_EQ(listed[0].address, Address(2));
  // A room for two with one player seated has one seat left, which is why it is listed.
  EXPECT_EQ(listed[0].free, 1);

  // SIGKILL gives the process no chance to remove its rooms, so the listing can clear only through
  // the heartbeat running out.
  servers_[2]->Kill();
  const auto killed = std::chrono::steady_clock::now();
  // The wait is longer than the limit checked below, so a late removal is reported with its
  // measured time instead of ending as a plain timeout.
  ASSERT_TRUE(Until([&] { return Listing(redis_->port(), "1v1_300").empty(); }, 3 * kHeartbeatMs));
  const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - killed);
  // The heartbeat time plus 400 ms for polling and scheduling, 1400 ms in all.
  EXPECT_LE(gone.count(), kHeartbeatMs + 400) << "out of the listing once its heartbeat expired";

  // Nobody is sent to the dead process; the next player opens a room where it asked.
  NetClient& next = Connect(0);
  const auto b = Answer(next, next.JoinOrCreate("1v1_300", Options("1v1_300", "bob")));
  ASSERT_NE(b.ref, 0u);
  EXPECT_NE(View(next, b.ref).roomId, id);
  EXPECT_EQ(next.endpoint(), Address(0));
  // The dead process's player is timed out like any lost connection.
  EXPECT_TRUE(Until([&] { return waiting.gone(); }, 15000));

  // A process asked to stop leaves the directory at once.
  NetClient& other = Connect(1);
  ASSERT_NE(Answer(other, other.JoinOrCreate("1v1_400", Options("1v1_400", "cid"))).ref, 0u);
  ASSERT_EQ(Listing(redis_->port(), "1v1_400").size(), 1u);
  // Kill waits for the process to exit, so whatever it removes on SIGTERM is already gone when the
  // listing is read on the next line, without polling.
  servers_[1]->Kill(SIGTERM);
  EXPECT_TRUE(Listing(redis_->port(), "1v1_400").empty());
}

// One process and a Redis that goes away in the middle of a match, and comes back.
TEST_F(SharedDirectoryTest, ARedisThatStopsAnsweringStopsMatchmakingButNotTheMatches) {
  // Both players use server 2, whose log goes to a file that is read later in the test.
  NetClient &host = Connect(2), &guest = Connect(2);
  const uint32_t hr = Answer(host, host.JoinOrCreate("1v1_10", Options("1v1_10", "ann"))).ref;
  const uint32_t gr = Answer(guest, guest.JoinOrCreate("1v1_10", Options("1v1_10", "bob"))).ref;
  ASSERT_NE(hr, 0u);
  ASSERT_NE(gr, 0u);
  // Each step of the start sequence waits for the state set by the one before: ready_to_start,
  // then gameState 1 after setup, then gameState 2 after the start, and only then do both clients
  // report loading_ready.
  ASSERT_TRUE(Until([&] { return View(host, hr).Boolean("ready_to_start"); }));
  host.Send(hr, "host_start_setup_game");
  ASSERT_TRUE(Until([&] { return View(guest, gr).Number("gameState") == 1.0f; }));
  host.Send(hr, "host_start_game");
  ASSERT_TRUE(Until([&] { return View(guest, gr).Number("gameState") == 2.0f; }));
  host.Send(hr, "loading_ready");
  guest.Send(gr, "loading_ready");
  // Matches last 2 seconds here, so a value under 1.9 proves the clock is running and not merely
  // set.
  ASSERT_TRUE(Until([&] { return View(host, hr).Number("seconds_left") < 1.9f; }, 12000)) << "the match runs";
  // And one player waits in a room of its own.
  NetClient& waiting = Connect(2);
  const uint32_t wr = Answer(waiting, waiting.JoinOrCreate("1v1_20", Options("1v1_20", "dan"))).ref;
  ASSERT_NE(wr, 0u);

  // From here the running match and the waiting room must live on what server 2 holds itself.
  redis_->Stop();
  // The match plays on to its end.
  EXPECT_TRUE(Until([&] { return View(host, hr).Number("seconds_left") <= 0.0f; }, 8000));
  EXPECT_FALSE(host.gone());
  // Matchmaking is refused, cleanly, in every form, at once.
  NetClient& late = Connect(2);
  // Repeated so that a slow wait on Redis would show up in any of the tries, not just the first.
  // Each refusal must arrive within 500 ms.
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto refused = Answer(late, late.JoinOrCreate("1v1_10", Options("1v1_10", "cid")));
    EXPECT_EQ(refused.ref, 0u);
    EXPECT_EQ(refused.code, 4010);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  }
  EXPECT_EQ(Answer(late, late.Create("1v1_10", Options("1v1_10", "cid"))).code, 4010);
  EXPECT_EQ(Answer(late, late.JoinById("anyroomid", OrderedJson::object())).code, 4010);
  // Gives the server a full heartbeat period with Redis still down, so a message repeated per
  // heartbeat would be in the log by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(kHeartbeatMs));
  const std::string log = servers_[2]->ErrorLog();
  size_t lines = 0;
  // Counts the occurrences: find moves at to the next match and the increment steps past its first
  // character. Five refused requests and the failed heartbeats must still leave one line.
  for (size_t at = 0; (at = log.find("does not answer", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << "one line says so:\n" << log;

  // Back on the same port: matchmaking opens again.
  ASSERT_TRUE(redis_->Start());
  bool open = false;
  // Tries every 333 ms, up to 12 times, which allows about four seconds for the server to notice
  // that Redis is back. It stops at the first join that gets a seat.
  for (int i = 0; i < 12 && !open; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kHeartbeatMs / 3));
    open = Answer(late, late.JoinOrCreate("1v1_10", Options("1v1_10", "cid"))).ref != 0;
  }
  EXPECT_TRUE(open) << "matchmaking opens again once Redis answers";
  EXPECT_NE(servers_[2]->ErrorLog().find("answers again"), std::string::npos);
  // The restarted Redis knew nothing, yet the waiting room is listed again and found from another
  // process.
  ASSERT_TRUE(Until([&] { return Listing(redis_->port(), "1v1_20").size() == 1; }, 2000));
  NetClient& partner = Connect(0);
  const auto met = Answer(partner, partner.JoinOrCreate("1v1_20", Options("1v1_20", "eve")));
  ASSERT_NE(met.ref, 0u);
  EXPECT_EQ(View(partner, met.ref).roomId, View(waiting, wr).roomId);
  // The partner asked process 0 and was sent on to process 2, so the restored entry carries the
  // right address as well as the right room.
  EXPECT_EQ(partner.endpoint(), Address(2));
}

// Uses a single server and no fixture, so the test polls its two clients by hand. Unlike a stopped
// Redis, a paused one leaves requests unanswered, so the server has to give up by its own time
// limit.
TEST(SharedDirectoryHang, ARedisThatHangsIsWaitedForBrieflyAndSetStraightAfterwards) {
  if (!RedisServerProcess::Installed()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps)";
  RedisServerProcess redis;
  ASSERT_TRUE(redis.running());
  // A heartbeat long enough that the hang does not end the process's registration.
  RoomServerProcess server({"--redis", redis.url(), "--heartbeat-ms", "6000"});
  ASSERT_NE(server.port(), 0);
  NetClient waiting, late;
  ASSERT_TRUE(waiting.Connect("127.0.0.1", server.port()));
  ASSERT_TRUE(late.Connect("127.0.0.1", server.port()));
  // This room is opened before the pause. It is the control case: the later clean-up must leave it
  // listed.
  const auto a = waiting.WaitJoin(waiting.JoinOrCreate("1v1_71", Options("1v1_71", "ann")), 3000);
  ASSERT_TRUE(a && a->ref);
  ASSERT_EQ(Listing(redis.port(), "1v1_71").size(), 1u);

  redis.Pause();
  const auto start = std::chrono::steady_clock::now();
  const auto refused = late.WaitJoin(late.JoinOrCreate("1v1_70", Options("1v1_70", "bob")), 3000);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, 4010);
  // Bounds the whole round trip, including the time the server spends waiting for the silent Redis
  // before it refuses.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << "the server waits briefly";
  // Only the other client was serviced during the refused join, so this one is polled now to keep
  // it from falling silent.
  waiting.Poll(0);
  redis.Resume();
  // The take that was given up on still ran in Redis once it woke, opening a room nobody holds; the
  // server sets the directory straight, and its waiting room stays listed.
  const auto back = std::chrono::steady_clock::now();
  // Looks for the leftover room for up to five seconds and polls both clients between looks, so
  // neither is timed out while the server tidies the directory.
  while (!Listing(redis.port(), "1v1_70").empty() && std::chrono::steady_clock::now() - back < std::chrono::seconds(5)) {
    waiting.Poll(20);
    late.Poll(0);
  }
  EXPECT_TRUE(Listing(redis.port(), "1v1_70").empty()) << "no room listed that no process holds";
  // The clean-up must separate a room the server holds from one it does not, rather than clear
  // everything listed under its name.
  EXPECT_EQ(Listing(redis.port(), "1v1_71").size(), 1u);
}

TEST(SharedDirectoryStart, ARedisThatIsNotThereOrWillNotServeIsOneLineAndNoMatchmaking) {
  if (!RedisServerProcess::Installed()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps)";
  // Nothing on the port; a Redis that wants a password the server was not given.
  RedisServerProcess locked({"--requirepass", "not-the-servers"});
  ASSERT_TRUE(locked.running());
  // The first port has nothing listening, so connecting fails; on the second, Redis answers but
  // wants a password. The server must treat both the same way.
  for (const uint16_t port : {RedisServerProcess::FreePort(), locked.port()}) {
    RoomServerProcess server(Shared("redis://127.0.0.1:" + std::to_string(port)), true);
    ASSERT_NE(server.port(), 0) << "the server starts without its directory";
    NetClient c;
    ASSERT_TRUE(c.Connect("127.0.0.1", server.port()));
    const auto a = c.WaitJoin(c.JoinOrCreate("1v1_0", Options("1v1_0", "ann")), 3000);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->code, 4010);
    EXPECT_EQ(a->message, "matchmaking is unavailable");
    // Two heartbeat periods, long enough for repeated attempts that must not add more lines to the
    // log.
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * kHeartbeatMs));
    const std::string log = server.ErrorLog();
    size_t lines = 0;
    for (size_t at = 0; (at = log.find("does not answer", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << log;
    // Counting newlines checks the whole log, so a different warning would fail here even though
    // the count above is right.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "and nothing else:\n" << log;
    EXPECT_TRUE(server.Alive());
  }
}

TEST(SharedDirectoryStart, ABadRedisAddressIsRefusedAtStart) {
  // The rows are refused for a wrong scheme, a port above 65535, a password inside the address and
  // a missing host.
  struct Case {
    const char* url;
  } cases[] = {{"http://127.0.0.1:6379"}, {"redis://127.0.0.1:99999"}, {"redis://:secret@127.0.0.1:6379"}, {"redis://"}};
  for (const Case& c : cases) {
    rooms::RedisEndpoint e;
    std::string error;
    EXPECT_FALSE(rooms::ParseRedisUrl(c.url, e, &error)) << c.url;
    // The message must name the command-line option, so whoever starts the server can tell which
    // setting is wrong.
    EXPECT_NE(error.find("--redis"), std::string::npos);
  }
  rooms::RedisEndpoint e;
  // The port may be left out and then defaults to 6379. The error pointer may be null.
  ASSERT_TRUE(rooms::ParseRedisUrl("redis://localhost", e, nullptr));
  EXPECT_EQ(e.host, "localhost");
  EXPECT_EQ(e.port, 6379);
}

// The directory alone, with three of its clients in this process standing for three processes.
class RedisDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RedisServerProcess::Installed()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps)";
    redis_ = std::make_unique<RedisServerProcess>();
    ASSERT_TRUE(redis_->running());
    for (int i = 0; i < 3; ++i) {
      dirs_.push_back(std::make_unique<rooms::RedisDirectory>(
          rooms::RedisDirectory::Options{{"127.0.0.1", redis_->port()}, "p" + std::to_string(i),
                                         "127.0.0.1:" + std::to_string(7000 + i), kHeartbeatMs},
          log_));
      dirs_.back()->Start();
      ASSERT_TRUE(dirs_.back()->available());
    }
  }
  // Wall-clock seconds, because seat expiry times are compared between clients that stand for
  // separate processes.
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  }

  // Declared before the directories that are given it, so it outlives them on destruction.
  rooms::Log log_{rooms::LogLevel::Error};
  std::unique_ptr<RedisServerProcess> redis_;
  std::vector<std::unique_ptr<rooms::RedisDirectory>> dirs_;
};

// Three threads take seats under one name at the same time, each through its own directory. The
// results are judged only after all threads have joined.
TEST_F(RedisDirectoryTest, ProcessesTakingSeatsAtOnceNeverShareOneNorLeaveTwoRoomsHalfFull) {
  // Rooms of two and of four, asked for at the same moment by three processes.
  for (const int capacity : {2, 4}) {
    const std::string name = capacity == 2 ? "1v1_5" : "2v2_5";
    constexpr int kTakes = 1500;  // each
    // One list per thread, sized beforehand, so each thread appends to its own and no lock is
    // needed.
    std::vector<std::vector<rooms::Placement>> got(3);
    std::vector<std::thread> threads;
    for (int d = 0; d < 3; ++d)
      threads.emplace_back([&, d] {
        // Each call offers a fresh room id for the case that a room must be opened. If an open one
        // has space, that id goes unused and the placement names the existing room.
        for (int i = 0; i < kTakes; ++i)
          got[d].push_back(dirs_[d]->TakeByName({rooms::RandomId(12), name, capacity, true, true},
                                                rooms::RandomId(16), Now() + 30));
      });
    for (auto& t : threads) t.join();
    std::map<std::string, int> seats;      // room -> seats handed out
    std::map<std::string, int> openedBy;   // room -> process that opened it
    for (int d = 0; d < 3; ++d)
      for (const rooms::Placement& p : got[d]) {
        ASSERT_NE(p.where, rooms::Placement::Where::Unavailable);
        ++seats[p.roomId];
        // Records the opener, so that a seat in a room that was never reported as opened is caught
        // below.
        if (p.where == rooms::Placement::Where::Opened) openedBy[p.roomId] = d;
        // Elsewhere means another process hosts the room, so the address must never be the asking
        // directory's own.
        if (p.where == rooms::Placement::Where::Elsewhere) EXPECT_NE(p.address, "127.0.0.1:" + std::to_string(7000 + d));
      }
    int partly = 0;
    for (const auto& [room, n] : seats) {
      EXPECT_TRUE(openedBy.count(room)) << "every room was opened once";
      EXPECT_LE(n, capacity) << "no seat handed out twice";
      partly += n < capacity;
    }
    // The division rounds up. The 4500 takes need 2250 rooms of two or 1125 rooms of four. Both
    // divide evenly, so this count together with the capacity limit means that all rooms are full.
    EXPECT_EQ(seats.size(), size_t((3 * kTakes + capacity - 1) / capacity)) << "rooms filled before new ones open";
    EXPECT_LE(partly, 1);
    // Only rooms with a free seat are listed, so the listing must have as many entries as rooms
    // left partly filled.
    EXPECT_EQ(dirs_[0]->List(name).size(), size_t(partly));
  }
}

TEST_F(RedisDirectoryTest, ASeatHandedOutElsewhereIsRedeemedOnceOrGivenBackWhenItExpires) {
  const auto opened = dirs_[0]->TakeByName({"room0000000a", "1v1_9", 2, true, true}, "seat-a", Now() + 30);
  ASSERT_EQ(opened.where, rooms::Placement::Where::Opened);
  // Process 1 hands out the second seat; it is held for its reservation.
  const auto held = dirs_[1]->TakeByName({"room0000000b", "1v1_9", 2, true, true}, "seat-b", Now() + 30);
  ASSERT_EQ(held.where, rooms::Placement::Where::Elsewhere);
  EXPECT_EQ(held.roomId, "room0000000a");
  EXPECT_EQ(held.address, "127.0.0.1:7000");
  EXPECT_TRUE(dirs_[0]->List("1v1_9").empty()) << "full while the seat is held";
  // The host redeems a seat that another process handed out, which works because the reservation
  // is kept in Redis and not in either process.
  EXPECT_TRUE(dirs_[0]->Redeem("room0000000a", "seat-b"));
  EXPECT_FALSE(dirs_[0]->Redeem("room0000000a", "seat-b")) << "once";
  EXPECT_FALSE(dirs_[0]->Redeem("room0000000a", "seat-never-handed-out"));

  // A seat whose reservation runs out unredeemed comes back at the host's next heartbeat.
  ASSERT_EQ(dirs_[1]->TakeById("room0000000a", "x", Now() + 30).where, rooms::Placement::Where::NotFound) << "full";
  const auto opened2 = dirs_[0]->TakeByName({"room0000000c", "1v1_8", 2, true, true}, "seat-c", Now() + 30);
  ASSERT_EQ(opened2.where, rooms::Placement::Where::Opened);
  // The expiry is already one second in the past. Taking the seat still succeeds, which lets the
  // test see a lapse without waiting 30 seconds.
  const auto lapsing = dirs_[2]->TakeById("room0000000c", "seat-d", Now() - 1);
  ASSERT_EQ(lapsing.where, rooms::Placement::Where::Elsewhere);
  EXPECT_EQ(lapsing.roomName, "1v1_8");
  const auto start = std::chrono::steady_clock::now();
  // Waits up to three heartbeat periods for the host's heartbeat to return the lapsed seat and so
  // bring the room back into the listing.
  while (dirs_[0]->List("1v1_8").empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto listed = dirs_[0]->List("1v1_8");
  ASSERT_EQ(listed.size(), 1u);
  // One of two seats: the lapsed seat-d came back, while seat-c, which opened the room, is still
  // held.
  EXPECT_EQ(listed[0].free, 1);
  EXPECT_FALSE(dirs_[0]->Redeem("room0000000c", "seat-d")) << "given back, so no longer redeemable";

  // Closed rooms are found neither by name nor by id.
  dirs_[0]->Close("room0000000c");
  EXPECT_TRUE(dirs_[0]->List("1v1_8").empty());
  // Asked from another process than the one that closed the room, so the closing is shown to hold
  // for the shared directory and not just for the host.
  EXPECT_EQ(dirs_[1]->TakeById("room0000000c", "y", Now() + 30).where, rooms::Placement::Where::NotFound);
}

TEST_F(RedisDirectoryTest, ABatchIsCarriedOutInOrderAsItsCallsWouldBeOneByOne) {
  // The same batch for a process alone and for one sharing Redis: two takes racing for the last
  // seat of a room get it once, the second opens a new room, which a take by id later in the
  // batch finds; a room closed earlier in the batch is found neither by name nor by id.
  using Op = rooms::DirectoryCall::Op;
  using Where = rooms::Placement::Where;
  rooms::MemoryDirectory memory;
  for (rooms::RoomDirectory* dir : {static_cast<rooms::RoomDirectory*>(&memory), static_cast<rooms::RoomDirectory*>(dirs_[0].get())}) {
    SCOPED_TRACE(dir->kind());
    ASSERT_TRUE(dir->Open({"lastseat0001", "1v1_4", 2, true, true, 1}));
    ASSERT_TRUE(dir->Open({"closing00001", "2v2_4", 4, true, true, 1}));
    auto take = [](const std::string& newId, const std::string& name, int capacity) {
      rooms::DirectoryCall c;
      c.op = Op::TakeByName;
      c.room = {newId, name, capacity, true, true};
      c.seatId = "seat-" + newId;
      c.expires = Now() + 30;
      return c;
    };
    auto byId = [](Op op, const std::string& id) {
      rooms::DirectoryCall c;
      c.op = op;
      c.roomId = id;
      c.seatId = "seat-by-id-" + id;
      c.expires = Now() + 30;
      return c;
    };
    std::vector<rooms::DirectoryCall> batch = {
        take("racer0000001", "1v1_4", 2), take("racer0000002", "1v1_4", 2), byId(Op::TakeById, "racer0000002"),
        byId(Op::Close, "closing00001"), take("after0000001", "2v2_4", 4), byId(Op::TakeById, "closing00001")};
    dir->Run(batch);
    EXPECT_EQ(batch[0].placement.where, Where::Here);
    EXPECT_EQ(batch[0].placement.roomId, "lastseat0001");
    EXPECT_EQ(batch[1].placement.where, Where::Opened) << "the seat is gone, so a room opens";
    EXPECT_EQ(batch[1].placement.roomId, "racer0000002");
    EXPECT_EQ(batch[2].placement.where, Where::Here);
    EXPECT_EQ(batch[2].placement.roomId, "racer0000002");
    EXPECT_EQ(batch[4].placement.where, Where::Opened) << "the closed room is not offered";
    EXPECT_EQ(batch[5].placement.where, Where::NotFound);
    EXPECT_TRUE(dir->List("1v1_4").empty()) << "both rooms of two are full";
    const auto fours = dir->List("2v2_4");
    ASSERT_EQ(fours.size(), 1u);
    EXPECT_EQ(fours[0].id, "after0000001");
    EXPECT_EQ(fours[0].free, 3);
  }
}

TEST_F(RedisDirectoryTest, BatchesFromSeveralProcessesAtOnceNeverShareASeat) {
  // Three processes each send their takes in batches of different sizes at the same moment:
  // other processes' scripts run between a batch's, but every take stays one atomic step.
  constexpr int kRounds = 200;
  const int sizes[] = {1, 3, 8};
  std::vector<std::vector<rooms::Placement>> got(3);
  std::vector<std::thread> threads;
  for (int d = 0; d < 3; ++d)
    threads.emplace_back([&, d] {
      for (int round = 0; round < kRounds; ++round) {
        std::vector<rooms::DirectoryCall> batch(sizes[d]);
        for (rooms::DirectoryCall& c : batch) {
          c.op = rooms::DirectoryCall::Op::TakeByName;
          c.room = {rooms::RandomId(12), "1v1_6", 2, true, true};
          c.seatId = rooms::RandomId(16);
          c.expires = Now() + 30;
        }
        dirs_[d]->Run(batch);
        for (const rooms::DirectoryCall& c : batch) got[d].push_back(c.placement);
      }
    });
  for (auto& t : threads) t.join();
  std::map<std::string, int> seats;
  size_t takes = 0;
  for (const auto& placements : got)
    for (const rooms::Placement& p : placements) {
      ASSERT_NE(p.where, rooms::Placement::Where::Unavailable);
      ++seats[p.roomId];
      ++takes;
    }
  int partly = 0;
  for (const auto& [room, n] : seats) {
    EXPECT_LE(n, 2) << "room " << room << ": no seat handed out twice";
    partly += n < 2;
  }
  EXPECT_LE(partly, 1) << "no two rooms half full";
  EXPECT_EQ(seats.size(), (takes + 1) / 2);
}
