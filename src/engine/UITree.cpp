/*
 * Turns the tree of UI objects into screen placements. A root node is made from the output size,
 * then a child's node is computed from its parent's finished node, so transform and clip are
 * handed down the tree. CollectUINodes does this for whole canvases and LayOutObject for a single
 * path, through the same Root and Child helpers. Component kinds and the list of root canvases are
 * kept between calls.
 */
#include "engine/UITree.h"

uint8_t UIKinds::Find(const Component& c) {
  // kKnown keeps the stored value nonzero even when no cast succeeds, so Of does not come back
  // here for a component that is no UI class.
  uint8_t k = kKnown;
  if (dynamic_cast<const RectTransform*>(&c)) k |= kRect;
  if (dynamic_cast<const Button*>(&c)) k |= kButton;
  if (dynamic_cast<const ScrollList*>(&c)) k |= kScroll;
  if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
  if (dynamic_cast<const UIGraphic*>(&c)) k |= kGraphic;
  if (dynamic_cast<const InputField*>(&c)) k |= kField;
  c.uiKind_ = k;
  return k;
}

#include <algorithm>
#include <cmath>

namespace {

Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

// Lays `child` out inside its parent's node.
UINode Child(const UINode& parent, GameObject& child) {
  // An object without a RectTransform fills its parent.
  const RectTransform* rt = UIKinds::First<RectTransform>(child);
  const Vec2 anchorMin = rt ? rt->anchorMin : Vec2{0, 0}, anchorMax = rt ? rt->anchorMax : Vec2{1, 1};
  const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  const Vec2 sizeDelta = rt ? rt->sizeDelta : Vec2{}, anchoredPosition = rt ? rt->anchoredPosition : Vec2{};
  const UIRect& p = parent.rect;
  const Vec2 a0{p.x + anchorMin.x * p.w, p.y + anchorMin.y * p.h};
  const Vec2 a1{p.x + anchorMax.x * p.w, p.y + anchorMax.y * p.h};
  // With a parent from x -100 to 100, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the width is
  // 200 - 20 = 180 and the pivot lands at 0, so the rect runs from -90 to 90.
  const Vec2 size{a1.x - a0.x + sizeDelta.x, a1.y - a0.y + sizeDelta.y};
  const Vec2 pivotAt{a0.x + (a1.x - a0.x) * pivot.x + anchoredPosition.x,
                     a0.y + (a1.y - a0.y) * pivot.y + anchoredPosition.y};
  UINode node;
  node.object = &child;
  // The pivot is the origin of the object's own space, so the local matrix and the pressed scale
  // below turn and scale about it.
  node.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  Affine2D local = Translation(pivotAt) * child.transform.LocalMatrix();
  if (const Button* b = UIKinds::First<Button>(child); b && b->pressedScale != 1 && b->pressed())
    local = local * Affine2D{b->pressedScale, 0, 0, b->pressedScale, 0, 0};
  node.toScreen = parent.toScreen * local;
  node.clip = parent.clip;
  // The test is on the parent, so a list clips what is inside it but not itself; deeper
  // descendants get the clip by copying it.
  if (const ScrollList* list = UIKinds::First<ScrollList>(*parent.object); list && list->enabled()) {
    const RectF bounds = ScreenBounds(parent.toScreen, parent.rect);
    if (!node.clip) {
      node.clip = bounds;
    } else {
      const RectF& c = *node.clip;
      const float x0 = std::max(c.x, bounds.x), y0 = std::max(c.y, bounds.y);
      const float x1 = std::min(c.x + c.w, bounds.x + bounds.w), y1 = std::min(c.y + c.h, bounds.y + bounds.h);
      // Rects that don't overlap give a zero-sized clip, which hides everything, unlike an unset
      // clip, which hides nothing.
      node.clip = RectF{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
  }
  return node;
}

UINode Root(GameObject& canvasObject) {
  const float w = float(Renderer().width()), h = float(Renderer().height());
  const float s = CanvasScaleFor(w, h);
  UINode node;
  node.object = &canvasObject;
  node.rect = {0, 0, w / s, h / s};
  // Unit y 0 maps to pixel h, the bottom edge, and unit y h / s maps to pixel 0.
  node.toScreen = {s, 0, 0, -s, 0, h};  // y up in units, y down in pixels
  return node;
}

bool UnderCanvas(const GameObject& obj) {
  for (const GameObject* p = obj.transform.parent(); p; p = p->transform.parent())
    if (UIKinds::First<Canvas>(*p)) return true;
  return false;
}

void Collect(const UINode& node, std::vector<UINode>& out) {
  out.push_back(node);
  if (ScrollList* list = UIKinds::First<ScrollList>(*node.object); list && list->enabled()) list->Arrange();
  for (GameObject* child : node.object->transform.children())
    if (child->activeSelf() && !child->destroyed()) Collect(Child(node, *child), out);
}

}  // namespace

float CanvasScaleFor(float width, float height) {
  // Geometric mean of the two ratios: double the reference width at the reference height gives
  // sqrt(2 * 1), about 1.41. A zero size falls back to 1, as Root divides by the result.
  const float s = std::sqrt((width / Canvas::kReferenceWidth) * (height / Canvas::kReferenceHeight));
  return s > 0 ? s : 1;
}

namespace {

// The root canvases of the scene (a canvas with no canvas above it), found again only when the
// shape of the scene changes: finding them walks every object, and the UI is laid out twice a
// frame. Whether each is enabled, active or being destroyed is asked every time.
const std::vector<std::pair<Canvas*, GameObject*>>& RootCanvases() {
  static uint64_t generation = 0;
  // These raw pointers rely on World::DestroyNow calling HierarchyChanged before an object's
  // memory goes.
  static std::vector<std::pair<Canvas*, GameObject*>> roots;
  if (generation != GameObject::hierarchyGeneration()) {
    roots.clear();
    for (GameObject* obj : AllObjects())
      if (Canvas* c = UIKinds::First<Canvas>(*obj); c && !UnderCanvas(*obj)) roots.emplace_back(c, obj);
    generation = GameObject::hierarchyGeneration();
  }
  return roots;
}

}  // namespace

std::vector<UINode> CollectUINodes() {
  std::vector<std::pair<Canvas*, GameObject*>> canvases;
  // Collect checks only activeSelf below the canvas, so inactive ancestors must be ruled out here.
  for (const auto& [c, obj] : RootCanvases())
    if (c->enabled() && obj->activeInHierarchy() && !obj->destroyed()) canvases.emplace_back(c, obj);
  // Stable, so canvases with equal sortingOrder keep their scene order.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  std::vector<UINode> out;
  for (auto& [canvas, obj] : canvases) Collect(Root(*obj), out);
  return out;
}

std::optional<UINode> LayOutObject(const GameObject& obj) {
  std::vector<GameObject*> chain;  // from the object up to (and with) its canvas
  GameObject* cur = const_cast<GameObject*>(&obj);
  for (; cur && !UIKinds::First<Canvas>(*cur); cur = cur->transform.parent()) chain.push_back(cur);
  if (!cur) return std::nullopt;
  UINode node = Root(*cur);
  // The chain was gathered from the object upwards; walking it backwards has each parent's node
  // ready before its child needs it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (ScrollList* list = UIKinds::First<ScrollList>(*node.object); list && list->enabled()) list->Arrange();
    node = Child(node, **it);
  }
  return node;
}

RectF ScreenBounds(const Affine2D& toScreen, const UIRect& r) {
  // All four corners are needed because a rotation or the y flip can make any of them the extreme
  // one.
  const Vec2 corners[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (Vec2 c : corners) {
    const Vec2 s = toScreen.Apply(c);
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
