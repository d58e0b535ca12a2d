// A tiny scene rendered headless into an offscreen picture and written as a PNG: the pixels show
// where sprites, mirrored and turned sprites, layers, particles and text land.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/RenderDevice.h"
#include "engine/Runtime.h"
#include "platform/Rendering.h"
#include "platform/SceneManager.h"

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Draws a line of text in each face over the world, as the UI does.
class TextOverlay : public EngineSystem {
 public:
  // The positions are screen pixels from the top left, not world units. The ink checks in the
  // screenshot test look in rectangles that start at these same points, so moving a line means
  // moving its rectangle too.
  void Render() override {
    Renderer().DrawText(FontKind::Body, 32, "Body 123", {20, 640}, Color::White());
    Renderer().DrawText(FontKind::Display, 48, "DISPLAY", {400, 620}, Color(1, 1, 0));
  }
};

class ScreenshotTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A picture's 100 pixels make one world unit, so red_box is one unit square and green_blue is
    // two units by one, green on its left half and blue on its right.
    WriteArt("red_box", 100, 100, kRed, kRed);
    WriteArt("green_blue", 200, 100, kGreen, kBlue);
    Engine::Get().AddSystem(&overlay_);
  }
  void TearDown() override {
    // The engine was given the address of a member of this fixture, so it has to let go of it
    // before the fixture is destroyed.
    Engine::Get().RemoveSystem(&overlay_);
    RenderTest::TearDown();
  }

  TextOverlay overlay_;
};

// Creates an object named after its picture and returns the sprite by reference, so a caller can
// still change what has no parameter here, such as the tint.
SpriteRenderer& MakeSprite(const char* art, Vec3 at, Vec3 euler = {}, int layer = 0) {
  GameObject& obj = CreateObject(art);
  obj.transform.localPosition = at;
  obj.transform.localEulerAngles = euler;
  auto& s = obj.AddComponent<SpriteRenderer>();
  s.sprite = art;
  s.sortingLayer = layer;
  return s;
}

// At 1280x720 with a half height of 3.6 units, world (x, y) is pixel (640 + 100x, 360 - 100y).
void BuildScene() {
  auto& cam = CreateObject("Camera").AddComponent<Camera>();
  cam.backgroundColor = Color(0.2f, 0.4f, 0.6f);
  MakeSprite("red_box", {-4, 2, 0});
  MakeSprite("green_blue", {0, 2, 0}, {0, 180, 0});  // mirrored: blue on the left
  MakeSprite("green_blue", {4, 2, 0}, {0, 0, 90});   // turned a quarter anticlockwise: green below
  // Both sprites stand at the same place, pixel (240, 460). The lower one is created last, so only
  // sorting by layer, not by creation order, leaves red on top.
  MakeSprite("red_box", {-4, -1, 0}, {}, SortingLayer::Effects);
  MakeSprite("green_blue", {-4, -1, 0}, {}, SortingLayer::Background);  // created later, drawn under
  SpriteRenderer& tinted = MakeSprite("red_box", {4, -1, 0});
  tinted.color = Color(1, 1, 1, 0.5f);
  auto& dust = CreateObject("Dust").AddComponent<ParticleSystem>();
  dust.transform().localPosition = {0, -1, 0};
  // A single particle with no speed stays at world (0, -1), which is pixel (640, 460). Its long
  // life, constant size and lack of fading keep it pure yellow in whichever frame the picture is
  // taken.
  dust.emissionRate = 0, dust.burstCount = 1, dust.minSpeed = dust.maxSpeed = 0;
  dust.lifetime = 100, dust.startSize = dust.endSize = 0.5f, dust.fadeOut = false;
  dust.startColor = Color(1, 1, 0);
}

