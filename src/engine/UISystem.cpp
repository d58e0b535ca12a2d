/*
 * Turns queued input into calls on the controls and paints the canvases, working from the flat
 * node list that CollectUINodes returns. Render walks that list forwards and HitTest backwards, so
 * the node painted last is the first one hit. ProcessInput hands pointer events to Dispatch, which
 * routes them by phase, and sends text and key presses to the focused field. Each pointer id has a
 * record in pointers_ that carries a press from down to up: the button, field and list it began
 * on, and whether it has turned into a drag.
 */
#include "engine/UISystem.h"

#include <cmath>
#include <typeinfo>

#include "engine/InputQueue.h"
#include "platform/Time.h"

namespace {

// Stricter than EnabledComponent, which HitTest uses: a button that is enabled but not
// interactable is still found as the nearest control, hiding any button on a parent, yet it gets
// no press, hover or click.
bool Usable(const Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }
bool Usable(const InputField* f) { return f && f->interactable && f->isActiveAndEnabled(); }

template <class T>
T* EnabledComponent(const GameObject& obj) {
  T* c = UIKinds::First<T>(obj);
  return c && c->enabled() ? c : nullptr;
}

// Whether pointers stop at this object: a raycast-target graphic or a control.
bool IsTarget(const GameObject& obj) {
  for (auto& c : obj.components()) {
    if (!c->enabled()) continue;
    const uint8_t kind = UIKinds::Of(*c);
    if ((kind & UIKinds::kGraphic) && static_cast<const UIGraphic&>(*c).raycastTarget) return true;
    if (kind & (UIKinds::kButton | UIKinds::kField | UIKinds::kScroll)) return true;
  }
  return false;
}

// Whether the node paints the whole screen over with an opaque picture: then nothing drawn
// before it can show.
bool CoversScreen(const UINode& node, RenderDevice& device, Color tint) {
  // With a rotation or skew the screen bounds are larger than the painted shape, and a clip may
  // cut it, so the bounds test below would prove nothing.
  if (node.clip || std::fabs(node.toScreen.b) > 1e-6f || std::fabs(node.toScreen.c) > 1e-6f) return false;
  for (auto& c : node.object->components()) {
    // Exact type only: a class derived from Image could draw something else from the same fields.
    if (!c->enabled() || typeid(*c) != typeid(Image)) continue;
    const auto& image = static_cast<const Image&>(*c);
    // A partial fill or a kept aspect can leave part of the rect bare, and a combined alpha below
    // 1 (1 * 0.5, say) lets lower nodes show through.
    if (image.sprite.empty() || image.fillMethod != FillMethod::None || image.preserveAspect ||
        image.color.a * tint.a < 1 || !device.Opaque(device.LoadTexture(image.sprite)))
      continue;
    constexpr float kSlack = 0.01f;  // as the device allows: layout lands a hair inside the edges
    const RectF r = ScreenBounds(node.toScreen, node.rect);
    if (r.x <= kSlack && r.y <= kSlack && r.x + r.w >= float(device.width()) - kSlack &&
        r.y + r.h >= float(device.height()) - kSlack)
      return true;
  }
  return false;
}

bool Inside(const RectF& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

bool SameClip(const std::optional<RectF>& a, const std::optional<RectF>& b) {
  if (!a || !b) return !a && !b;
  return a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h;
}

}  // namespace

UISystem& UISystem::Get() {
  static UISystem system;
  return system;
}

void UISystem::ProcessInput() {
  for (InputEvent& e : InputQueue::TakeFrameEvents()) {
    switch (e.kind) {
      case InputEvent::Kind::Pointer:
        Dispatch(e.pointer);
        break;
      case InputEvent::Kind::Text:
        // Focus is looked up for each event, since a callback run by an earlier event of the same
        // batch may have moved it.
        if (InputField* f = focusedField()) f->Type(e.text);
        break;
      case InputEvent::Kind::Key:
        if (InputField* f = focusedField(); f && e.down) f->PressKey(e.key);
        break;
    }
  }
}

void UISystem::Render() {
  RenderDevice& device = Renderer();
  if (device.headless()) return;  // nothing to see; hit tests lay the canvas out for themselves
  std::optional<RectF> clip;
  const std::vector<UINode> nodes = CollectUINodes();
  // One tint per node, by the same index. A button tints the graphics on its own object, not those
  // of its children.
  std::vector<Color> tints(nodes.size(), Color::White());
  for (size_t i = 0; i < nodes.size(); ++i)
    if (const Button* button = EnabledComponent<Button>(*nodes[i].object)) tints[i] = button->tint();
  // What lies under the last opaque full-screen picture (a loading screen over the menu) is not
  // drawn at all, unless the device is asked to draw every call.
  size_t first = 0;
  // Searched from the end, so the first match is the last cover: with covers at 2 and 5, drawing
  // starts at 5, that node included. With none, it starts at 0.
  if (device.shortcuts())
    for (size_t i = nodes.size(); i-- > 0;)
      if (CoversScreen(nodes[i], device, tints[i])) {
        first = i;
        break;
      }
  for (size_t i = first; i < nodes.size(); ++i) {
    const UINode& node = nodes[i];
    if (!SameClip(clip, node.clip)) device.SetClip(clip = node.clip);
    const Color tint = tints[i];
    for (auto& c : node.object->components())
      if (UIKinds::Of(*c) & UIKinds::kGraphic) {
        const auto* g = static_cast<const UIGraphic*>(c.get());
        if (g->enabled()) g->Draw(node.toScreen, node.rect, tint);
      }
  }
  // The next Render assumes an unclipped device, as its `clip` starts empty.
  if (clip) device.SetClip(std::nullopt);
}

// Forgets presses and focus without telling the controls: no onRelease, onExit or EndEdit is
// called.
void UISystem::Reset() {
  pointers_.clear();
  focused_ = {};
  InputQueue::Clear();
}

GameObject* UISystem::Pick(Vec2 screen) const { return HitTest(screen).object; }

// Sliding off the button ends the pressed state and sliding back restores it, but once the press
// becomes a drag it stays ended.
bool UISystem::IsPressed(const Button& button) const {
  for (auto& [id, p] : pointers_)
    if (p.down && !p.dragging && p.pressed.get() == &button && p.hovered.get() == &button) return true;
  return false;
}

void UISystem::SetFocus(InputField* field) {
  InputField* previous = focused_.get();
  // Stored before EndEdit runs, so whatever that call triggers already sees the new focus.
  focused_ = field;
  if (previous && previous != field) previous->EndEdit();
}

UISystem::Target UISystem::HitTest(Vec2 screen) const {
  const std::vector<UINode> nodes = CollectUINodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const UINode& node = *it;
    if (node.clip && !Inside(*node.clip, screen)) continue;
    if (!IsTarget(*node.object)) continue;
    const Affine2D& m = node.toScreen;
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) continue;  // scaled to nothing
    // The point is taken into the node's own space, so rotated and scaled rects are tested by
    // their true shape. The inverse needs the non-zero determinant checked above.
    if (!node.rect.Contains(m.Inverse().Apply(screen))) continue;
    Target t;
    t.object = node.object;
    // The nearest button or field wins, the button if one object has both. The list is sought
    // separately, so a press on a button inside a list can end as a click or as a drag.
    for (GameObject* o = node.object; o && !UIKinds::First<Canvas>(*o); o = o->transform.parent()) {
      if (!t.button && !t.field) {
        t.button = EnabledComponent<Button>(*o);
        if (!t.button) t.field = EnabledComponent<InputField>(*o);
      }
      if (!t.list) t.list = EnabledComponent<ScrollList>(*o);
    }
    return t;
  }
  return {};
}

