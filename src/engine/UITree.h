#pragma once
// Layout of the UI tree: where each active UI object sits on screen, in drawing order.
#include <optional>
#include <vector>

#include "engine/RenderDevice.h"
#include "platform/UI.h"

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
