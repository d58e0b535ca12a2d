// The real window, on a private X server: it opens, draws and reads its pixels back, and the run
// loop's windowed screenshot captures the frame it shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "RenderTestScene.h"
#include "engine/RenderDevice.h"
#include "engine/Runtime.h"
#include "engine/SdlBackend.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"

extern char** environ;

namespace {

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    const size_t colon = rest.find(':');
    const std::filesystem::path dir(rest.substr(0, colon));
    std::error_code ec;
    if (std::filesystem::exists(dir / program, ec)) return true;
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return false;
}

// An Xvfb server on the first free display number from :90, for the life of the fixture.
class XvfbTest : public RenderTest {
 protected:
  void SetUp() override {
    if (!OnPath("xvfb-run") || !OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    RenderTest::SetUp();
    for (int n = 90; n < 140 && pid_ == 0; ++n) {
      const std::string number = std::to_string(n);
      const std::filesystem::path socket = std::filesystem::path("/tmp/.X11-unix") / ("X" + number);
      if (std::filesystem::exists(socket) || std::filesystem::exists(std::filesystem::path("/tmp") / (".X" + number + "-lock")))
        continue;
      const std::string display = ":" + number;
      const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) continue;
      for (int waited = 0; waited < 100 && !std::filesystem::exists(socket); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!std::filesystem::exists(socket)) {  // lost a race for the number, or failed to start
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        continue;
      }
      pid_ = pid;
      const char* old = std::getenv("DISPLAY");
      savedDisplay_ = old ? old : "";
      setenv("DISPLAY", display.c_str(), 1);
    }
    ASSERT_NE(pid_, 0) << "could not start Xvfb";
  }
  void TearDown() override {
    if (pid_ == 0) return;
    ShutdownWindowedBackend();
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (savedDisplay_.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
    RenderTest::TearDown();
  }

  pid_t pid_ = 0;
  std::string savedDisplay_;
};

TEST_F(XvfbTest, WindowDrawsAndReadsBack) {
  RunOptions options;
  std::string error;
  ASSERT_TRUE(InitWindowedBackend(options, &error)) << error;
  ASSERT_TRUE(SdlBackend::Get().windowOpen());
  RenderDevice& device = Renderer();
  EXPECT_FALSE(device.headless());
  EXPECT_EQ(device.width(), 1280);
  EXPECT_EQ(device.height(), 720);

  device.Clear(Color(0, 0, 1));
  device.FillRect({100, 100, 50, 50}, Color(1, 0, 0));
  const std::string path = (dir_ / "window.png").string();
  ASSERT_TRUE(device.SaveScreenshot(path, &error)) << error;
  device.Present();
  Picture shot(path);
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.rgb(120, 120), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(shot.rgb(300, 300), (std::array<int, 3>{0, 0, 255}));

  ShutdownWindowedBackend();
  EXPECT_TRUE(Renderer().headless());
}

TEST_F(XvfbTest, WindowedRunLoopCapturesTheShownFrame) {
  WriteArt("red_box", 100, 100, {255, 0, 0, 255}, {255, 0, 0, 255});
  auto& cam = CreateObject("Camera").AddComponent<Camera>();
  cam.backgroundColor = Color(0, 1, 0);
  auto& sprite = CreateObject("Box").AddComponent<SpriteRenderer>();
  sprite.sprite = "red_box";
  RunOptions options;
  options.screenshotPath = (dir_ / "run.png").string();
  options.screenshotAfter = 0.1f;
  ASSERT_EQ(RunLoop(options), 0);
  EXPECT_FALSE(SdlBackend::Get().windowOpen());  // the loop closes its window
  Picture shot(options.screenshotPath);
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.rgb(640, 360), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(shot.rgb(20, 20), (std::array<int, 3>{0, 255, 0}));
}

TEST(WindowedBackend, NoDisplayIsAOneLineError) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) GTEST_SKIP() << "SDL_VIDEODRIVER is set";
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    unsetenv(name);
  }
  std::string error;
  EXPECT_FALSE(InitWindowedBackend({}, &error));
  EXPECT_EQ(error, "brovanta: no display found (DISPLAY is not set); run under a desktop session or use --headless");
  EXPECT_TRUE(Renderer().headless());
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

TEST(WindowedBackend, MapsKeys) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  for (const Case& c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0}, Case{SDLK_9, Key::Num9},
                        Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}, Case{SDLK_SPACE, Key::Space},
                        Case{SDLK_LEFT, Key::Left}, Case{SDLK_KP_ENTER, Key::Return}, Case{SDLK_AC_BACK, Key::Escape},
                        Case{SDLK_CAPSLOCK, Key::Unknown}})
    EXPECT_EQ(SdlBackend::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