void UISystem::Dispatch(const PointerEvent& e) {
  const bool isMouse = e.pointerId < 0;
  switch (e.phase) {
    case PointerPhase::Down: {
      Pointer& p = pointers_[e.pointerId];
      if (p.down) PointerUp(p, p.lastPosition, true);  // a lost release: end the old press first
      PointerDown(p, e.position);
      break;
    }
    case PointerPhase::Move: {
      auto it = pointers_.find(e.pointerId);
      if (it == pointers_.end() && !isMouse) break;  // a finger that never touched down
      // The mouse gets its record on its first move, as it can hover without ever being pressed.
      PointerMove(it == pointers_.end() ? pointers_[e.pointerId] : it->second, e.position);
      break;
    }
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      auto it = pointers_.find(e.pointerId);
      if (it == pointers_.end() || !it->second.down) break;
      PointerUp(it->second, e.position, e.phase == PointerPhase::Cancel);
      // Erasing by id does nothing if a callback has already emptied the map through Reset.
      if (!isMouse) pointers_.erase(e.pointerId);  // a lifted finger is gone; the mouse still hovers
      break;
    }
    case PointerPhase::Scroll:
      if (ScrollList* list = HitTest(e.position).list; list && list->isActiveAndEnabled()) list->Wheel(e.scroll);
      break;
  }
}

