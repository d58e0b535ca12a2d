// A fingerprint of what the simulation and the room server compute, for checking that a change
// meant only to make them cheaper changes nothing: the same number before and after means every
// step of every match below came out bit for bit the same.
//   step_hash            prints "sim HASH steps N" and "rooms HASH ticks N bytes B"
//   step_hash --expect SIM ROOMS   exits 1 when either differs
// The matches: a person (the automatic player) against the computer on both sides, every goal
// variant and obstacle layout, golden goals, survival with the save-me offer taken and declined,
// two against two, and persons pressing random buttons with both items; each step folds the
// match's own hash and its events in. The rooms: one-against-one, two-against-two and tournament
// rooms played from random command messages to the end, a chat message and a leave on the way;
// every byte each room queues for sending is folded in, with its addressing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RoomsFixture.h"
#include "rooms/MatchRoom.h"
#include "sim/AutoPilot.h"
#include "sim/MatchSim.h"
#include "sim/OpponentBrain.h"

namespace {

struct Fnv {
  uint64_t h = 1469598103934665603ULL;
  void Mix(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ULL;
    }
  }
  template <class T>
  void Add(const T& v) {
    Mix(&v, sizeof v);
  }
};

using namespace sim;

enum class Drive { Auto, Random };

// Plays one match to its end (or the step limit) and folds every step into `fnv`.
long PlayMatch(const MatchConfig& config, Drive drive, Fnv& fnv, int saveMeAnswers = 0) {
  MatchSim m(config);
  std::vector<AutoPilot> pilots;
  for (int i = 0; i < int(config.players.size()); ++i) pilots.emplace_back(i);
  std::mt19937 rng(uint32_t(config.seed * 7919 + 13));
  std::vector<PlayerCommand> commands(config.players.size());
  long steps = 0;
  for (int n = 0; n < 50 * 400 && !m.state().ended; ++n) {
    const MatchState& s = m.state();
    if (s.goldenGoalPending) m.StartGoldenGoal();
    if (s.saveMePending) m.AnswerSaveMe(saveMeAnswers-- > 0);
    for (int i = 0; i < s.playerCount; ++i) {
      PlayerCommand& c = commands[size_t(i)];
      if (s.players[size_t(i)].kind == PlayerKind::Computer) {
        c = OpponentBrain::Decide(s, i, config);
      } else if (drive == Drive::Auto) {
        c = pilots[size_t(i)].Decide(s);
      } else {
        const uint32_t r = rng();
        c = {};
        c.run = int8_t(int(r % 3) - 1);
        c.jump = (r >> 4) % 11 == 0;
        c.kick = (r >> 8) % 5 == 0;
        c.fire = (r >> 12) % 7 == 0;
        c.x2 = (r >> 16) % 400 == 0;
        c.ice = (r >> 20) % 400 == 0;
      }
    }
    m.Step(commands);
    ++steps;
    fnv.Add(m.Hash());
    for (const MatchEvent& e : m.state().events) {
      fnv.Add(e.type), fnv.Add(e.player), fnv.Add(e.side), fnv.Add(e.value);
    }
  }
  fnv.Add(m.state().score);
  return steps;
}

long HashMatches(Fnv& fnv) {
  const HeadValues values{310, 11, 9.11f, 50};
  long steps = 0;
  uint64_t seed = 1;
  for (Side side : {Side::Left, Side::Right})
    for (int variant = 0; variant < 3; ++variant)
      for (int obstacle = -1; obstacle < 8; ++obstacle) {
        MatchConfig c = MatchConfig::PersonAgainstComputer(side, 1 + int(seed % 46), values, 1 + int(seed * 5 % 46), seed);
        c.goalVariant = variant;
        c.obstacle = obstacle;
        c.matchSeconds = 45;
        steps += PlayMatch(c, Drive::Auto, fnv);
        ++seed;
      }
  // Golden goals: short matches, many of them drawn at time-up.
  for (int k = 0; k < 6; ++k, ++seed) {
    MatchConfig c = MatchConfig::PersonAgainstComputer(k % 2 ? Side::Right : Side::Left, 3, values, 12 + k, seed);
    c.goldenGoal = true;
    c.matchSeconds = 5 + k;
    steps += PlayMatch(c, Drive::Auto, fnv);
  }
  // Survival: the first person's goal wins; lives run out and the save-me offer is answered.
  for (int k = 0; k < 4; ++k, ++seed) {
    MatchConfig c = MatchConfig::PersonAgainstComputer(Side::Left, 7, values, 30 + k, seed);
    c.firstGoalDecides = true;
    c.lives = 1 + k % 2;
    c.saveMeOffers = 2;
    c.computerItems = k % 2 == 0;
    steps += PlayMatch(c, Drive::Auto, fnv, k % 3);
  }
  // Persons only, as the room server plays them: random buttons, both items; 1v1 and 2v2.
  for (int players : {2, 4})
    for (int k = 0; k < 4; ++k, ++seed) {
      MatchConfig c;
      for (int i = 0; i < players; ++i)
        c.players.push_back({.side = i % 2 ? Side::Right : Side::Left, .head = 1 + int((seed + i) % 46),
                             .kind = PlayerKind::Person, .values = values});
      c.matchSeconds = 40;
      c.goalVariant = k % 3;
      c.goldenGoal = k == 3;
      c.seed = seed;
      steps += PlayMatch(c, Drive::Random, fnv);
    }
  // Two against two with the automatic players.
  for (int k = 0; k < 2; ++k, ++seed) {
    MatchConfig c;
    for (int i = 0; i < 4; ++i)
      c.players.push_back({.side = i % 2 ? Side::Right : Side::Left, .head = 1 + int((seed * 3 + i) % 46),
                           .kind = PlayerKind::Person, .values = values});
    c.matchSeconds = 40;
    c.seed = seed;
    steps += PlayMatch(c, Drive::Auto, fnv);
  }
  return steps;
}

