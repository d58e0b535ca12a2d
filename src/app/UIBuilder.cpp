#include "app/UIBuilder.h"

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
  img.raycastTarget = false;
  return img;
}

Label& MakeLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                 Vec2 position, Vec2 size, float fontSize, TextFont font) {
  Label& label = MakeGroup(parent, name, anchor, position, size).AddComponent<Label>();
  label.text = text;
  label.fontSize = fontSize;
  label.font = font;
  label.outlineWidth = fontSize >= 30 ? 2.5f : 0;
  label.shadowOffset = {0, -2};
  return label;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& sprite,
                   const std::string& text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize) {
  Image& img = MakeImage(parent, name, sprite, anchor, position, size);
  img.preserveAspect = false;
  Button& button = img.gameObject().AddComponent<Button>();
  button.pressedScale = 0.94f;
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

}  // namespace ui
