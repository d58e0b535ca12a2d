// The renderer's shortcuts on hand-made frames: draws of one texture are grouped only where no
// other draw between them overlaps, and what is under an opaque full-screen picture or off screen
// is not drawn at all.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "ShownPixels.h"
#include "XvfbServer.h"
#include "engine/SdlRenderDevice.h"

namespace {

using RGB = std::array<int, 3>;

class DrawShortcutsTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WriteArt("red", 20, 20, {255, 0, 0, 255}, {255, 0, 0, 255});
    WriteArt("green", 20, 20, {0, 255, 0, 255}, {0, 255, 0, 255});
    WriteArt("backdrop", 640, 360, {0, 0, 255, 255}, {0, 0, 255, 255});  // opaque, screen-sized
    std::string error;
    auto device = SdlRenderDevice::Offscreen(400, 100, &error);
    ASSERT_NE(device, nullptr) << error;
    device_ = device.get();
    SetRenderDevice(std::move(device));
  }
  void TearDown() override {
    SetRenderDevice(nullptr);
    RenderTest::TearDown();
  }

  // Draws the picture over the screen rectangle (x, y, w, h).
  void Draw(const char* art, float x, float y, float w, float h) {
    device_->DrawTexture(device_->LoadTexture(art), {}, Affine2D{w, 0, 0, h, x, y}, Color::White());
  }
  ::Picture Shoot() {
    const std::string path = (dir_ / "frame.png").string();
    std::string error;
    EXPECT_TRUE(device_->SaveScreenshot(path, &error)) << error;
    return ::Picture(path);
  }

  SdlRenderDevice* device_ = nullptr;
};

TEST_F(DrawShortcutsTest, DrawsOfOneTextureJoinOnlyPastDrawsTheyDoNotOverlap) {
  device_->Clear(Color::Black());
  // Red, then green over part of it, then red over part of the green: the second red must stay
  // on top of the green.
  Draw("red", 0, 0, 40, 40);
  Draw("green", 20, 0, 40, 40);
  Draw("red", 40, 0, 40, 40);
  // Red, green beside it, red beside that: nothing overlaps, so both reds go in one run.
  Draw("red", 200, 0, 20, 20);
  Draw("green", 240, 0, 20, 20);
  Draw("red", 280, 0, 20, 20);
  const ::Picture shot = Shoot();
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.rgb(10, 10), (RGB{255, 0, 0}));
  EXPECT_EQ(shot.rgb(30, 10), (RGB{0, 255, 0})) << "green over the first red";
  EXPECT_EQ(shot.rgb(50, 10), (RGB{255, 0, 0})) << "the second red over the green";
  EXPECT_EQ(shot.rgb(70, 10), (RGB{255, 0, 0}));
  EXPECT_EQ(shot.rgb(210, 10), (RGB{255, 0, 0}));
  EXPECT_EQ(shot.rgb(250, 10), (RGB{0, 255, 0}));
  EXPECT_EQ(shot.rgb(290, 10), (RGB{255, 0, 0}));
  const auto& stats = device_->lastFrame();
  EXPECT_EQ(stats.calls, 7);
  EXPECT_EQ(stats.drawn, 7);
  // The clear, red, green, red that overlaps the green; the later reds and green join earlier runs.
  EXPECT_EQ(stats.runs, 4);
}

