/*
 * Sets anchors, pivot and offsets, and reads back the resulting rectangle by asking the layout
 * each time, so nothing is cached here.
 */
#include "engine/UITree.h"

RectTransform& RectTransform::Of(GameObject& obj) {
  if (RectTransform* rt = obj.GetComponent<RectTransform>()) return *rt;
  // A newly added transform fills its parent until told otherwise.
  return obj.AddComponent<RectTransform>().Stretch();
}

RectTransform& RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

RectTransform& RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // The pivot stays where it is, so the margins move it by their share.
  anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
  // The size is relative to the anchors, so margins of 14 on both sides give -28.
  sizeDelta = {-(left + right), -(bottom + top)};
  return *this;
}

UIRect RectTransform::rect() const {
  const std::optional<UINode> node = LayOutObject(gameObject());
  // Without a layout node the size stands alone around the pivot: 100 by 40 with a centred pivot
  // starts at (-50, -20).
  return node ? node->rect : UIRect{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

UIRect RectTransform::screenRect() const {
  const std::optional<UINode> node = LayOutObject(gameObject());
  if (!node || !gameObject().activeInHierarchy()) return {};
  const RectF b = ScreenBounds(node->toScreen, node->rect);
  return {b.x, b.y, b.w, b.h};
}
