// brovanta-loadgen: bot clients on loopback that join a room server through matchmaking, play
// random commands and leave; optional junk clients send random bytes all the while. Bounded in
// count and time. It ends with one line of the server's own figures:
//   rooms R players P seated S refused F tick_p99_ms T down_Bps D up_Bps U
// (down and up per player in play).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/NetClient.h"
#include "net/Payloads.h"
#include "online/CommandMessages.h"

namespace {

using Clock = std::chrono::steady_clock;
// Upper limits that ParseArgs enforces and the usage text prints.
constexpr int kMaxRooms = 5000, kMaxSeconds = 600, kMaxJunk = 2000;

// A run without arguments uses these values: ten 1v1 rooms, so 20 bots.
struct Options {
  std::string host = "127.0.0.1";
  uint16_t port = 2567;
  int rooms = 10, seconds = 10, junk = 0, threads = 4;
  std::string mode = "1v1";
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// How often a bot's command changes in a 0.02-s step: about what the game's automatic player does
// over whole matches (its recorded commands give ~1.8 changes of the run a second, about a third
// of them a turn, so ~2.5 run messages, and ~0.3 presses; ~2.1 steps a second with a message).
constexpr double kStep = 0.02, kRunChangesPerSecond = 1.8, kPressesPerSecond = 0.3;

// One bot: joins, walks its room through the set-up when it is the host, loads, then plays: each
// 0.02-s step it holds a run and now and then presses jump or shoot, and sends what the game's
// online match sends for that step (the run's start and stop as it changes, one message per
// press), all of a step in one datagram.
struct Bot {
  net::NetClient client;
  std::mt19937 rng;
  uint32_t request = 0, room = 0, tournament = 0;
  bool joined = false, refused = false, loaded = false, setup = false, started = false, ready = false;
  double nextStep = 0;
  int8_t run = 0;
  CommandMessages messages;
  int index = 0;

  // The seed depends on the index alone, so a bot draws the same random sequence in every run.
  explicit Bot(int i) : rng(uint32_t(i) * 7919u + 1), index(i) {}

  void Update(const Options& o, double now) {
    client.Poll(0);
    if (!client.connected() || refused) return;
    if (!request) {
      OrderedJson opt;
      if (o.mode == "2v2") opt["is2v2"] = true;
      opt["name"] = "bot" + std::to_string(index);
      if (o.mode == "tournament") {
        opt["fee"] = 500;
        request = client.JoinOrCreate("tournment_500", opt);
      } else {
        opt["amount_coins"] = 100;
        request = client.JoinOrCreate(o.mode == "2v2" ? "2v2_100" : "1v1_100", opt);
      }
      return;
    }
    if (!joined) {
      if (auto a = client.WaitJoin(request, 0)) {
        joined = a->ref != 0;
        refused = !joined;
        (o.mode == "tournament" ? tournament : room) = a->ref;
      }
      return;
    }
    if (pendingSeat) {
      if (auto a = client.WaitJoin(request, 0)) {
        pendingSeat = false;
        room = a->ref;
      }
      return;
    }
    if (tournament) {
      net::NetClient::RoomView* t = client.room(tournament);
      if (t && !ready) {
        client.Send(tournament, "mark_ready");
        ready = true;
      }
      if (t && t->Number("tournmentStage") == 1 && !readyFinal) {
        client.Send(tournament, "mark_ready");
        readyFinal = true;
      }
      if (auto entry = t ? t->Take("tournament_match_entry") : std::nullopt) {
        if (room) client.Leave(room);
        room = 0;
        loaded = setup = started = false;
        request = client.ConsumeSeatReservation(std::get<std::string>(entry->payload));
        pendingSeat = true;
        return;
      }
    }
    net::NetClient::RoomView* r = room ? client.room(room) : nullptr;
    if (!r || r->left) return;
    const int phase = int(r->Number("gameState"));
    const bool host = r->sessionId == "0";
    if (host && phase == 0 && r->Boolean("ready_to_start") && !setup) {
      client.Send(room, "host_start_setup_game");
      setup = true;
    }
    if (phase == 1 && !started) {
      client.Send(room, "set_head", int32_t(1 + rng() % 46));
      client.Send(room, "set_velocity", 330.0f);
      client.Send(room, "set_shoot", 11.0f);
      client.Send(room, "set_jumpForce", 9.3f);
      client.Send(room, "set_angle_shot", 55.0f);
      if (host) {
        client.Send(room, "set_stadium", int32_t(0));
        client.Send(room, "set_ball", int32_t(0));
        client.Send(room, "host_start_game");
      }
      started = true;
    }
    if (phase == 2 && !loaded) {
      client.Send(room, "loading_ready");
      loaded = true;
    }
    r->inbox.clear();
    if (phase == 2 && now >= nextStep) {
      // The steps missed since the last call, as one step's command (the game sends per frame).
      const int steps = nextStep == 0 ? 1 : 1 + int((now - nextStep) / kStep);
      nextStep = (nextStep == 0 ? now : nextStep) + steps * kStep;
      std::uniform_real_distribution<double> u(0, 1);
      sim::PlayerCommand c;
      for (int k = 0; k < steps; ++k) {
        if (u(rng) < kRunChangesPerSecond * kStep) run = int8_t((run + 2 + int(rng() % 2)) % 3 - 1);
        if (u(rng) < kPressesPerSecond * kStep) (rng() % 2 ? c.jump : c.kick) = true;
      }
      c.run = run;
      for (const std::string& m : messages.For(c)) client.Send(room, m);
    }
  }

