// The UI drawn into an offscreen picture: where pictures, fills, labels and clipped list children
// land on screen.
#include <cstdlib>

#include "engine/SdlRenderDevice.h"
#include "engine/UISystem.h"
#include "render/RenderTestScene.h"

namespace {

constexpr SDL_Color kRed{230, 40, 40, 255}, kGreen{40, 200, 80, 255}, kBlue{40, 90, 220, 255};
using RGB = std::array<int, 3>;

class UILookTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WriteArt("ring", 64, 64, kRed, kRed);
    WriteArt("button", 64, 32, kGreen, kBlue);
    std::string error;
    auto device = SdlRenderDevice::Offscreen(1280, 720, &error);
    ASSERT_NE(device, nullptr) << error;
    SetRenderDevice(std::move(device));
  }
  void TearDown() override {
    SetRenderDevice(nullptr);
    RenderTest::TearDown();
  }

  // A UI object of `size` centred at canvas `centre` (screen (x, 720 - y) at this size).
  static GameObject& Rect(const char* name, GameObject& parent, Vec2 centre, Vec2 size) {
    GameObject& obj = CreateObject(name, &parent);
    RectTransform& rt = obj.AddComponent<RectTransform>().Place({0, 0}, centre, size);
    rt.pivot = {0.5f, 0.5f};
    return obj;
  }
  static Image& Picture(const char* name, GameObject& parent, Vec2 centre, Vec2 size, const char* art = "") {
    Image& image = Rect(name, parent, centre, size).AddComponent<Image>();
    image.sprite = art;
    return image;
  }
  static Label& Text(const char* name, GameObject& parent, const char* text, float size) {
    GameObject& obj = CreateObject(name, &parent);
    RectTransform::Of(obj);
    Label& label = obj.AddComponent<Label>();
    label.text = text;
    label.fontSize = size;
    return label;
  }
  ::Picture Shoot() {
    Renderer().Clear(Color(0.1f, 0.1f, 0.15f));
    UISystem::Get().Render();
    const std::string path = (dir_ / "ui.png").string();
    std::string error;
    EXPECT_TRUE(Renderer().SaveScreenshot(path, &error)) << error;
    if (const char* keep = std::getenv("BROVANTA_KEEP_UI_SHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    return ::Picture(path);
  }
};

TEST_F(UILookTest, PanelWithButtonsLabelsAndFills) {
  GameObject& canvas = CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  Image& panel = Picture("Panel", canvas, {640, 360}, {1180, 640});
  panel.color = Color(0.95f, 0.9f, 0.75f);

  Label& title = Text("Title", panel.gameObject(), "LEAGUE CUP", 64);
  title.font = TextFont::Display;
  title.alignment = TextAnchor::UpperCenter;
  title.color = Color(1, 0.8f, 0.1f);
  title.outlineWidth = 2;
  title.shadowOffset = {3, -3};

  Image& quarter = Picture("Quarter", canvas, {250, 360}, {200, 200}, "ring");
  quarter.fillMethod = FillMethod::Radial360, quarter.fillAmount = 0.25f;
  Image& most = Picture("Most", canvas, {550, 360}, {200, 200}, "button");
  most.fillMethod = FillMethod::Radial360, most.fillAmount = 0.625f;
  Image& bar = Picture("Bar", canvas, {950, 450}, {400, 40});
  bar.color = Color(0.2f, 0.7f, 0.2f);
  bar.fillMethod = FillMethod::Horizontal, bar.fillAmount = 0.5f;

  for (int i = 0; i < 2; ++i) {
    Image& b = Picture(i ? "Quit" : "Play", canvas, {850.0f + 200 * float(i), 300}, {180, 90}, "button");
    b.gameObject().AddComponent<Button>();
    Label& caption = Text("Caption", b.gameObject(), i ? "Quit" : "Play", 34);
    caption.font = TextFont::Bold;
    caption.color = Color::White();
  }
  Label& wrapped = Text("Story", panel.gameObject(), "", 26);
  RectTransform::Of(wrapped.gameObject()).Place({0, 0}, {60, 40}, {420, 110});
  wrapped.text = "A long line of body text that wraps inside its rect to several lines.";
  wrapped.alignment = TextAnchor::UpperLeft;
  wrapped.color = Color::Black();

  // A list 300 high whose only child is 600 high: the child shows inside the list only.
  GameObject& listObj = Rect("List", canvas, {1000, 150}, {300, 120});
  ScrollList& list = listObj.AddComponent<ScrollList>();
  list.arrangement = ScrollList::Arrangement::Free;
  list.contentLength = 600;
  Picture("Tall", list.content(), {150, 300}, {300, 600}).color = Color(0.6f, 0.2f, 0.8f);

  ::Picture shot = Shoot();
  ASSERT_TRUE(shot.loaded());
  const RGB red{230, 40, 40}, panelColour = shot.rgb(640, 660);
  EXPECT_NE(panelColour, red);
  // Quarter fill: only the top-right quadrant of the ring (centre at screen (250, 360)).
  EXPECT_EQ(shot.rgb(300, 310), red);
  EXPECT_EQ(shot.rgb(200, 310), panelColour);
  EXPECT_EQ(shot.rgb(300, 410), panelColour);
  // Five eighths of a green and blue picture: clockwise round to the lower-left diagonal
  // (centre at (550, 360)), each piece showing its own part of the picture.
  const RGB green{40, 200, 80}, blue{40, 90, 220};
  EXPECT_EQ(shot.rgb(600, 300), blue) << "upper right";
  EXPECT_EQ(shot.rgb(600, 420), blue) << "lower right";
  EXPECT_EQ(shot.rgb(520, 420), green) << "just past the bottom";
  EXPECT_EQ(shot.rgb(490, 390), panelColour) << "past the diagonal";
  EXPECT_EQ(shot.rgb(500, 300), panelColour) << "upper left";
  // The bar is filled over its left half only: screen x 750 to 950.
  EXPECT_EQ(shot.rgb(800, 270), (RGB{51, 179, 51}));
  EXPECT_EQ(shot.rgb(1100, 270), panelColour);
  // Buttons: the picture's green half, with the caption's white ink over the middle.
  EXPECT_EQ(shot.rgb(775, 420), green);
  int ink = 0;
  for (int y = 400; y < 440; ++y)
    for (int x = 800; x < 900; ++x) ink += shot.rgb(x, y) == RGB{255, 255, 255};
  EXPECT_GT(ink, 40) << "caption";
  // The list clips its tall child: purple inside (y 510..630 on screen), panel just outside.
  EXPECT_EQ(shot.rgb(1000, 570), (RGB{153, 51, 204}));
  EXPECT_EQ(shot.rgb(1000, 650), panelColour);
  EXPECT_EQ(shot.rgb(1000, 500), panelColour);
}

}  // namespace
