// Profile store: the per-frame reads and the end-of-frame flush, on a real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/SqliteSettingsStore.h"

namespace {

// A profile of realistic size (every per-head key of 46 heads) in a fresh folder under /tmp.
class BenchProfile {
 public:
  BenchProfile() {
    std::string pattern = "/tmp/brovanta-bench-XXXXXX";
    dir_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
    store = SqliteSettingsStore::Open(dir_ + "/profile.db").store;
    // Nine keys for each of 46 heads make 414, and "money" is one more.
    for (int i = 0; i < 46; ++i) {
      for (const char* base :
           {"open_head", "level_head", "point_speed", "point_shoot", "point_jump"}) {
        store->SetInt(base + std::to_string(i), i);
      }
      for (const char* base : {"speed", "shoot", "jump", "angle_shoot"}) {
        store->SetFloat(base + std::to_string(i), float(i));
      }
    }
    store->SetInt("money", 1200);
    // Writes the set-up now, so a later timed flush carries only the benchmark's own changes.
    store->Flush();
  }
  ~BenchProfile() {
    // The store is let go before its folder is deleted, so the database is not removed from under
    // a live store.
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<SqliteSettingsStore> store;

 private:
  std::string dir_;
};

void BM_GetExistingInt(benchmark::State& state) {
  BenchProfile profile;
  const SqliteSettingsStore& store = *profile.store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("money"));
}
BENCHMARK(BM_GetExistingInt);

// The profile never sets this key, so each read takes the path that ends in the default, 7.
void BM_GetAbsentKey(benchmark::State& state) {
  BenchProfile profile;
  const SqliteSettingsStore& store = *profile.store;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("is_achievement12", 7));
}
BENCHMARK(BM_GetAbsentKey);

void BM_Flush100ChangedKeys(benchmark::State& state) {
  BenchProfile profile;
  SqliteSettingsStore& store = *profile.store;
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("key" + std::to_string(i));
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A new value every round makes all 100 keys really change: all become 1, then 2, and so on.
    // The writes happen with the timer paused, leaving the flush alone in the measurement.
    ++round;
    for (const std::string& key : keys) store.SetInt(key, round);
    state.ResumeTiming();
    if (!store.Flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_Flush100ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
