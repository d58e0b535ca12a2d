#pragma once
// Layout of the UI tree: where each active UI object sits on screen, in drawing order.
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/RenderDevice.h"
#include "platform/UI.h"

// Which UI classes a component is, found with casts once and then kept: the UI passes ask it of
// every component of every UI object every frame.
struct UIKinds {
  enum : uint8_t { kKnown = 1, kRect = 2, kButton = 4, kScroll = 8, kCanvas = 16, kGraphic = 32, kField = 64 };
  static uint8_t Of(const Component& c) { return c.uiKind_ ? c.uiKind_ : Find(c); }
  // The first component of the object that is a T, as GetComponent<T> finds it.
  template <class T>
  static T* First(const GameObject& obj) {
    for (auto& c : obj.components())
      if (Of(*c) & Bit<T>()) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  static constexpr uint8_t Bit() {
    if constexpr (std::is_same_v<T, RectTransform>) return kRect;
    else if constexpr (std::is_same_v<T, Button>) return kButton;
    else if constexpr (std::is_same_v<T, ScrollList>) return kScroll;
    else if constexpr (std::is_same_v<T, Canvas>) return kCanvas;
    else if constexpr (std::is_same_v<T, UIGraphic>) return kGraphic;
    else {
      static_assert(std::is_same_v<T, InputField>, "not a UI class the passes ask for");
      return kField;
    }
  }

 private:
  static uint8_t Find(const Component& c);
};

struct UINode {
  GameObject* object = nullptr;
  Affine2D toScreen;            // the object's own space (reference units, y up) to output pixels
  UIRect rect;                  // the object's rect in its own space
  std::optional<RectF> clip;    // scrolling lists above it clip it to this screen rect
};

// The canvas of `width` x `height` output pixels: scale and size in reference units.
float CanvasScaleFor(float width, float height);

// Every active object under an active root canvas, canvases in sorting order, each subtree
// parent first and siblings in order (so later nodes draw on top).
std::vector<UINode> CollectUINodes();

// The node of one object (inactive ones too), laid out under its canvas; nullopt when it is not
// under a canvas.
std::optional<UINode> LayOutObject(const GameObject& obj);

// The screen bounds of `rect` mapped by `toScreen`.
RectF ScreenBounds(const Affine2D& toScreen, const UIRect& rect);
