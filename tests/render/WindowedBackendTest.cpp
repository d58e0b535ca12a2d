// The real window, on a private X server: it opens, draws and reads its pixels back, and the run
// loop's windowed screenshot captures the frame it shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "RenderTestScene.h"
#include "XvfbServer.h"
#include "engine/RenderDevice.h"
#include "engine/Runtime.h"
#include "engine/SdlBackend.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"

namespace {

// The window on a private X server for the life of the fixture.
class XvfbTest : public RenderTest {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
    // The X, D-Bus and GL driver libraries keep allocations until exit that the leak checker
    // reports as ours; the window is covered by the release run.
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    // Comes after the skips, so a skipped test has set nothing up.
    RenderTest::SetUp();
    ASSERT_TRUE(xvfb_.Start("1280x720x24")) << "could not start Xvfb";
  }
  void TearDown() override {
    // GoogleTest calls TearDown even when SetUp skipped, and then there is no server, window or
    // base set-up to undo. Otherwise the window is closed first, while the server it is connected
    // to still runs.
    if (!xvfb_.running()) return;
    ShutdownWindowedBackend();
    xvfb_.Stop();
    RenderTest::TearDown();
  }

  XvfbServer xvfb_;
};

TEST_F(XvfbTest, WindowDrawsAndReadsBack) {
  // The default options are expected to open a 1280x720 window, which just fills the private
  // server's screen.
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
  // Read back before Present, because SDL treats the back buffer's contents as invalid once it has
  // been presented.
  ASSERT_TRUE(device.SaveScreenshot(path, &error)) << error;
  device.Present();
  Picture shot(path);
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.rgb(120, 120), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(shot.rgb(300, 300), (std::array<int, 3>{0, 0, 255}));

  ShutdownWindowedBackend();
  // Asks for the current device again, since the reference above was to the window's device.
  // TearDown calls the shutdown once more, so it has to bear being called twice.
  EXPECT_TRUE(Renderer().headless());
}

// No backend is opened here: RunLoop opens the window itself. The box stands at the origin, so it
// covers 100 pixels around the centre (640, 360) and leaves the corner in the camera's green.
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
  // A driver chosen by hand may need no display at all, and then opening the window would not
  // fail.
  if (driver && *driver) GTEST_SKIP() << "SDL_VIDEODRIVER is set";
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // The value is copied into a string before unsetenv, as the pointer from getenv may not
    // outlive it. The checks below are EXPECTs, so a failing one still reaches the loop that
    // restores both variables for later tests.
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
  // The letters, digits and function keys are tested at both ends of their ranges. Keypad Enter
  // shares a key with Return, the Back key acts as Escape, and a key without a mapping gives
  // Unknown.
  for (const Case& c : {Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0}, Case{SDLK_9, Key::Num9},
                        Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}, Case{SDLK_SPACE, Key::Space},
                        Case{SDLK_LEFT, Key::Left}, Case{SDLK_KP_ENTER, Key::Return}, Case{SDLK_AC_BACK, Key::Escape},
                        Case{SDLK_CAPSLOCK, Key::Unknown}})
    EXPECT_EQ(SdlBackend::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
