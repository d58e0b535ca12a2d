#include "engine/Runtime.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/SdlBackend.h"
#include "engine/SdlRenderDevice.h"
#include "engine/WorldRenderSystem.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60;

// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const size_t rank = size_t(std::max(1.0, std::ceil(fraction * double(sorted.size()))));
  return sorted[std::min(rank, sorted.size()) - 1];
}

int Fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

// Waits out the rest of the frame so frames start at a steady rate; a frame that ran late moves the
// schedule instead of being made up for with a burst of short frames.
class FramePacer {
 public:
  void Wait(int frameRate) {
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t freq = SDL_GetPerformanceFrequency();
    if (frameRate <= 0) {
      deadline_ = now;
      return;
    }
    const uint64_t period = freq / uint64_t(frameRate);
    deadline_ = deadline_ == 0 ? now + period : deadline_ + period;
    if (deadline_ + period < now) deadline_ = now;  // more than a frame late: start afresh
    if (deadline_ > now) SDL_Delay(Uint32((deadline_ - now) * 1000 / freq));
  }

 private:
  uint64_t deadline_ = 0;
};

// CPU time of every thread of the process so far, in ms (Mesa's software renderer draws on
// threads of its own).
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The floor under every frame: clearing and presenting an empty picture, timed the same way.
// The device's shortcuts are off meanwhile, so every empty frame is really cleared (kept, an
// unchanged empty frame would draw nothing at all).
std::vector<double> EmptyFrameMs(int frames) {
  const bool shortcuts = Renderer().shortcuts();
  Renderer().SetShortcuts(false);
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Renderer().Clear(Color::Black());
    Renderer().Present();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  Renderer().SetShortcuts(shortcuts);
  std::sort(ms.begin(), ms.end());
  return ms;
}

}  // namespace

void InstallEngineSystems(std::initializer_list<EngineSystem*> beforeWorld,
                          std::initializer_list<EngineSystem*> afterWorld) {
  Engine& engine = Engine::Get();
  for (EngineSystem* s : beforeWorld) engine.AddSystem(s);
  engine.AddSystem(&WorldRenderSystem::Get());
  for (EngineSystem* s : afterWorld) engine.AddSystem(s);
}

bool InitWindowedBackend(const RunOptions& options, std::string* error) {
  if (!SdlRenderDevice::FontsPresent(error)) return false;
  return SdlBackend::Get().OpenWindow(options.width, options.height, error);
}

void ShutdownWindowedBackend() { SdlBackend::Get().CloseWindow(); }

// The moment the process started, as near as a static can tell: the start-up benchmark reports
// the first drawn frame against it.
static const auto processStart = std::chrono::steady_clock::now();

int RunLoop(const RunOptions& options) {
  Engine& engine = Engine::Get();
  if (options.seed) SeedRandom(*options.seed);
  const bool wantShot = !options.screenshotPath.empty();

  SdlRenderDevice* device = nullptr;  // where the screenshot comes from
  if (options.headless) {
    if (wantShot) {
      std::string error;
      if (!SdlRenderDevice::FontsPresent(&error)) return Fail(error);
      auto offscreen = SdlRenderDevice::Offscreen(options.width, options.height, &error);
      if (!offscreen) return Fail("brovanta: " + error);
      device = offscreen.get();
      SetRenderDevice(std::move(offscreen));
    }
  } else {
    std::string error;
    if (!InitWindowedBackend(options, &error)) return Fail(error);
    device = SdlBackend::Get().device();
  }

  std::vector<double> frameMs;
  double firstFrameAfterStartMs = 0;
  FramePacer pacer;
  auto last = std::chrono::steady_clock::now();
  bool firstFrame = true, shotTaken = false, shotDue = false;
  int exitCode = 0;
  double benchCpuStartMs = 0;
  while (!engine.quitRequested()) {
    float dt = kHeadlessFrame;
    if (!options.headless) {
      SdlBackend::Get().PumpEvents();
      if (engine.quitRequested()) break;
      const auto now = std::chrono::steady_clock::now();
      dt = firstFrame ? 1.0f / float(std::max(engine.targetFrameRate, 1)) : std::chrono::duration<float>(now - last).count();
      last = now;
      firstFrame = false;
    }
    // The screenshot is of the first frame that ends at or after the requested game time.
    const bool shotFrame =
        wantShot && !shotTaken &&
        (options.screenshotDue ? shotDue
                               : engine.realTime + std::min(dt, Time::kMaxFrameTime) >= options.screenshotAfter - 1e-6);
    if (device && options.headless) device->SetDrawing(shotFrame);  // only the kept frame is drawn
    if (shotFrame && device) device->CaptureNextPresent();

    if (frameMs.size() == 1) benchCpuStartMs = ProcessCpuMs();  // from the second frame: the first loads
    const auto start = std::chrono::steady_clock::now();
    engine.Frame(dt);
    const auto end = std::chrono::steady_clock::now();
    frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (frameMs.size() == 1) firstFrameAfterStartMs = std::chrono::duration<double, std::milli>(end - processStart).count();

    if (shotFrame) {
      std::string error;
      if (!device || !device->SaveScreenshot(options.screenshotPath, &error))
        exitCode = Fail("brovanta: screenshot failed: " + (device ? error : std::string("no renderer")));
      shotTaken = true;
      if (!options.screenshotDue || exitCode != 0) break;
    }
    if (options.screenshotDue && !shotTaken && !shotDue) shotDue = options.screenshotDue();
    if (options.benchFrames > 0 && int(frameMs.size()) >= options.benchFrames) break;
    if (!options.headless || (options.paced && options.paced())) pacer.Wait(engine.targetFrameRate);
  }

  if (options.benchFrames > 0 && !frameMs.empty()) {
    const size_t frames = frameMs.size();
    const double cpuPerFrame = frames > 1 ? (ProcessCpuMs() - benchCpuStartMs) / double(frames - 1) : 0;
    std::sort(frameMs.begin(), frameMs.end());
    const double median = Percentile(frameMs, 0.5);
    char cpu[64] = "";
    if (frames > 1) std::snprintf(cpu, sizeof cpu, ", CPU %.3f ms a frame (all threads)", cpuPerFrame);
    std::printf("bench: %zu frames at %dx%d%s: median %.3f ms, p95 %.3f ms%s; first frame drawn %.1f ms after start\n",
                frames, Renderer().width(), Renderer().height(), options.headless ? " (headless)" : "", median,
                Percentile(frameMs, 0.95), cpu, firstFrameAfterStartMs);
    // The same number of empty frames (clear and present only) in the same process: the floor
    // the frames above are measured against.
    const double emptyCpuStart = ProcessCpuMs();
    const std::vector<double> empty = EmptyFrameMs(int(frames));
    const double emptyCpu = (ProcessCpuMs() - emptyCpuStart) / double(frames);
    const double emptyMedian = Percentile(empty, 0.5);
    std::printf("bench: empty frame (clear and present): median %.3f ms, CPU %.3f ms a frame; "
                "frame / empty frame: %.2fx\n",
                emptyMedian, emptyCpu, emptyMedian > 0 ? median / emptyMedian : 0.0);
    std::fflush(stdout);
  }
  if (wantShot && !shotTaken) exitCode = Fail("brovanta: the game quit before the screenshot was taken");

  if (options.headless)
    SetRenderDevice(nullptr);
  else
    ShutdownWindowedBackend();
  return exitCode;
}
