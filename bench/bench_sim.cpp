// The match simulation alone: one step of a 1v1 match with the ball in play, and a whole 90-s
// match of the automatic player against the computer (about 4,700 steps with the opening and the
// end).
#include <benchmark/benchmark.h>

#include <vector>

#include "sim/AutoPilot.h"
#include "sim/MatchSim.h"
#include "sim/OpponentBrain.h"

namespace {

using namespace sim;

MatchConfig Config(uint64_t seed) {
  return MatchConfig::PersonAgainstComputer(Side::Left, 1, {310, 11, 9.11f, 50}, 20, seed);
}

std::vector<PlayerCommand> Commands(const MatchSim& m, AutoPilot& pilot) {
  return {pilot.Decide(m.state()), OpponentBrain::Decide(m.state(), 1, m.config())};
}

void BM_SimStep(benchmark::State& state) {
  uint64_t seed = 1;
  auto fresh = [&] {
    MatchSim m(Config(seed++));
    AutoPilot pilot(0);
    while (m.state().step < 50 * 10) m.Step(Commands(m, pilot));  // past the opening, ball in play
    return m;
  };
  MatchSim m = fresh();
  AutoPilot pilot(0);
  const std::vector<PlayerCommand> idle(2);
  for (auto _ : state) {
    m.Step(idle);
    benchmark::DoNotOptimize(m.state().ball.position);
    if (m.state().ended) {
      state.PauseTiming();
      m = fresh();
      state.ResumeTiming();
    }
  }
}

void BM_SimStepWithDecisions(benchmark::State& state) {
  MatchSim m(Config(3));
  AutoPilot pilot(0);
  while (m.state().step < 50 * 10) m.Step(Commands(m, pilot));
  for (auto _ : state) {
    m.Step(Commands(m, pilot));
    if (m.state().ended) {
      state.PauseTiming();
      m = MatchSim(Config(m.state().step));
      state.ResumeTiming();
    }
  }
}

void BM_SimWholeMatch(benchmark::State& state) {
  uint64_t seed = 1;
  for (auto _ : state) {
    MatchSim m(Config(seed++));
    AutoPilot pilot(0);
    while (!m.state().ended) m.Step(Commands(m, pilot));
    benchmark::DoNotOptimize(m.state().score);
  }
}

}  // namespace

BENCHMARK(BM_SimStep)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SimStepWithDecisions)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SimWholeMatch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
