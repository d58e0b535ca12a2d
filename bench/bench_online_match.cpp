// The online match against a real brovanta-rooms on loopback, beside the offline one, in one
// headless game process paced at 60 frames a second of real time:
//   - what a frame of each costs the game (median wall time of one engine frame);
//   - the room's state traffic down to each player in the match (the server's own count);
//   - from the host's "host_start_game" to the first frame that draws the room's match (the
//     match scene loaded in the background, "loading_ready" from both players, activation; the
//     versus screen's fixed 3-s wait before it starts loading is left out).
// The second player is a protocol client of its own on a thread of its own, pressing its commands.
// Beside the game thread's frame, the CPU time a frame costs the process: the game thread's own
// and every other thread of the game's (the room client's network thread), the second player's
// thread and the benchmark's own traffic counter left out.
// BROVANTA_BENCH_RENDERED=1 (under a display, e.g. xvfb-run) draws every frame in a window;
// BROVANTA_BENCH_SPIN=1 waits between frames busy (below).
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "boot/Boot.h"
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/SdlBackend.h"
#include "match/AutoPlayer.h"
#include "match/OnlineMatchView.h"
#include "net/NetClient.h"
#include "online/RoomController.h"
#include "platform/RoomClient.h"
#include "platform/SceneManager.h"
#include "platform/SceneObjects.h"
#include "platform/SettingsStore.h"
#include "platform/Json.h"
#include "profile/StringUtils.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMeasuredFrames = 60 * 20;  // 20 s of play

// A brovanta-rooms process on a free loopback port, for the length of the benchmark.
struct RoomServer {
  pid_t pid = -1;
  uint16_t port = 0;
  std::filesystem::path dir;
  RoomServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brovanta-bench-rooms-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    dir = pattern;
    std::ofstream(dir / "secret") << "0123456789abcdef0123456789abcdef-bench-secret\n";
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      const std::string secret = (dir / "secret").string();
      execl(BROVANTA_BINARY_DIR "/brovanta-rooms", "brovanta-rooms", "--port", "0", "--secret-file", secret.c_str(),
            "--log-level", "error", "--match-seconds", "40", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    if (f && std::fgets(line, sizeof line, f)) {
      const std::string s = line;
      port = uint16_t(std::stoi(s.substr(s.rfind(':') + 1)));
    }
    if (f) std::fclose(f);
    if (!port) throw std::runtime_error("brovanta-rooms did not start");
  }
  ~RoomServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(dir);
  }
};

// The other player, on a protocol client of its own in a thread of its own, so the game's frames
// carry only the game's own room client.
struct Bob {
  enum Phase { kJoin, kSetUp, kLoaded, kPlaying };
  std::atomic<int> phase{kJoin};
  std::atomic<bool> joined{false}, stop{false};
  std::thread thread;
  explicit Bob(uint16_t port) {
    thread = std::thread([this, port] {
      net::NetClient c;
      if (!c.Connect("127.0.0.1", port)) return;
      const auto answer = c.WaitJoin(
          c.JoinOrCreate(RoomController::RoomName("1v1", 0, RoomController::DeviceDiagonalSizeInInches()),
                         RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne,
                                                      RoomController::RoomTypes::Public, "bob", 0)),
          3000);
      if (!answer || !answer->ref) return;
      const uint32_t ref = answer->ref;
      joined = true;
      int done = kJoin, step = 0;
      while (!stop) {
        c.Poll(5);
        if (auto* view = c.room(ref)) view->inbox.clear();
        const int want = phase;
        if (want >= kSetUp && done < kSetUp) {
          c.Send(ref, "set_head", int32_t(5));
          for (const char* v : {"set_velocity", "set_shoot", "set_jumpForce", "set_angle_shot"}) c.Send(ref, v, 0.0f);
          done = kSetUp;
        }
        if (want >= kLoaded && done < kLoaded) {
          c.Send(ref, "loading_ready");
          done = kLoaded;
        }
        if (want == kPlaying && ++step % 100 == 0) {  // every half second
          c.Send(ref, step % 400 < 200 ? "start_move_left" : "stop_move_left");
          c.Send(ref, "shoot_ball");
        }
      }
      c.Leave(ref, true);
      c.Disconnect();
    });
  }
  ~Bob() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
};

bool Rendered() {
  const char* v = std::getenv("BROVANTA_BENCH_RENDERED");
  return v && *v && std::string(v) != "0";
}