TEST_F(DrawShortcutsTest, NothingUnderAnOpaqueFullScreenPictureOrOffScreenIsDrawn) {
  device_->Clear(Color::Black());
  Draw("red", 0, 0, 40, 40);
  Draw("green", 50, 0, 40, 40);
  Draw("backdrop", 0, 0, 400, 100);  // covers all of it
  Draw("red", 100, 20, 40, 40);
  Draw("green", -80, 0, 40, 40);    // wholly left of the screen
  Draw("green", 100, 120, 40, 40);  // wholly below it
  const ::Picture shot = Shoot();
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.rgb(10, 10), (RGB{0, 0, 255}));
  EXPECT_EQ(shot.rgb(60, 10), (RGB{0, 0, 255}));
  EXPECT_EQ(shot.rgb(110, 30), (RGB{255, 0, 0}));
  const auto& stats = device_->lastFrame();
  EXPECT_EQ(stats.calls, 7);
  EXPECT_EQ(stats.drawn, 2) << "the backdrop and the red on it";

  // A picture that lets anything through hides nothing.
  WriteArt("veil", 640, 360, {0, 0, 255, 254}, {0, 0, 255, 255});
  device_->Clear(Color::Black());
  Draw("red", 0, 0, 40, 40);
  Draw("veil", 0, 0, 400, 100);
  Shoot();
  EXPECT_EQ(device_->lastFrame().drawn, 3);

  // Without the shortcuts every call is drawn.
  device_->SetShortcuts(false);
  device_->Clear(Color::Black());
  Draw("red", 0, 0, 40, 40);
  Draw("backdrop", 0, 0, 400, 100);
  Shoot();
  EXPECT_EQ(device_->lastFrame().drawn, 3);
}

// Frames that change in part are drawn again in the changed part only (a window's renderer: the
// software one always draws whole frames), over the frame before as the window still shows it or
// into a kept copy of it: each must come out exactly as the same frame drawn whole by a fresh
// device, which has no frame before it.
TEST_F(DrawShortcutsTest, AFrameChangedInPartIsTheSameAsOneDrawnWhole) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "not under the address sanitizer";  // as the other window tests
#endif
  XvfbServer xvfb;
  ASSERT_TRUE(xvfb.Start("640x480x24")) << "could not start Xvfb";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  WriteArt("haze", 640, 360, {255, 255, 255, 128}, {255, 255, 255, 96});  // half see-through, screen-sized

  struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    Window() {
      window = SDL_CreateWindow("test", 0, 0, 400, 100, SDL_WINDOW_HIDDEN);
      std::string error;
      if (window) device = SdlRenderDevice::ForWindow(window, &error);
    }
    ~Window() {
      device.reset();
      if (window) SDL_DestroyWindow(window);
    }
  };
  struct Step {
    const char* name;
    float redX;     // the moving picture's place (negative: not drawn)
    Color tint;     // of the fixed green
    bool clipped;   // a clipped picture drawn as well
    bool partly;    // expected to be drawn again in part only, in the kept copy
    bool partlyInWindow;  // the same, in the window
  };
  const Step steps[] = {
      {"first frame", 20, Color::White(), true, false, false},
      {"second frame, drawn whole into the kept copy", 70, Color::White(), true, false, true},
      {"the picture moves on", 120, Color::White(), true, true, true},
      {"across the clipped one", 170, Color::White(), true, true, true},
      {"nothing changes", 170, Color::White(), true, true, true},
      {"the clipped picture goes", 170, Color::White(), false, true, true},
      {"the moving one goes", -1, Color::White(), false, true, true},
      {"the green is tinted", -1, Color(1, 0.5f, 0.5f, 0.75f), false, true, true},
  };
  auto drawFrame = [](SdlRenderDevice& d, const Step& step) {
    auto draw = [&](const char* art, float x, float y, float w, float h, Color tint) {
      d.DrawTexture(d.LoadTexture(art), {}, Affine2D{w, 0, 0, h, x, y}, tint);
    };
    d.Clear(Color::Black());
    draw("backdrop", 0, 0, 400, 100, Color::White());
    draw("haze", 0, 0, 400, 100, Color::White());
    if (step.redX >= 0) draw("red", step.redX, 10.5f, 30, 30, Color::White());
    draw("green", 300, 50, 40, 40, step.tint);
    d.FillQuad(Affine2D{20, 10, -10, 20, 250, 20}, Color(1, 1, 0, 0.5f));  // a turned square
    if (step.clipped) {
      d.SetClip(RectF{0, 0, 200, 50});
      draw("green", 150, 30, 100, 40, Color::White());
      d.SetClip(std::nullopt);
    }
  };
  auto shoot = [&](SdlRenderDevice& d, const std::string& name) {
    const std::string path = (dir_ / (name + ".png")).string();
    std::string why;
    EXPECT_TRUE(d.SaveScreenshot(path, &why)) << why;
    return ::Picture(path);
  };
  for (const bool inWindow : {true, false}) {
    SCOPED_TRACE(inWindow ? "redrawn in the window" : "redrawn in the kept copy");
    Window kept;
    ASSERT_NE(kept.device, nullptr) << SDL_GetError();
    // Xvfb's software rasteriser shows a frame by copying it out, so its window keeps the picture.
    EXPECT_TRUE(kept.device->keepsFrameInWindow());
    kept.device->KeepFrameInWindow(inWindow);
    if (kept.device->keepsFrameInWindow() != inWindow) continue;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      drawFrame(*kept.device, step);
      const ::Picture fast = shoot(*kept.device, "fast");
      kept.device->Present();
      const auto stats = kept.device->lastFrame();
      EXPECT_EQ(stats.retained && stats.redrawn < 0.5, inWindow ? step.partlyInWindow : step.partly) << stats.redrawn;
      Window fresh;
      ASSERT_NE(fresh.device, nullptr) << SDL_GetError();
      drawFrame(*fresh.device, step);
      const ::Picture whole = shoot(*fresh.device, "whole");
      EXPECT_FALSE(fresh.device->lastFrame().retained);
      ASSERT_TRUE(fast.loaded() && whole.loaded());
      int differing = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) differing += fast.rgb(x, y) != whole.rgb(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  xvfb.Stop();
}

