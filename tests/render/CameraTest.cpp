// The camera's mapping between world units and screen pixels, and how a sprite's picture lands on
// the screen through its object's transform.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/Rendering.h"

namespace {

struct MappingCase {
  const char* what;
  int width, height;
  float orthographicSize, minWorldWidth;
  Vec2 cameraAt, world, screen;
};

class CameraMappingTest : public RenderTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(CameraMappingTest, MapsWorldToScreenAndBack) {
  const MappingCase& c = GetParam();
  GameObject& obj = CreateObject("Camera");
  obj.transform.localPosition = {c.cameraAt.x, c.cameraAt.y, -10};
  auto& cam = obj.AddComponent<Camera>();
  cam.orthographicSize = c.orthographicSize;
  cam.minWorldWidth = c.minWorldWidth;
  const Affine2D m = cam.WorldToScreenMatrix(c.width, c.height);
  const Vec2 screen = m.Apply(c.world);
  EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.what;
  EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.what;
  const Vec2 back = m.Inverse().Apply(c.screen);
  EXPECT_NEAR(back.x, c.world.x, 1e-4) << c.what;
  EXPECT_NEAR(back.y, c.world.y, 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMappingTest,
    ::testing::Values(
        // 16:9 at 720 pixels high with a half height of 3.6 units: 100 pixels per unit.
        MappingCase{"centre", 1280, 720, 3.6f, 0, {0, 0}, {0, 0}, {640, 360}},
        MappingCase{"up is up the screen", 1280, 720, 3.6f, 0, {0, 0}, {1, 1}, {740, 260}},
        MappingCase{"right edge", 1280, 720, 3.6f, 0, {0, 0}, {6.4f, -3.6f}, {1280, 720}},
        MappingCase{"camera moved", 1280, 720, 3.6f, 0, {2, 1}, {2, 1}, {640, 360}},
        MappingCase{"wide screen already shows the minimum width", 1280, 720, 3.6f, 12, {0, 0}, {1, 1}, {740, 260}},
        // 4:3 keeps the half height without a minimum width, and cuts the sides...
        MappingCase{"4:3 without minimum", 960, 720, 3.6f, 0, {0, 0}, {4.8f, 0}, {960, 360}},
        // ...but widens to keep 12.8 units across when asked: 75 pixels per unit.
        MappingCase{"4:3 keeps the minimum width", 960, 720, 3.6f, 12.8f, {0, 0}, {6.4f, 0}, {960, 360}},
        MappingCase{"4:3 widened view shows more height", 960, 720, 3.6f, 12.8f, {0, 0}, {0, 4.8f}, {480, 0}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(RenderTest, CameraPointConversionsUseTheScreenInUse) {
  auto& cam = CreateObject("Camera").AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &cam);
  const Vec2 screen = cam.WorldToScreenPoint({-1.5f, 2});  // the headless screen is 1280x720
  EXPECT_NEAR(screen.x, 490, 1e-3);
  EXPECT_NEAR(screen.y, 160, 1e-3);
  const Vec2 world = cam.ScreenToWorldPoint({490, 160});
  EXPECT_NEAR(world.x, -1.5f, 1e-4);
  EXPECT_NEAR(world.y, 2, 1e-4);
  cam.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

struct MirrorCase {
  const char* what;
  float rotationY, scaleX;
  bool flipX;
  bool drawnMirrored;
};

class SpriteMirrorTest : public RenderTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(SpriteMirrorTest, ScreenMatrixFlipsXWhenMirrored) {
  const MirrorCase& c = GetParam();
  auto& cam = CreateObject("Camera").AddComponent<Camera>();
  GameObject& obj = CreateObject("Player");
  obj.transform.localPosition = {1, -1, 0};
  obj.transform.localEulerAngles = {0, c.rotationY, 0};
  obj.transform.localScale = {c.scaleX, 1, 1};
  auto& sprite = obj.AddComponent<SpriteRenderer>();
  sprite.sprite = "player";
  sprite.size = {2, 1};
  sprite.flipX = c.flipX;

  const Affine2D m = WorldRenderSystem::SpriteToScreen(sprite, cam.WorldToScreenMatrix(1280, 720));
  // The picture's left edge runs to the right of its right edge exactly when mirrored.
  EXPECT_EQ(m.a < 0, c.drawnMirrored) << c.what;
  EXPECT_NEAR(std::abs(m.a), 200, 1e-3) << c.what;  // 2 units at 100 pixels per unit
  EXPECT_NEAR(m.d, 100, 1e-3) << c.what;            // texture rows run down the screen
  // Mirroring turns the picture about its pivot, which stays on the object.
  const Vec2 pivot = m.Apply({0.5f, 0.5f});
  EXPECT_NEAR(pivot.x, 740, 1e-3) << c.what;
  EXPECT_NEAR(pivot.y, 460, 1e-3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteMirrorTest,
                         ::testing::Values(MirrorCase{"plain", 0, 1, false, false},
                                           MirrorCase{"turned 180 about y", 180, 1, false, true},
                                           MirrorCase{"negative x scale", 0, -1, false, true},
                                           MirrorCase{"flipX", 0, 1, true, true},
                                           MirrorCase{"flipX on a turned object", 180, 1, true, false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(RenderTest, MirroredParentMirrorsItsChildren) {
  auto& cam = CreateObject("Camera").AddComponent<Camera>();
  GameObject& body = CreateObject("Body");
  body.transform.localEulerAngles = {0, 180, 0};
  GameObject& head = CreateObject("Head", &body);
  head.transform.localPosition = {1, 0, 0};  // in front of the body
  auto& sprite = head.AddComponent<SpriteRenderer>();
  sprite.sprite = "head";
  sprite.size = {1, 1};
  const Affine2D m = WorldRenderSystem::SpriteToScreen(sprite, cam.WorldToScreenMatrix(1280, 720));
  EXPECT_LT(m.a, 0);
  EXPECT_NEAR(m.Apply({0.5f, 0.5f}).x, 540, 1e-3);  // in front is now to the left
}

}  // namespace
