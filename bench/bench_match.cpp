// A whole 90-s friend match simulated headless, the automatic player against the computer: from
// loading "Game" to the request for the results scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "boot/Boot.h"
#include "engine/Engine.h"
#include "match/AutoPlayer.h"
#include "platform/SceneManager.h"
#include "platform/SceneObjects.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

namespace {

void BM_FullMatch(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "brovanta-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create a temporary folder");
  std::string error, notice;
  if (!Boot::Start({true, folder + "/profile.db", 20261222}, &error, &notice)) throw std::runtime_error(error);
  // The player's head values, as the roster would have stored them.
  Prefs().SetFloat(StringUtils::Key(StringUtils::str_speed, 0), 310);
  Prefs().SetFloat(StringUtils::Key(StringUtils::str_shoot, 0), 11);
  Prefs().SetFloat(StringUtils::Key(StringUtils::str_jump, 0), 9.11f);
  Prefs().SetFloat(StringUtils::Key(StringUtils::str_angle_shoot, 0), 50);

  bool ended = false;
  Scenes().Register("FullTime", [&ended] { ended = true; });
  long frames = 0;
  for (auto _ : state) {
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::leftOrRight = int(frames % 2);
    Loadding::teamPlayer = 1;
    Loadding::teamAI = 2;
    ended = false;
    Scenes().Load("Game");
    Scenes().Update();
    FindWithTag("Player")->AddComponent<AutoPlayer>();
    // 90 s of play, the 4-s opening and the 3-s end, with room to spare.
    for (int i = 0; i < 100 * 60 && !ended; ++i, ++frames) Engine::Get().Frame(1.0f / 60);
    if (!ended) state.SkipWithError("the match did not end");
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
  Boot::Stop();
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_FullMatch)->Unit(benchmark::kMillisecond)->Iterations(4)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