// ---- Rooms ----

using namespace rooms;


struct HashedRoom {
  std::unique_ptr<MatchRoom> room;
  std::mt19937 rng;
  int players;
  std::vector<double> next;
  int leaveAt;  // a tick at which the last player leaves (-1 never)
  int chatAt;

  HashedRoom(uint32_t ref, uint64_t seed, int kind) : rng(uint32_t(seed)) {
    MatchRoomOptions o;
    o.id = "room" + std::to_string(ref);
    o.is2v2 = kind == 1;
    o.tournament = kind == 2;
    o.name = o.is2v2 ? "2v2_100" : "1v1_100";
    o.amountCoins = 100;
    o.matchSeconds = kind == 2 ? 20 : 30;
    o.seed = seed;
    players = o.is2v2 ? 4 : 2;
    next.assign(size_t(players), 0);
    room = std::make_unique<MatchRoom>(ref, o, BenchRoomContent(), QuietRoomLog());
    for (int p = 0; p < players; ++p) room->Join(uint32_t(p + 1), "player" + std::to_string(p));
    Send(1, "host_start_setup_game");
    for (int p = 0; p < players; ++p) {
      Send(uint32_t(p + 1), "set_head", int32_t(1 + rng() % 46));
      Send(uint32_t(p + 1), "set_velocity", 330.0f);
      Send(uint32_t(p + 1), "set_shoot", float(rng() % 20));
    }
    Send(1, "set_stadium", int32_t(0));
    Send(1, "host_start_game");
    for (int p = 0; p < players; ++p) Send(uint32_t(p + 1), "loading_ready");
    leaveAt = rng() % 5 == 0 ? int(300 + rng() % 1000) : -1;
    chatAt = int(rng() % 1500);
  }

  void Send(uint32_t client, const std::string& type, net::Payload payload = {}) {
    room->OnMessage(client, net::MessagePacket{room->ref(), type, std::move(payload)});
  }

  void Tick(int tick, Fnv& fnv, long& bytes) {
    static const char* kCommands[] = {"start_move_left", "stop_move_left", "start_move_right", "stop_move_right",
                                      "jump", "shoot_ball", "jump", "shoot_ball", "shoot_fire", "use_x2", "use_ice"};
    const double now = tick * 0.02;
    for (int p = 0; p < players; ++p)
      if (now >= next[size_t(p)]) {
        const uint32_t r = rng();
        Send(uint32_t(p + 1), kCommands[r % 100 < 98 ? r % 8 : 8 + r % 3]);
        next[size_t(p)] = now + 0.1 + double(rng() % 300) / 1000;
      }
    if (tick == chatAt) Send(1, "send_message", int32_t(5));
    if (tick == leaveAt) room->Leave(uint32_t(players));
    room->Tick();
    for (const Outgoing& o : room->outbox()) {
      fnv.Add(o.client), fnv.Add(o.except), fnv.Add(o.channel), fnv.Add(o.reliable);
      fnv.Add(o.bytes->size());
      bytes += long(o.bytes->size());
      fnv.Mix(o.bytes->data(), o.bytes->size());
    }
    room->outbox().clear();
  }
};

long HashRooms(Fnv& fnv, long& bytes) {
  std::vector<HashedRoom> rooms;
  for (int i = 0; i < 120; ++i) rooms.emplace_back(uint32_t(i + 1), uint64_t(1000 + i), i % 6 == 5 ? 1 : i % 6 == 4 ? 2 : 0);
  for (HashedRoom& r : rooms) {
    for (const Outgoing& o : r.room->outbox()) bytes += long(o.bytes->size()), fnv.Mix(o.bytes->data(), o.bytes->size());
    r.room->outbox().clear();
  }
  long ticks = 0;
  for (int t = 0; t < 50 * 60; ++t)
    for (HashedRoom& r : rooms) {
      if (!r.room->matchRunning() && t > 0 && r.room->result()) continue;
      r.Tick(t, fnv, bytes);
      ++ticks;
    }
  for (HashedRoom& r : rooms) {
    const auto res = r.room->result();
    fnv.Add(res ? res->winnerSide : -9), fnv.Add(res ? res->goalsLeft : -9), fnv.Add(res ? res->goalsRight : -9);
    const std::vector<uint8_t> full = r.room->FullState();
    bytes += long(full.size());
    fnv.Mix(full.data(), full.size());
  }
  return ticks;
}

}  // namespace

int main(int argc, char** argv) {
  Fnv matches, rooms;
  const long steps = HashMatches(matches);
  long bytes = 0;
  const long ticks = HashRooms(rooms, bytes);
  std::printf("sim %016llx steps %ld\n", (unsigned long long)matches.h, steps);
  std::printf("rooms %016llx ticks %ld bytes %ld\n", (unsigned long long)rooms.h, ticks, bytes);
  if (argc == 4 && std::strcmp(argv[1], "--expect") == 0) {
    const bool same = std::strtoull(argv[2], nullptr, 16) == matches.h && std::strtoull(argv[3], nullptr, 16) == rooms.h;
    std::printf("%s\n", same ? "same" : "DIFFERENT");
    return same ? 0 : 1;
  }
  return 0;
}
