#pragma once
// Helpers for scene builders: create UI objects with their rect and look in one call, the way a
// scene file would describe them. They hold no rules.
#include <string>

#include "platform/UI.h"

namespace ui {

// A root object with a canvas.
GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0);

// An empty UI object with a fixed-size rect at an anchor of its parent.
GameObject& MakeGroup(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);

Image& MakeImage(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 anchor,
                 Vec2 position, Vec2 size);
// A picture filling its parent.
Image& MakeBackground(GameObject& parent, const std::string& name, const std::string& sprite);

Label& MakeLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                 Vec2 position, Vec2 size, float fontSize = 28, TextFont font = TextFont::Body);

// A button with a picture and, when text is not empty, a centred label child named "Text".
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& sprite,
                   const std::string& text, Vec2 anchor, Vec2 position, Vec2 size, float fontSize = 34);

// A round button with an icon on top (back, home, add coins...).
Button& MakeIconButton(GameObject& parent, const std::string& name, const std::string& sprite,
                       const std::string& icon, Vec2 anchor, Vec2 position, float size);

// A dark translucent section of a screen with a title along its top edge.
GameObject& MakeSection(GameObject& parent, const std::string& name, const std::string& title, Vec2 anchor,
                        Vec2 position, Vec2 size);

// Swaps a button's picture (in plain white) and the caption of its "Text" child: a two-state
// control shows its state this way.
void ShowButtonPicture(Button& button, const std::string& sprite, const std::string& caption);

// The attention animation of a button that waits for a tap: a slow endless pulse of its scale.
// Switching it off stops the pulse and puts the scale back to 1.
void SetAttention(GameObject& obj, bool on);

// The coin panel "panelShop" of every screen with a coin count, hidden, over the whole canvas:
// a title, the coin count "txt_money_shop" and the close control "btn_close_shop". Coin packs are
// not sold yet, so the panel says so.
struct CoinPanel {
  GameObject& panel;
  Label& txt_money_shop;
  Button& btn_close_shop;
};
CoinPanel MakeCoinPanel(GameObject& canvas);

// The centre of a shown UI object in canvas units (origin at the bottom left, y up): where a
// picture flying between two parts of a screen starts and lands.
Vec2 CanvasPoint(GameObject& obj);

// Anchors, as fractions of the parent rect (y up).
inline constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

}  // namespace ui
