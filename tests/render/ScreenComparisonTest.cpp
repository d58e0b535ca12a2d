// The game's screens drawn twice in the same frame, once with the device's shortcuts (skipping
// what is hidden, grouped pictures, pictures kept at their shown size, baked text outlines, kept
// label layouts) and once with every call drawn as it comes, must give the same picture: what the
// shortcuts save is never something a player sees.
//
// Both pictures come from one run of the current build, so the check holds whatever the screens
// themselves show: a change of a menu's look needs no new reference files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RenderTestScene.h"
#include "XvfbServer.h"
#include "engine/Engine.h"
#include "engine/SdlRenderDevice.h"
#include "support/GameDriver.h"

namespace {

namespace fs = std::filesystem;

struct Shot {
  const char* scene;
  float seconds;  // game time before the picture is taken
  int width, height;
};

// How far two pictures of the same frame may differ: a channel may be off by a few steps where
// text outlines are composed once instead of blended copy by copy; anything more than that is a
// fault, allowed on a handful of pixels at most.
constexpr int kChannelTolerance = 6;
constexpr double kWorsePixelShare = 0.0005;

struct Difference {
  int maxChannel = 0;
  long worsePixels = 0;  // pixels with a channel off by more than kChannelTolerance
  int firstX = -1, firstY = -1;
};

Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const auto pa = a.rgb(x, y), pb = b.rgb(x, y);
      int worst = 0;
      for (int i = 0; i < 3; ++i) worst = std::max(worst, std::abs(pa[size_t(i)] - pb[size_t(i)]));
      d.maxChannel = std::max(d.maxChannel, worst);
      if (worst > kChannelTolerance && d.worsePixels++ == 0) d.firstX = x, d.firstY = y;
    }
  return d;
}

class ScreenComparisonTest : public ::testing::TestWithParam<Shot> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brovanta-screens-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    SetRenderDevice(nullptr);
    fs::remove_all(dir_);
  }

  // Draws the current frame once more with the shortcuts on or off and writes it to a PNG.
  std::string Draw(SdlRenderDevice& device, bool shortcuts, const std::string& name) {
    device.SetShortcuts(shortcuts);
    Engine::Get().Render();
    const std::string path = (dir_ / (name + ".png")).string();
    std::string error;
    EXPECT_TRUE(device.SaveScreenshot(path, &error)) << error;
    if (const char* keep = std::getenv("BROVANTA_KEEP_SCREENS"))
      fs::copy_file(path, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
    return path;
  }

  fs::path dir_;
};

TEST_P(ScreenComparisonTest, ShortcutsChangeNothingOnScreen) {
  const Shot shot = GetParam();
  GameDriver game;
  std::string error;
  auto offscreen = SdlRenderDevice::Offscreen(shot.width, shot.height, &error);
  ASSERT_NE(offscreen, nullptr) << error;
  SdlRenderDevice& device = *offscreen;
  SetRenderDevice(std::move(offscreen));
  ASSERT_TRUE(device.shortcuts());

  // Frames before the last few are not drawn (as in a screenshot run); the last ones are, so
  // what the device keeps from frame to frame is in use when the picture is taken.
  device.SetDrawing(false);
  game.Load(shot.scene);
  game.RunFor(shot.seconds - 3.0f / 60);
  device.SetDrawing(true);
  game.RunFrames(3);

  const std::string name = std::string(shot.scene) + "-" + std::to_string(shot.width) + "x" +
                           std::to_string(shot.height) + "-" + std::to_string(int(shot.seconds * 10));
  const Picture fast(Draw(device, true, name + "-shortcuts"));
  const SdlRenderDevice::FrameStats stats = device.lastFrame();
  const Picture plain(Draw(device, false, name + "-plain"));
  device.SetShortcuts(true);
  ASSERT_TRUE(fast.loaded() && plain.loaded());
  ASSERT_EQ(fast.width(), shot.width);
  ASSERT_EQ(fast.height(), shot.height);
  ASSERT_EQ(plain.width(), shot.width);

  // The shortcuts did take effect: fewer runs of one texture than calls.
  EXPECT_LT(stats.runs, stats.calls) << name;
  std::printf("%s: %d calls, %d drawn in %d runs, %d from a copy at the shown size\n", name.c_str(), stats.calls,
              stats.drawn, stats.runs, stats.prescaled);

  const Difference d = Compare(fast, plain);
  const long allowed = long(kWorsePixelShare * shot.width * shot.height);
  EXPECT_LE(d.worsePixels, allowed) << name << ": largest channel difference " << d.maxChannel << ", first at ("
                                    << d.firstX << ", " << d.firstY << ")";
}

