// Anchored layout on screens of different shapes: the canvas keeps 1280x720 units at 16:9 and
// grows along the longer side elsewhere, and rects follow their anchors.
#include <cmath>
#include <functional>
#include <ostream>

#include "UITestFixture.h"
#include "engine/SdlRenderDevice.h"

namespace {

// Canvas scaling and anchored rects are checked on three screen sizes, each test running once per
// Screen. LayoutTest::SetUp installs an offscreen device of that size, and the expected values are
// then written in terms of its width, height and the canvas scale, so one formula serves all
// shapes. Layout offsets count y upwards while screen rects count it downwards, which is why
// distances from the bottom edge are subtracted from the height.
struct Screen {
  const char* name;
  int width, height;
};

// Test listings show the screen, not the bytes of the record.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class LayoutTest : public UITest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    UITest::SetUp();
    std::string error;
    auto device = SdlRenderDevice::Offscreen(GetParam().width, GetParam().height, &error);
    ASSERT_NE(device, nullptr) << error;
    // The device has to be in place before a test reads the scale or a rect, since both depend on
    // its size. UITest::TearDown takes it out again.
    SetRenderDevice(std::move(device));
  }
};

TEST_P(LayoutTest, CanvasScaleIsTheGeometricMeanOfBothRatios) {
  const float w = float(GetParam().width), h = float(GetParam().height);
  // Dividing both sides by this keeps the canvas area at 1280 * 720 units. For 960x720 the ratios
  // are 0.75 and 1, so s is about 0.866 and the canvas about 1109 by 831 units.
  const float s = std::sqrt(w / 1280 * h / 720);
  EXPECT_NEAR(Canvas::Scale(), s, 1e-5f);
  EXPECT_NEAR(Canvas::Size().x, w / s, 1e-3f);
  EXPECT_NEAR(Canvas::Size().y, h / s, 1e-3f);
}

TEST_P(LayoutTest, RectsFollowTheirAnchors) {
  const float W = float(GetParam().width), H = float(GetParam().height), s = Canvas::Scale();
  struct Case {
    const char* name;
    std::function<void(RectTransform&)> place;
    UIRect expected;  // screen pixels, y down
  };
  const Case cases[] = {
      {"top-right corner", [](RectTransform& r) { r.Place({1, 1}, {-20, -20}, {100, 50}); },
       {W - 120 * s, 20 * s, 100 * s, 50 * s}},
      {"bottom-left corner", [](RectTransform& r) { r.Place({0, 0}, {10, 10}, {200, 80}); },
       {10 * s, H - 90 * s, 200 * s, 80 * s}},
      {"centre", [](RectTransform& r) { r.Place({0.5f, 0.5f}, {0, 0}, {300, 100}); },
       {W / 2 - 150 * s, H / 2 - 50 * s, 300 * s, 100 * s}},
      {"stretched with margins", [](RectTransform& r) { r.Stretch(10, 20, 30, 40); },
       {10 * s, 40 * s, W - 40 * s, H - 60 * s}},
      {"bar along the top",
       [](RectTransform& r) {
         // With the anchors spanning the top edge, sizeDelta.x is added to the full width: 100
         // units less, which the centred pivot splits into 50 on each side.
         r.anchorMin = {0, 1}, r.anchorMax = {1, 1}, r.pivot = {0.5f, 1};
         r.sizeDelta = {-100, 60}, r.anchoredPosition = {0, -10};
       },
       {50 * s, 10 * s, W - 100 * s, 60 * s}},
      {"scaled around a corner pivot",
       [](RectTransform& r) {
         // The pivot stays 10 units in from the corner while 100x50 doubles to 200x100, so the top
         // edge ends 10 + 100 = 110 units above the bottom.
         r.Place({0, 0}, {10, 10}, {100, 50});
         r.gameObject().transform.localScale = {2, 2, 1};
       },
       {10 * s, H - 110 * s, 200 * s, 100 * s}},
      {"turned a quarter around its centre",
       [](RectTransform& r) {
         r.Place({0.5f, 0.5f}, {0, 0}, {200, 100});
         r.pivot = {0.5f, 0.5f};
         // The quarter turn swaps the sides of the enclosing rect: 200x100 becomes 100 wide and
         // 200 high around the same centre.
         r.gameObject().transform.localEulerAngles.z = 90;
       },
       {W / 2 - 50 * s, H / 2 - 100 * s, 100 * s, 200 * s}},
  };
  GameObject& canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& obj = CreateObject(c.name, &canvas);
    RectTransform& rt = obj.AddComponent<RectTransform>();
    c.place(rt);
    const UIRect got = rt.screenRect();
    EXPECT_NEAR(got.x, c.expected.x, 0.01f);
    EXPECT_NEAR(got.y, c.expected.y, 0.01f);
    EXPECT_NEAR(got.w, c.expected.w, 0.01f);
    EXPECT_NEAR(got.h, c.expected.h, 0.01f);
  }
}

TEST_P(LayoutTest, ChildrenAreLaidOutInTheirParentsRect) {
  const float s = Canvas::Scale();
  GameObject& canvas = MakeCanvas();
  GameObject& panel = CreateObject("Panel", &canvas);
  RectTransform::Of(panel).Stretch(100, 100, 100, 100);
  panel.transform.localPosition = {50, 0, 0};  // an offset on top of the layout, as tweens move
  GameObject& close = CreateObject("Close", &panel);
  RectTransform::Of(close).Place({1, 1}, {-10, -10}, {40, 40});
  GameObject& group = CreateObject("Group", &panel);  // no RectTransform: fills the panel
  const UIRect p = panel.GetComponent<RectTransform>()->screenRect();
  // The left margin of 100 plus the localPosition offset of 50.
  EXPECT_NEAR(p.x, 150 * s, 0.01f);
  const UIRect c = close.GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(c.x + c.w, p.x + p.w - 10 * s, 0.01f);
  EXPECT_NEAR(c.y, p.y + 10 * s, 0.01f);
  EXPECT_NEAR(RectTransform::Of(group).screenRect().w, p.w, 0.01f);
  // Hiding the parent is enough to empty the child's rect, though the child itself is not touched.
  panel.Hide();
  EXPECT_EQ(close.GetComponent<RectTransform>()->screenRect().w, 0) << "hidden: not on screen";
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Screen{"wide", 1280, 720}, Screen{"fourThree", 960, 720},
                                           Screen{"tallPhone", 720, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