  bool pendingSeat = false, readyFinal = false;
};

struct Junk {
  net::NetClient client;
  std::mt19937 rng;
  // With the offset and at most 2000 junk clients, no seed here equals that of a bot.
  explicit Junk(int i) : rng(uint32_t(i) + 100003u) {}
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--server") {
      const auto colon = v.rfind(':');
      if (colon == std::string::npos) return false;
      o.host = v.substr(0, colon);
      o.port = uint16_t(std::atoi(v.c_str() + colon + 1));
    } else if (a == "--rooms") o.rooms = std::atoi(v.c_str());
    else if (a == "--seconds") o.seconds = std::atoi(v.c_str());
    else if (a == "--mode") o.mode = v;
    else if (a == "--junk") o.junk = std::atoi(v.c_str());
    else if (a == "--threads") o.threads = std::atoi(v.c_str());
    else return false;
  }
  // The program name plus whole pairs is an odd count; an even one means a flag without its value,
  // which the loop above does not look at.
  if (argc % 2 == 0) return false;
  // Loopback only: this program is a load test, not a tool against someone else's server.
  if (o.host != "localhost" && o.host.rfind("127.", 0) != 0) {
    std::fprintf(stderr, "brovanta-loadgen: --server must be on loopback (127.x.x.x or localhost)\n");
    return false;
  }
  // Text that is not a number was read as 0, which this check turns down for rooms, seconds and
  // threads.
  if (o.rooms < 1 || o.rooms > kMaxRooms || o.seconds < 1 || o.seconds > kMaxSeconds || o.junk < 0 ||
      o.junk > kMaxJunk || o.threads < 1 || o.threads > 16 ||
      (o.mode != "1v1" && o.mode != "2v2" && o.mode != "tournament"))
    return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: brovanta-loadgen --server 127.0.0.1:PORT --rooms N (1..%d) --seconds S (1..%d)\n"
                 "                        [--mode 1v1|2v2|tournament] [--junk J (0..%d)] [--threads T]\n",
                 kMaxRooms, kMaxSeconds, kMaxJunk);
    return 2;
  }
  const int perRoom = o.mode == "1v1" ? 2 : 4;
  const int botCount = o.mode == "tournament" ? o.rooms * 4 : o.rooms * perRoom;
  std::vector<std::unique_ptr<Bot>> bots;
  for (int i = 0; i < botCount; ++i) bots.push_back(std::make_unique<Bot>(i));
  std::vector<std::unique_ptr<Junk>> junk;
  for (int i = 0; i < o.junk; ++i) junk.push_back(std::make_unique<Junk>(i));

  const auto start = Clock::now();
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < o.threads; ++t) {
    threads.emplace_back([&, t] {
      // Bots connect a few at a time so the server's handshakes stay spread out.
      size_t connecting = size_t(t);
      while (!stop) {
        const double now = Seconds(start);
        for (int k = 0; k < 20 && connecting < bots.size(); ++k, connecting += size_t(o.threads))
          bots[connecting]->client.StartConnect(o.host, o.port);
        for (size_t i = size_t(t); i < std::min(connecting, bots.size()); i += size_t(o.threads)) {
          bots[i]->Update(o, now);
        }
        for (size_t i = size_t(t); i < junk.size(); i += size_t(o.threads)) {
          Junk& j = *junk[i];
          if (j.client.gone() || (!j.client.connected() && now > 1 && (j.rng() % 100) == 0)) {
            j.client.~NetClient();
            new (&j.client) net::NetClient();
            j.client.StartConnect(o.host, o.port);
          }
          j.client.Poll(0);
          if (j.client.connected() && j.rng() % 4 == 0) {
            std::vector<uint8_t> bytes(j.rng() % 48);
            for (auto& b : bytes) b = uint8_t(j.rng());
            j.client.SendRaw(bytes, uint8_t(j.rng() % 2), j.rng() % 2);
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  while (Seconds(start) < o.seconds) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  stop = true;
  for (auto& t : threads) t.join();

  // The server's figures, read while every room still plays.
  net::NetClient probe;
  std::string stats;
  if (probe.Connect(o.host, o.port)) {
    const uint32_t id = probe.RequestStats();
    auto done = [&] {
      for (auto& b : bots) b->client.Poll(0);
      probe.Poll(1);
      return false;
    };
    for (int i = 0; i < 500 && stats.empty(); ++i) {
      done();
      if (auto s = probe.WaitStats(id, 0)) stats = *s;
    }
  }
  int joined = 0, refused = 0, playing = 0;
  std::vector<uint32_t> roundTrips;  // ENet's smoothed round trip of each bot in play
  for (auto& b : bots) {
    joined += b->joined;
    refused += b->refused;
    if (b->room && b->client.room(b->room) && b->client.room(b->room)->Number("gameState") == 2) {
      ++playing;
      roundTrips.push_back(b->client.RoundTripMs());
    }
  }
  std::sort(roundTrips.begin(), roundTrips.end());
  auto trip = [&](double q) { return roundTrips.empty() ? 0u : roundTrips[size_t(q * double(roundTrips.size() - 1))]; };
  std::printf("bots %d joined %d refused %d in play %d junk %d, %d s, round trip p50 %u ms p90 %u ms\n", botCount,
              joined, refused, playing, o.junk, o.seconds, trip(0.5), trip(0.9));
  for (auto& b : bots) {
    if (b->room) b->client.Leave(b->room);
    if (b->tournament) b->client.Leave(b->tournament);
    b->client.Poll(0);
  }
  const OrderedJson s = OrderedJson::parse(stats.empty() ? "{}" : stats, nullptr, false);
  if (!s.is_object() || s.empty()) {
    std::printf("no stats answer from the server\n");
    return 1;
  }
  std::printf("server: threads %d, hosts %d, tick p50 %.3f ms, malformed %lld, cut %d, rate-limited %d, refused messages %d, "
              "datagrams a second per player down %.1f up %.1f\n",
              s.value("threads", 0), s.value("hosts", 1), s.value("tick_p50_ms", 0.0), (long long)s.value("malformed", 0LL),
              s.value("cut", 0), s.value("rate_limited", 0), s.value("refused_messages", 0),
              s.value("down_datagrams_per_s", 0.0), s.value("up_datagrams_per_s", 0.0));
  std::printf("rooms %d players %d seated %d refused %d tick_p99_ms %.3f down_Bps %d up_Bps %d\n", s.value("rooms", 0),
              s.value("clients", 0) - 1, s.value("seated", 0), s.value("refused", 0), s.value("tick_p99_ms", 0.0),
              int(s.value("down_Bps", 0.0)), int(s.value("up_Bps", 0.0)));
  return 0;
}