// BROVANTA_BENCH_SPIN=1: the game thread waits for the next frame busy instead of asleep, so
// every frame starts on a processor that is already running (the CPU counters then count the wait).
bool Spinning() {
  const char* v = std::getenv("BROVANTA_BENCH_SPIN");
  return v && *v && std::string(v) != "0";
}

double CpuUs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// CPU time of the game thread spent inside engine frames, summed over every Pacer.
double gameThreadFrameCpuUs = 0;

struct Pacer {
  Clock::time_point next = Clock::now();
  // One engine frame at the pace of real time; returns its own cost in microseconds.
  double Frame() {
    if (Rendered()) SdlBackend::Get().PumpEvents();
    const double cpu = CpuUs(CLOCK_THREAD_CPUTIME_ID);
    const auto start = Clock::now();
    Engine::Get().Frame(1.0f / 60);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    gameThreadFrameCpuUs += CpuUs(CLOCK_THREAD_CPUTIME_ID) - cpu;
    next += std::chrono::microseconds(16667);
    if (Spinning())
      while (Clock::now() < next) {
      }
    else
      std::this_thread::sleep_until(next);
    if (Clock::now() - next > std::chrono::milliseconds(50)) next = Clock::now();
    return us;
  }
};

bool Until(const std::function<bool()>& pred, double seconds = 10) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  Pacer pace;
  while (!pred()) {
    if (Clock::now() > end) return false;
    pace.Frame();
  }
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// The CPU a stretch of frames cost: the game thread's inside its frames, and the process's over
// every thread but the ones named in `outside` (the second player) and the main thread's time
// outside frames (pacing sleeps, the traffic counter's requests).
struct CpuWindow {
  double process = CpuUs(CLOCK_PROCESS_CPUTIME_ID), main = CpuUs(CLOCK_THREAD_CPUTIME_ID);
  double inFrames = gameThreadFrameCpuUs, outside = 0;
  clockid_t other{};
  bool haveOther = false;
  void Leave(std::thread& t) {
    haveOther = pthread_getcpuclockid(t.native_handle(), &other) == 0;
    if (haveOther) outside = CpuUs(other);
  }
  // Per frame over `frames`: {the game thread in frames, the whole game process}.
  std::pair<double, double> PerFrame(int frames) const {
    const double game = gameThreadFrameCpuUs - inFrames;
    const double mainOutside = (CpuUs(CLOCK_THREAD_CPUTIME_ID) - main) - game;
    double all = CpuUs(CLOCK_PROCESS_CPUTIME_ID) - process - mainOutside;
    if (haveOther) all -= CpuUs(other) - outside;
    return {game / frames, all / frames};
  }
};

void HeadValues() {
  for (int i = 0; i < 46; ++i) {
    Prefs().SetFloat(StringUtils::Key(StringUtils::str_speed, i), 310);
    Prefs().SetFloat(StringUtils::Key(StringUtils::str_shoot, i), 11);
    Prefs().SetFloat(StringUtils::Key(StringUtils::str_jump, i), 9.11f);
    Prefs().SetFloat(StringUtils::Key(StringUtils::str_angle_shoot, i), 50);
  }
}

