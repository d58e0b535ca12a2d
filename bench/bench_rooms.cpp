// The room server's own work per playing room, without the network: N one-against-one rooms whose
// two players press random buttons at the load generator's pace (one command every 0.1 to 0.4 s),
// each ticked every 0.02 s with its state written at 25 Hz. "rooms/s" is room ticks a second of one
// thread: 50 of them a second are one room in play, so rooms/s / 50 is the rooms a core could step
// if it did nothing else. In the server the network's work between two ticks pushes the rooms out
// of the caches; THRASH_MB=N sweeps that many megabytes between ticks (untimed) to show it. Like the
// server, each room asks for the next one's memory to be loaded while it ticks (MatchRoom::Prefetch);
// NO_PREFETCH=1 leaves that out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "RoomsFixture.h"
#include "rooms/MatchRoom.h"

namespace {

using namespace rooms;


struct PlayingRoom {
  std::unique_ptr<MatchRoom> room;
  std::mt19937 rng;
  double next[2] = {0, 0};

  PlayingRoom(uint32_t ref, uint64_t seed) : rng(uint32_t(seed)) {
    MatchRoomOptions o;
    o.id = "room" + std::to_string(ref);
    o.name = "1v1_100";
    o.amountCoins = 100;
    o.seed = seed;
    room = std::make_unique<MatchRoom>(ref, o, BenchRoomContent(), QuietRoomLog());
    room->Join(1, "left");
    room->Join(2, "right");
    Send(1, "host_start_setup_game");
    for (uint32_t c : {1u, 2u}) {
      Send(c, "set_head", int32_t(1 + rng() % 46));
      Send(c, "set_velocity", 330.0f);
    }
    Send(1, "host_start_game");
    Send(1, "loading_ready");
    Send(2, "loading_ready");
    room->outbox().clear();
  }

  void Send(uint32_t client, const std::string& type, net::Payload payload = {}) {
    room->OnMessage(client, net::MessagePacket{room->ref(), type, std::move(payload)});
  }

  void Tick(double now) {
    static const char* kCommands[] = {"start_move_left", "stop_move_left", "start_move_right", "stop_move_right",
                                      "jump", "shoot_ball", "jump", "shoot_ball"};
    for (int p = 0; p < 2; ++p)
      if (now >= next[p]) {
        Send(uint32_t(p + 1), kCommands[rng() % 8]);
        next[p] = now + 0.1 + double(rng() % 300) / 1000;
      }
    room->Tick();
    room->outbox().clear();
  }
};

const bool kPrefetch = !std::getenv("NO_PREFETCH");

void BM_RoomTicks(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<PlayingRoom> rooms;
  rooms.reserve(size_t(n));
  uint64_t seed = 1;
  auto refill = [&] {
    rooms.clear();
    for (int i = 0; i < n; ++i) rooms.emplace_back(uint32_t(i + 1), seed++);
  };
  refill();
  // Past the opening: the ball is in play.
  double now = 0;
  for (int t = 0; t < 50 * 5; ++t, now += 0.02)
    for (PlayingRoom& r : rooms) r.Tick(now);
  static std::vector<char> thrash(size_t(std::getenv("THRASH_MB") ? std::atoi(std::getenv("THRASH_MB")) : 0) << 20);
  for (auto _ : state) {
    if (!thrash.empty()) {
      state.PauseTiming();
      for (size_t k = 0; k < thrash.size(); k += 64) thrash[k]++;
      state.ResumeTiming();
    }
    for (size_t i = 0; i < rooms.size(); ++i) {
      if (kPrefetch && i + 2 < rooms.size()) rooms[i + 2].room->PrefetchFootprint();
      if (kPrefetch && i + 1 < rooms.size()) rooms[i + 1].room->Prefetch();
      rooms[i].Tick(now);
    }
    now += 0.02;
    if (!rooms.front().room->matchRunning()) {
      state.PauseTiming();
      refill();
      now = 0;
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
  state.counters["us_per_room_tick"] =
      benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RoomTicks)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
