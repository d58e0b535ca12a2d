/*
 * Scrolls a content object inside a list and can arrange its children in a grid. The offset is the
 * single scroll state: dragging, the wheel and inertia change it, each clamping it to the range
 * from 0 to maxScrollOffset, and Arrange turns it into the content's position. Velocity acts only
 * between EndDrag and the moment the glide stops; starting a drag, setting the offset or disabling
 * the list clears it.
 */
#include <algorithm>
#include <cmath>

#include "engine/UITree.h"
#include "platform/Time.h"

namespace {

// Hidden and destroyed children are left out, so they leave no gap in the grid and add no length.
std::vector<GameObject*> ActiveChildren(const GameObject& obj) {
  std::vector<GameObject*> out;
  for (GameObject* child : obj.transform.children())
    if (child->activeSelf() && !child->destroyed()) out.push_back(child);
  return out;
}

}  // namespace

// Creates the content object on first use, and again if the earlier one has gone.
GameObject& ScrollList::content() {
  if (!content_) {
    GameObject& obj = CreateObject("Content", &gameObject());
    obj.AddComponent<RectTransform>();
    content_ = &obj;
  }
  return *content_;
}

void ScrollList::SetScrollOffset(float offset) {
  offset_ = std::clamp(offset, 0.0f, maxScrollOffset());
  velocity_ = 0;
}

// Content shorter than the list gives 0, so it cannot scroll.
float ScrollList::maxScrollOffset() const { return std::max(0.0f, contentSpan() - viewportSpan()); }

float ScrollList::viewportSpan() const {
  const std::optional<UINode> node = LayOutObject(gameObject());
  if (!node) return 0;
  const UIRect& r = node->rect;
  return axis == Axis::Vertical ? r.h : r.w;
}

float ScrollList::contentSpan() const {
  if (arrangement == Arrangement::Free) return contentLength;
  if (!content_) return 0;
  const int n = int(ActiveChildren(*content_).size());
  const int perLine = std::max(1, lineCount);
  // Rounds up: 7 children at 3 per line need 3 lines.
  const int lines = (n + perLine - 1) / perLine;
  const float cell = axis == Axis::Vertical ? cellSize.y : cellSize.x;
  const float gap = axis == Axis::Vertical ? spacing.y : spacing.x;
  // Gaps lie only between lines. Three lines of 50 with gaps of 5 and padding 10 take 20 + 150 +
  // 10 = 180.
  return 2 * padding + float(lines) * cell + float(std::max(0, lines - 1)) * gap;
}

void ScrollList::Arrange() {
  GameObject& c = content();
  RectTransform& rt = RectTransform::Of(c);
  const float span = contentSpan();
  // Clamped again here, because children may have been removed or the list resized since the
  // offset was set.
  offset_ = std::clamp(offset_, 0.0f, std::max(0.0f, span - viewportSpan()));
  // The content spans the list across its axis and starts at its top (or left) edge.
  if (axis == Axis::Vertical) {
    rt.anchorMin = {0, 1}, rt.anchorMax = {1, 1}, rt.pivot = {0.5f, 1};
    // A growing offset moves the content up, or to the left in the horizontal case below, which
    // brings later lines into view.
    rt.sizeDelta = {0, span}, rt.anchoredPosition = {0, offset_};
  } else {
    rt.anchorMin = {0, 0}, rt.anchorMax = {0, 1}, rt.pivot = {0, 0.5f};
    rt.sizeDelta = {span, 0}, rt.anchoredPosition = {-offset_, 0};
  }
  if (arrangement != Arrangement::Grid) return;
  const int perLine = std::max(1, lineCount);
  const std::vector<GameObject*> children = ActiveChildren(c);
  for (size_t i = 0; i < children.size(); ++i) {
    // Children fill a line across the axis before starting the next one.
    const float line = float(int(i) / perLine), slot = float(int(i) % perLine);
    RectTransform& child = RectTransform::Of(*children[i]);
    child.pivot = {0.5f, 0.5f};
    child.sizeDelta = cellSize;
    if (axis == Axis::Vertical) {
      // The block of cells is centred across the list. Three cells of 50 with gaps of 5 make 160,
      // so their centres lie at -55, 0 and 55.
      const float block = float(perLine) * cellSize.x + float(perLine - 1) * spacing.x;
      child.anchorMin = child.anchorMax = {0.5f, 1};
      child.anchoredPosition = {-block / 2 + slot * (cellSize.x + spacing.x) + cellSize.x / 2,
                                -(padding + line * (cellSize.y + spacing.y) + cellSize.y / 2)};
    } else {
      const float block = float(perLine) * cellSize.y + float(perLine - 1) * spacing.y;
      child.anchorMin = child.anchorMax = {0, 0.5f};
      // Slots count downwards from the top of the block, hence the subtraction in y.
      child.anchoredPosition = {padding + line * (cellSize.x + spacing.x) + cellSize.x / 2,
                                block / 2 - slot * (cellSize.y + spacing.y) - cellSize.y / 2};
    }
  }
}

void ScrollList::OnFrame() {
  if (dragging_ || velocity_ == 0) return;
  const float dt = Time::unscaledDeltaTime();
  const float max = maxScrollOffset();
  offset_ += velocity_ * dt;
  // Raising the rate to the frame time makes the slowdown independent of the frame rate: a rate of
  // 0.1 leaves a tenth of the speed after one second, however many frames it took.
  velocity_ *= std::pow(decelerationRate, dt);
  // The glide ends at either edge, or once it is slower than one unit per second.
  if (offset_ <= 0 || offset_ >= max || std::fabs(velocity_) < 1) velocity_ = 0;
  offset_ = std::clamp(offset_, 0.0f, max);
}

void ScrollList::OnDisable() {
  dragging_ = false;
  velocity_ = 0;
}

void ScrollList::BeginDrag() {
  dragging_ = true;
  velocity_ = 0;
}

// Leaves the velocity alone; BeginDrag has cleared it, and OnFrame does not glide during a drag.
void ScrollList::DragTo(float offset) { offset_ = std::clamp(offset, 0.0f, maxScrollOffset()); }

void ScrollList::EndDrag(float velocity) {
  dragging_ = false;
  velocity_ = inertia ? velocity : 0;
}

void ScrollList::Wheel(Vec2 notches) {
  // A horizontal list also follows the vertical wheel, so an ordinary mouse can scroll it.
  const float steps = axis == Axis::Vertical ? -notches.y : notches.x - notches.y;
  // Going through SetScrollOffset also stops a glide in progress.
  SetScrollOffset(offset_ + steps * wheelStep);
}