TEST_F(ScreenshotTest, HeadlessOffscreenScreenshotShowsTheScene) {
  // The check keeps the scene from being registered a second time when the test is repeated in one
  // process.
  if (!Scenes().IsRegistered("RenderTestScene")) Scenes().Register("RenderTestScene", BuildScene);
  Scenes().Load("RenderTestScene");
  RunOptions options;
  options.headless = true;
  options.screenshotPath = (dir_ / "shot.png").string();
  options.screenshotAfter = 0.05f;
  ASSERT_EQ(RunLoop(options), 0);
  EXPECT_EQ(Engine::Get().frame, 3);  // 0.05 s of 1/60 s frames
  EXPECT_TRUE(Renderer().headless());  // the null device is back after the run

  Picture shot(options.screenshotPath);
  ASSERT_TRUE(shot.loaded());
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 720);
  using RGB = std::array<int, 3>;
  // The camera's colour times 255: 0.2, 0.4 and 0.6 give 51, 102 and 153. The later checks for
  // bare background use the same three numbers.
  EXPECT_EQ(shot.rgb(5, 5), (RGB{51, 102, 153})) << "background";
  EXPECT_EQ(shot.rgb(240, 160), (RGB{255, 0, 0})) << "plain sprite";
  // The box is centred on x = 240 and 100 pixels wide, so its left edge is at 190 and this pixel
  // lies 5 outside it.
  EXPECT_EQ(shot.rgb(185, 160), (RGB{51, 102, 153})) << "outside the plain sprite";
  EXPECT_EQ(shot.rgb(590, 160), (RGB{0, 0, 255})) << "mirrored sprite, left half";
  EXPECT_EQ(shot.rgb(690, 160), (RGB{0, 255, 0})) << "mirrored sprite, right half";
  EXPECT_EQ(shot.rgb(1040, 200), (RGB{0, 255, 0})) << "turned sprite, lower half";
  EXPECT_EQ(shot.rgb(1040, 120), (RGB{0, 0, 255})) << "turned sprite, upper half";
  // Turned by 90 degrees, the 200x100 picture covers x from 990 to 1090 and y from 60 to 260.
  // Unturned it would reach to 1140 and cover this pixel.
  EXPECT_EQ(shot.rgb(1100, 160), (RGB{51, 102, 153})) << "turned sprite is 100 wide";
  EXPECT_EQ(shot.rgb(240, 460), (RGB{255, 0, 0})) << "effects layer over background layer";
  const RGB half = shot.rgb(1040, 460);
  // Half red over the background gives (255 + 51) / 2 = 153 in the red channel and about 76 in the
  // blue one. The margin of 2 leaves room for rounding in the blend.
  EXPECT_NEAR(half[0], (255 + 51) / 2, 2) << "half-transparent tint";
  EXPECT_NEAR(half[2], 153 / 2, 2) << "half-transparent tint";
  EXPECT_EQ(shot.rgb(640, 460), (RGB{255, 255, 0})) << "particle";

  // Counts the pixels that differ at all from the background, edge smoothing included. It shows
  // that text was drawn in the rectangle, not which letters.
  auto inkIn = [&](int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) ink += shot.rgb(x, y) != RGB{51, 102, 153};
    return ink;
  };
  EXPECT_GT(inkIn(20, 640, 220, 680), 200) << "body text";
  EXPECT_GT(inkIn(400, 620, 560, 670), 200) << "display text";
}

TEST_F(ScreenshotTest, MissingArtIsAPlaceholderNotACrash) {
  auto& cam = CreateObject("Camera").AddComponent<Camera>();
  cam.backgroundColor = Color::Black();
  // The placeholder is 100 pixels wide around the centre, x from 590 to 690, so the pixel at 700
  // must still be the black background.
  MakeSprite("no_such_art", {0, 0, 0});
  RunOptions options;
  options.headless = true;
  options.screenshotPath = (dir_ / "missing.png").string();
  options.screenshotAfter = 0;
  ASSERT_EQ(RunLoop(options), 0);
  Picture shot(options.screenshotPath);
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.rgb(640, 360), (std::array<int, 3>{255, 0, 255}));  // a one-unit magenta block
  EXPECT_EQ(shot.rgb(700, 360), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ScreenshotTest, UnwritablePathIsAClearError) {
  RunOptions options;
  options.headless = true;
  // None of the folders in between exist, so the run may not create them on the way: it has to
  // return 1 and name the whole path in its message.
  options.screenshotPath = (dir_ / "no" / "such" / "folder" / "shot.png").string();
  options.screenshotAfter = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunLoop(options), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("screenshot failed"), std::string::npos) << err;
  EXPECT_NE(err.find(options.screenshotPath), std::string::npos) << err;
}

// Runs on the base fixture, without overlay or scene. Sizes come back in world units: 300x120
// pixels are 3 by 1.2.
TEST_F(RenderTest, HeadlessDeviceKnowsPictureSizes) {
  WriteArt("wide", 300, 120, {1, 2, 3, 255}, {1, 2, 3, 255});
  const Vec2 size = SpriteSize("wide");
  EXPECT_FLOAT_EQ(size.x, 3);
  EXPECT_FLOAT_EQ(size.y, 1.2f);
  EXPECT_EQ(SpriteSize("absent"), Vec2(0, 0));
  std::filesystem::create_directories(dir_ / "art");
  // A file that exists but can't be decoded must give the same zero size as one that is absent.
  FILE* junk = std::fopen((dir_ / "art" / "junk.png").c_str(), "w");
  std::fputs("not a picture", junk);
  std::fclose(junk);
  EXPECT_EQ(SpriteSize("junk"), Vec2(0, 0));
}

}  // namespace