void BM_OfflineVersusOnlineMatch(benchmark::State& state) {
  RoomServer server;
  std::string folder = (std::filesystem::temp_directory_path() / "brovanta-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) throw std::runtime_error("cannot create a temporary folder");
  std::string error, notice;
  const bool rendered = Rendered();
  if (rendered) {
    std::string error;
    RunOptions window;
    window.headless = false;
    if (!InitWindowedBackend(window, &error)) throw std::runtime_error(error);
  }
  BootConfig boot{!rendered, folder + "/profile.db", 20261222};
  boot.rooms = "127.0.0.1:" + std::to_string(server.port);
  if (!Boot::Start(boot, &error, &notice)) throw std::runtime_error(error);
  HeadValues();
  Scenes().Register("FullTime", [] { CreateObject("results"); });

  for (auto _ : state) {
    // Offline: a friend match, the automatic player against the computer.
    Menu::mode = Menu::MODE::FRIENDMATCH;
    Loadding::leftOrRight = 1;
    Loadding::teamPlayer = 3;
    Loadding::teamAI = 5;
    Scenes().Load("Game");
    Scenes().Update();
    FindWithTag("Player")->AddComponent<AutoPlayer>();
    Pacer pace;
    std::vector<double> offline;
    for (int i = 0; i < 5 * 60; ++i) pace.Frame();  // the opening
    const CpuWindow offlineCpu;
    for (int i = 0; i < kMeasuredFrames; ++i) offline.push_back(pace.Frame());
    const auto [offlineGameCpu, offlineAllCpu] = offlineCpu.PerFrame(kMeasuredFrames);

    // Online: the room, its set-up and the start.
    Menu::mode = Menu::MODE::ONLINE_MODE;
    Scenes().Load("OnlineMode");
    Scenes().Update();
    // Each screen has a room controller of its own (the rooms outlive them), so the one in use is
    // looked up every time: one kept from the lobby is gone once the set-up screen has started.
    const auto rc = []() -> RoomController& { return RoomController::EnsureInScene(); };
    Until([&] { return rc().client != nullptr; });
    rc().playerName = "ann";
    RoomController::currentPlayer.reset();  // the last repetition's
    rc().Matchmake1v1(RoomController::RoomTypes::Public);
    Until([&] { return rc().HasJoinedRoom() && RoomController::currentPlayer.has_value(); });
    Bob bob(server.port);
    if (!Until([&] { return bob.joined && rc().IsReadyToStart(); })) state.SkipWithError("the room did not fill");
    rc().StartSetupGame();
    Until([&] { return rc().GetRoomState() == 1; });
    rc().SetPlayerHead(3);
    bob.phase = Bob::kSetUp;
    rc().SetStadium(0);
    rc().SetBall(0);
    const auto started = Clock::now();
    rc().StartGame();
    Until([&] { return rc().GetRoomState() == 2; });
    auto load = Scenes().LoadAsync(rc().IsUsingTablet() ? "TabletGame" : "Game");  // as the versus screen does
    Until([&] { return load->progress() >= 0.9f; });
    rc().ToggleLoadingReady();
    bob.phase = Bob::kLoaded;
    Until([&] { return RoomController::instance && RoomController::instance->CheckClientsLoadingReady(); });
    load->allowSceneActivation = true;
    Until([] { return OnlineMatchView::instance && !OnlineMatchView::instance->buffer().empty(); });
    const double toFirstFrame = std::chrono::duration<double>(Clock::now() - started).count();

    FindWithTag("Player")->AddComponent<AutoPlayer>();
    bob.phase = Bob::kPlaying;
    net::NetClient stats;
    stats.Connect("127.0.0.1", server.port);
    std::vector<double> online, down, roundTrip;
    for (int i = 0; i < 5 * 60; ++i) pace.Frame();  // the opening
    CpuWindow onlineCpu;
    onlineCpu.Leave(bob.thread);
    for (int i = 0; i < kMeasuredFrames; ++i) {
      online.push_back(pace.Frame());
      if (i % 120 == 119) {
        if (auto answer = stats.WaitStats(stats.RequestStats(), 500))
          down.push_back(OrderedJson::parse(*answer).value("down_Bps", 0.0));
        if (RoomController::OneVSOneRoom) roundTrip.push_back(RoomController::OneVSOneRoom->roundTripSeconds() * 1000);
      }
    }
    const auto [onlineGameCpu, onlineAllCpu] = onlineCpu.PerFrame(kMeasuredFrames);
    state.counters["offline_frame_us"] = Median(offline);
    state.counters["online_frame_us"] = Median(online);
    state.counters["online_over_offline"] = Median(online) / Median(offline);
    // Means over the measured frames.
    state.counters["offline_game_thread_cpu_us"] = offlineGameCpu;
    state.counters["online_game_thread_cpu_us"] = onlineGameCpu;
    state.counters["offline_process_cpu_us"] = offlineAllCpu;
    state.counters["online_process_cpu_us"] = onlineAllCpu;
    state.counters["process_cpu_online_over_offline"] = onlineAllCpu / offlineAllCpu;
    state.counters["down_Bps_per_player"] = Median(down);
    state.counters["round_trip_ms"] = Median(roundTrip);  // the connection's, as the game's client measures it
    state.counters["start_to_first_frame_ms"] = toFirstFrame * 1000;
    RoomController::EnsureInScene().Disconnect();
  }
  Boot::Stop();
  if (rendered) ShutdownWindowedBackend();
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_OfflineVersusOnlineMatch)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