// Where a frame redrawn in part in the window is shown in that part only, what the display shows
// must still be the whole frame: read back from the display server, it must equal the frame as
// drawn, frame after frame, and after the window was hidden and shown again (which loses what the
// server held), the next frame must be shown whole even though it changed only in part.
TEST_F(DrawShortcutsTest, AFrameShownInPartLeavesTheWindowShowingTheWholeFrame) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "not under the address sanitizer";  // as the other window tests
#endif
  XvfbServer xvfb;
  ASSERT_TRUE(xvfb.Start("640x480x24")) << "could not start Xvfb";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  constexpr int kW = 400, kH = 100;
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  std::string error;
  std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::ForWindow(window, &error);
  ASSERT_NE(device, nullptr) << error;
  // Xvfb's software rasteriser can show part of a frame.
  EXPECT_TRUE(device->showsInParts());
  auto pump = [] {  // lets the device hear of the window's events
    for (int i = 0; i < 20; ++i) {
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      SDL_Delay(5);
    }
  };
  pump();

  auto draw = [&](const char* art, float x, float y, float w, float h, Color tint) {
    device->DrawTexture(device->LoadTexture(art), {}, Affine2D{w, 0, 0, h, x, y}, tint);
  };
  int shownInParts = 0;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == 8) {  // hidden and shown again: the server forgets what the window showed
      SDL_HideWindow(window);
      pump();
      SDL_ShowWindow(window);
      pump();
    }
    device->Clear(Color::Black());
    draw("backdrop", 0, 0, kW, kH, Color::White());
    draw("red", 10.0f + float(frame) * 20, 10.5f, 30, 30, Color::White());  // moves on each frame
    draw("green", 300, 50, 40, 40, frame % 3 ? Color::White() : Color(1, 0.5f, 0.5f, 0.75f));
    const std::string path = (dir_ / "drawn.png").string();
    ASSERT_TRUE(device->SaveScreenshot(path, &error)) << error;
    device->Present();
    shownInParts += device->lastFrame().shownInParts;
    if (frame == 8) {
      EXPECT_FALSE(device->lastFrame().shownInParts) << "the first frame after the window came back";
    }
    const ::Picture drawn(path);
    ASSERT_TRUE(drawn.loaded());
    const std::vector<RGB> shown = ShownPixels(window, kW, kH);
    ASSERT_EQ(shown.size(), size_t(kW * kH)) << "the window's pixels could not be read";
    int differing = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) differing += drawn.rgb(x, y) != shown[size_t(y * kW + x)];
    EXPECT_EQ(differing, 0);
  }
  EXPECT_GE(shownInParts, 8) << "frames shown in part";
  device.reset();
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  xvfb.Stop();
}

}  // namespace
