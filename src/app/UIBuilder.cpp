/*
 * Assembles canvases, pictures, labels and buttons from a few small steps that build on one
 * another: MakeGroup creates and places the object, MakeImage and MakeLabel add the visible part,
 * and MakeButton and the larger panels combine those. Each function returns a reference to an
 * object or component in the scene, which callers may adjust further. The child name "Text" is
 * shared between MakeButton, which creates it, and ShowButtonPicture, which looks it up.
 */
#include "app/UIBuilder.h"

#include "app/Settings.h"

#include "platform/Tween.h"

namespace ui {

GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject& root = CreateObject(name);
  root.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return root;
}

GameObject& MakeGroup(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& obj = CreateObject(name, &parent);
  RectTransform::Of(obj).Place(anchor, position, size);
  return obj;
}

Image& MakeImage(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                 Vec2 position, Vec2 size) {
  Image& img = MakeGroup(parent, name, anchor, position, size).AddComponent<Image>();
  img.sprite = sprite;
  img.preserveAspect = true;
  return img;
}

Image& MakeBackground(GameObject& parent, const std::string& name, const std::string& sprite) {
  GameObject& obj = CreateObject(name, &parent);
  RectTransform::Of(obj).Stretch();
  Image& img = obj.AddComponent<Image>();
  img.sprite = sprite;
  // A background covers its whole parent, so it must not take the taps meant for what lies under
  // it.
  img.raycastTarget = false;
  return img;
}

Label& MakeLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                 Vec2 position, Vec2 size, float fontSize, TextFont font) {
  Label& label = MakeGroup(parent, name, anchor, position, size).AddComponent<Label>();
  label.text = text;
  label.fontSize = fontSize;
  label.font = font;
  // Only large text gets an outline: the default size 28 has none, a section title at 36 gets 2.5.
  label.outlineWidth = fontSize >= 30 ? 2.5f : 0;
  label.shadowOffset = {0, -2};
  return label;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& sprite,
                   const std::string& text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize) {
  Image& img = MakeImage(parent, name, sprite, anchor, position, size);
  // Undoes what MakeImage set, so the picture is stretched over the whole button rect whatever its
  // own proportions.
  img.preserveAspect = false;
  Button& button = img.gameObject().AddComponent<Button>();
  button.pressedScale = 0.94f;
  // Without a caption no "Text" child exists, and ShowButtonPicture then changes the picture
  // alone.
  if (!text.empty()) {
    GameObject& t = CreateObject("Text", &img.gameObject());
    RectTransform::Of(t).Stretch(12, 6, 12, 10);
    Label& label = t.AddComponent<Label>();
    label.text = text;
    label.font = TextFont::Display;
    label.fontSize = fontSize;
    label.bestFit = true;
    label.outlineWidth = 2;
    label.outlineColor = {0, 0, 0, 0.6f};
  }
  return button;
}

void ShowButtonPicture(Button& button, const std::string& sprite, const std::string& caption) {
  // The button's own object must carry an Image, as those from MakeButton do; it is used without a
  // check.
  Image& img = *button.gameObject().GetComponent<Image>();
  img.sprite = sprite;
  // White removes a tint left from the previous state.
  img.color = Color::White();
  if (GameObject* text = button.gameObject().Find("Text")) text->GetComponent<Label>()->text = caption;
}

void SetAttention(GameObject& obj, bool on) {
  // Stopping the old pulse first keeps repeated calls from stacking tweens, and resetting the
  // scale makes a new pulse start from 1 instead of wherever the last one stopped.
  CancelTweens(obj);
  obj.transform.localScale = {1, 1, 1};
  // Reduce motion: the control stays still.
  if (on && !Settings::ReduceMotion()) ScaleTo(obj, {1.08f, 1.08f, 1}, 0.45f, {.ease = Ease::InOutSine, .passes = 0, .loop = TweenLoop::PingPong});
}

Button& MakeIconButton(GameObject& parent, const std::string& name, const std::string& sprite,
                       const std::string& icon, Vec2 anchor, Vec2 position, float size) {
  Button& button = MakeButton(parent, name, sprite, "", anchor, position, {size, size});
  // The icon takes 60% of the button, so a size of 100 gives a 60 by 60 icon. It ignores taps so
  // that they reach the button under it.
  MakeImage(button.gameObject(), "icon", icon, kCenter, {}, {size * 0.6f, size * 0.6f}).raycastTarget = false;
  return button;
}

GameObject& MakeSection(GameObject& parent, const std::string& name, const std::string& title, Vec2 anchor,
                        Vec2 position, Vec2 size) {
  GameObject& section = MakeGroup(parent, name, anchor, position, size);
  Image& back = section.AddComponent<Image>();
  back.color = {0.05f, 0.09f, 0.22f, 0.72f};
  // The heading is 24 narrower than the section, which leaves 12 free on each side: a width of 600
  // gives 576.
  Label& heading = MakeLabel(section, "txt_title", title, kTop, {0, -6}, {size.x - 24, 44}, 36, TextFont::Display);
  heading.color = Color::FromHex("#ffd43b");
  return section;
}

CoinPanel MakeCoinPanel(GameObject& canvas) {
  GameObject& shade = CreateObject("panelShop", &canvas);
  RectTransform::Of(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.6f};  // dims the screen and catches taps
  GameObject& panel = MakeGroup(shade, "pn_shop", kCenter, {}, {600, 400});
  Image& back = panel.AddComponent<Image>();
  back.sprite = "panel_small";
  MakeLabel(panel, "txt_title", "COINS", kTop, {0, -10}, {400, 60}, 46, TextFont::Display);
  MakeImage(panel, "icon_coin", "icon_coin", kCenter, {-70, 40}, {80, 80}).raycastTarget = false;
  Label& coins = MakeLabel(panel, "txt_money_shop", "0", kCenter, {40, 40}, {200, 70}, 54, TextFont::Display);
  coins.alignment = TextAnchor::MiddleLeft;
  coins.color = Color::FromHex("#ffd43b");
  Label& note = MakeLabel(panel, "txt_note", "Win matches to earn more coins.", kCenter, {0, -50}, {520, 40}, 26);
  note.color = Color::FromHex("#23304f");
  note.shadowOffset = {};
  Button& close = MakeButton(panel, "btn_close_shop", "button_red", "CLOSE", kBottom, {0, 28}, {220, 70});
  // Hiding the shade hides the window inside it too, so callers show and hide the returned panel
  // as one piece.
  shade.Hide();
  return {shade, coins, close};
}

Vec2 CanvasPoint(GameObject& obj) {
  // The screen rect is in pixels with y down, so the centre is divided by the canvas scale and
  // then flipped. With a rect at 200, 100 of 80 by 40, scale 2 and a canvas 540 high, the result
  // is 120, 480.
  const UIRect r = RectTransform::Of(obj).screenRect();
  const float s = Canvas::Scale();
  return {(r.x + r.w / 2) / s, Canvas::Size().y - (r.y + r.h / 2) / s};
}

}  // namespace ui