void UISystem::PointerDown(Pointer& p, Vec2 at) {
  p.down = true;
  p.dragging = false;
  p.downPosition = p.lastPosition = at;
  const Target t = HitTest(at);
  if (InputField* f = focusedField(); f && f != t.field) f->EndEdit();
  Button* button = Usable(t.button) ? t.button : nullptr;
  Hover(p, button);
  p.pressed = button;
  p.pressedField = Usable(t.field) ? t.field : nullptr;
  p.list = t.list;
  if (t.list) t.list->velocity_ = 0;  // a touch stops a fling
  if (button) button->onPress.Invoke();
}

void UISystem::PointerMove(Pointer& p, Vec2 at) {
  p.lastPosition = at;
  // Dragging comes first so that the hit test sees the content where the scroll has put it.
  if (p.down) Drag(p, at);
  const Target t = HitTest(at);
  Hover(p, Usable(t.button) ? t.button : nullptr);
}

void UISystem::PointerUp(Pointer& p, Vec2 at, bool cancelled) {
  p.lastPosition = at;
  Button* pressed = p.pressed.get();
  InputField* field = p.pressedField.get();
  const bool dragged = p.dragging;
  if (ScrollList* list = p.list.get(); list && dragged) {
    const double elapsed = Time::realtime() - p.sampleTime;
    // Offset change since the last sample over the time passed: 40 units in 0.08 s gives 500 units
    // per second. Zero elapsed time gives 0 instead of a division by zero.
    const float velocity = elapsed > 0 ? float((list->scrollOffset() - p.sampleOffset) / elapsed) : 0;
    list->EndDrag(cancelled ? 0 : velocity);
  }
  // The record is cleared before the callbacks below, so they already find this pointer up.
  p.down = p.dragging = false;
  p.pressed = {};
  p.pressedField = {};
  p.list = {};
  const Target t = cancelled ? Target{} : HitTest(at);
  if (pressed) {
    pressed->onRelease.Invoke();
    // Every press gets its onRelease, but a click also needs a release over the same button
    // without drag or cancel. Usable is asked again because onRelease may have disabled the
    // button.
    if (!cancelled && !dragged && t.button == pressed && Usable(pressed)) pressed->onClick.Invoke();
  }
  if (field && !cancelled && !dragged && t.field == field && Usable(field)) field->Focus();
}

void UISystem::Hover(Pointer& p, Button* over) {
  Button* old = p.hovered.get();
  if (old == over) return;
  p.hovered = over;
  if (old) old->onExit.Invoke();
  if (over) over->onEnter.Invoke();
}

void UISystem::Drag(Pointer& p, Vec2 at) {
  ScrollList* list = p.list.get();
  if (!list || !list->isActiveAndEnabled()) return;
  // Units the pointer moved along the list since `from`; moving up (or left) scrolls forward.
  auto along = [&](Vec2 from) {
    // Screen distance becomes canvas units: at scale 2, moving from y 300 to 260 gives -20, so the
    // list scrolls forward by 20.
    const Vec2 d = (at - from) / Canvas::Scale();
    return list->axis == ScrollList::Axis::Vertical ? -d.y : -d.x;
  };
  if (!p.dragging) {
    // Until the pointer passes the threshold, in whatever direction, the press can still become a
    // click.
    if (((at - p.downPosition) / Canvas::Scale()).Length() <= ScrollList::kDragThreshold) return;
    // The drag starts here, so the content does not jump by the threshold.
    p.dragging = true;
    p.downPosition = at;
    p.dragStartOffset = list->scrollOffset();
    p.sampleTime = Time::realtime();
    p.sampleOffset = list->scrollOffset();
    list->BeginDrag();
  }
  // The release speed is measured over the last tenth of a second or so.
  if (Time::realtime() - p.sampleTime >= 0.1) {
    p.sampleTime = Time::realtime();
    p.sampleOffset = list->scrollOffset();
  }
  // Measured from the drag's start, not added up per event, so rounding does not build up: a start
  // offset of 50 and 20 units moved ask for 70.
  list->DragTo(p.dragStartOffset + along(p.downPosition));
}
