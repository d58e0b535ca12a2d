// The renderer's shortcuts on hand-made frames: draws of one texture are grouped only where no
// other draw between them overlaps, and what is under an opaque full-screen picture or off screen
// is not drawn at all.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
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

}  // namespace