// The menu under its loading picture and after it, the gallery, a match at kick-off and in play,
// and the full-time screen, at the wide and the 4:3 window.
const Shot kShots[] = {
    {"Menu", 1.0f, 1280, 720},     {"Menu", 6.0f, 1280, 720},     {"Menu", 6.0f, 960, 720},
    {"Gallery", 3.0f, 1280, 720},  {"Gallery", 3.0f, 960, 720},   {"Game", 3.0f, 1280, 720},
    {"Game", 8.0f, 1280, 720},     {"Game", 8.0f, 960, 720},      {"FullTime", 3.0f, 1280, 720},
    {"FullTime", 3.0f, 960, 720},
};

INSTANTIATE_TEST_SUITE_P(Screens, ScreenComparisonTest, testing::ValuesIn(kShots), [](const auto& info) {
  return std::string(info.param.scene) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height) + "_at" + std::to_string(int(info.param.seconds * 10));
});

// The same in a window, where the frames before the picture are redrawn only where they changed
// (SDL's software renderer above always draws whole frames): what was kept from the frames before
// must be what drawing this one whole gives.
class WindowScreenComparisonTest : public ScreenComparisonTest {};

TEST_P(WindowScreenComparisonTest, KeptFramesChangeNothingOnScreen) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "not under the address sanitizer";  // as the other window tests
#endif
  const Shot shot = GetParam();
  XvfbServer xvfb;
  ASSERT_TRUE(xvfb.Start("1920x1080x24")) << "could not start Xvfb";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, shot.width, shot.height, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    GameDriver game;
    std::string error;
    auto windowed = SdlRenderDevice::ForWindow(window, &error);
    ASSERT_NE(windowed, nullptr) << error;
    SdlRenderDevice& device = *windowed;
    SetRenderDevice(std::move(windowed));
    device.SetDrawing(false);
    game.Load(shot.scene);
    game.RunFor(shot.seconds - 20.0f / 60);
    device.SetDrawing(true);
    long kept = 0;
    for (int i = 0; i < 20; ++i) {
      game.RunFrames(1);
      kept += device.lastFrame().retained && device.lastFrame().redrawn < 1;
    }
    const std::string name = std::string("window-") + shot.scene + "-" + std::to_string(shot.width) + "x" +
                             std::to_string(shot.height);
    const Picture fast(Draw(device, true, name + "-kept"));
    const Picture plain(Draw(device, false, name + "-plain"));
    device.SetShortcuts(true);
    ASSERT_TRUE(fast.loaded() && plain.loaded());
    ASSERT_EQ(fast.width(), shot.width);
    EXPECT_GT(kept, 0) << "no frame was redrawn in part";
    const Difference d = Compare(fast, plain);
    std::printf("%s: %ld of 20 frames redrawn in part; largest channel difference %d, %ld pixels beyond it\n",
                name.c_str(), kept, d.maxChannel, d.worsePixels);
    const long allowed = long(kWorsePixelShare * shot.width * shot.height);
    EXPECT_LE(d.worsePixels, allowed) << name << ": largest channel difference " << d.maxChannel << ", first at ("
                                      << d.firstX << ", " << d.firstY << ")";
    SetRenderDevice(nullptr);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  xvfb.Stop();
}

const Shot kWindowShots[] = {
    {"Menu", 2.0f, 1280, 720},
    {"Menu", 6.0f, 1280, 720},
    {"Gallery", 3.0f, 960, 720},
    {"Game", 3.0f, 1280, 720},
    {"FullTime", 3.0f, 1280, 720},
};

INSTANTIATE_TEST_SUITE_P(Screens, WindowScreenComparisonTest, testing::ValuesIn(kWindowShots), [](const auto& info) {
  return std::string(info.param.scene) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height) + "_at" + std::to_string(int(info.param.seconds * 10));
});

}  // namespace
