#pragma once
// Screen-space user interface: canvases, anchored layout and the controls (labels, images,
// buttons, input fields, scrolling lists).
//
// A canvas covers the screen in reference units: the reference resolution is 1280x720 and one
// uniform scale (the geometric mean of width/1280 and height/720) maps units to pixels, so the
// canvas is 1280x720 units at 16:9 and wider or taller at other aspect ratios. UI objects are
// objects under a canvas. Each has a rect relative to its parent's rect (RectTransform; an object
// without one fills its parent). Coordinates are in reference units with y up. An object's
// localScale and localEulerAngles.z apply around its pivot, localPosition adds an offset, and a
// hidden object hides its subtree. Drawing follows the hierarchy: later siblings draw on top, and
// canvases draw in order of sortingOrder. Pointer events go to the top-most raycast target and
// from there to the nearest button, input field or scrolling list at or above it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/SceneObjects.h"

struct UIRect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// A list of listeners added and removed at run time. A listener added while the event fires is
// first called by the next Invoke; one removed while it fires is not called any more.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  int Add(Listener fn) {
    entries_.push_back({nextId_, std::make_shared<Listener>(std::move(fn))});
    return nextId_++;
  }
  void Remove(int id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
  }
  void RemoveAll() { entries_.clear(); }
  int listenerCount() const { return int(entries_.size()); }
  void Invoke(Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      const bool stillThere =
          std::any_of(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.id == e.id; });
      if (stillThere && *e.fn) (*e.fn)(args...);
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> fn;  // kept alive while it runs, even if removed meanwhile
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

// ---- Layout ----

class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
  int sortingOrder = 0;  // canvases with a higher order draw later and take pointers first

  static float Scale();  // output pixels per reference unit on the current screen
  static Vec2 Size();    // the canvas in reference units on the current screen
};

// The rect of a UI object relative to its parent's rect. The anchors are fractions of the parent
// rect; where they coincide the object has a fixed size (sizeDelta), where they differ it
// stretches and sizeDelta is added to the anchored span. anchoredPosition moves the pivot away
// from the point the anchors give it.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // The object's RectTransform, added (filling the parent) if it has none.
  static RectTransform& Of(GameObject& obj);
  // Fixed size at an anchor point of the parent, with the pivot at the same fraction of the rect
  // (Place({1,1}, {-20,-20}, {100,50}) sits 20 units inside the parent's top-right corner).
  RectTransform& Place(Vec2 anchor, Vec2 position, Vec2 size);
  // Fills the parent with margins on each side.
  RectTransform& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rect in the object's own space (origin at the pivot, reference units).
  UIRect rect() const;
  // Axis-aligned bounds on screen in output pixels (y down); empty when the object is not under
  // an active canvas.
  UIRect screenRect() const;
};

// ---- Pictures and text ----

// A picture or text of the UI. Raycast targets catch pointers (and block what lies below).
class UIGraphic : public Graphic {
 public:
  bool raycastTarget = true;

 private:
  friend class UISystem;
  // Draws the graphic filling `rect` (its own space) mapped to the screen by `toScreen`.
  virtual void Draw(const Affine2D& toScreen, const UIRect& rect, Color tint) const = 0;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public UIGraphic {
 public:
  std::string sprite;           // art name; empty draws a plain rectangle of the colour
  bool preserveAspect = false;  // fit the picture inside the rect keeping its proportions
  // Shows only part of the picture: Horizontal from the left, Vertical from the bottom,
  // Radial360 clockwise from the top.
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1

  void CollectArt(std::vector<std::string>& artNames) const override { artNames.push_back(sprite); }

 private:
  void Draw(const Affine2D& toScreen, const UIRect& rect, Color tint) const override;
};

enum class TextFont { Body, Display, Bold };  // plain text, titles and scores, headings
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Label : public UIGraphic {
 public:
  Label() { raycastTarget = false; }
  std::string text;  // UTF-8; '\n' breaks lines
  TextFont font = TextFont::Body;
  float fontSize = 28;  // reference units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;      // break lines at spaces to fit the rect's width
  bool bestFit = false;  // shrink (down to minFontSize) until the text fits the rect
  float minFontSize = 12;
  // Readability on busy backgrounds: an outline around the glyphs and a drop shadow.
  float outlineWidth = 0;  // reference units
  Color outlineColor = Color::Black();
  Vec2 shadowOffset{};     // reference units, y up; zero for none
  Color shadowColor{0, 0, 0, 0.5f};

 private:
  friend class InputField;
  bool caret_ = false;  // the input field's caret after the text
  // The lines and size the text was last laid out in, kept until the text, font, size or box
  // changes.
  struct Layout;
  mutable std::shared_ptr<const Layout> layout_;
  void Draw(const Affine2D& toScreen, const UIRect& rect, Color tint) const override;
};

// ---- Controls ----

// A tappable control; its look comes from the graphics on its object, tinted by state.
// onPress: a pointer goes down on it. onRelease: that pointer goes up or is cancelled, wherever it
// is (also when the button was hidden meanwhile, so a press is always paired). onClick: that
// pointer goes up over this button without having dragged a scrolling list. onEnter and onExit:
// a pointer comes over it or leaves it. A hidden, disabled or non-interactable button starts
// nothing.
class Button : public Component {
 public:
  bool interactable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 1;  // scale around the pivot while held

  Event<> onClick, onPress, onRelease, onEnter, onExit;

  bool pressed() const;  // held by a pointer that is over it
  Color tint() const;    // the colour its graphics are multiplied by now
};

enum class ContentType { Standard, IntegerNumber, Alphanumeric };

// A one-line text entry. A click focuses it; typed text goes in at the end, Backspace deletes the
// last character, Return (or a press elsewhere) ends editing and fires onEndEdit. Text that the
// content type does not allow, or beyond the character limit, is dropped.
class InputField : public Component {
 public:
  bool interactable = true;
  int characterLimit = 0;  // characters, not bytes; 0 for no limit
  ContentType contentType = ContentType::Standard;
  std::string placeholderText;  // shown while the field is empty and not being edited
  // The labels showing the text and the placeholder; children filling the field are created
  // when they are not set before the object starts.
  Ref<Label> textLabel, placeholder;

  Event<const std::string&> onValueChanged, onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text (filtered by the content type and the limit) without firing events.
  void SetText(std::string_view value);
  bool focused() const { return focused_; }
  void Focus();
  void EndEdit();

  // Called by the UI system with the focused field's keyboard input.
  void Type(std::string_view utf8);
  void PressKey(Key key);

 private:
  void OnCreate() override;
  void OnFrame() override;
  void OnDisable() override;
  // Appends what the content type and the limit allow; returns whether anything was added.
  bool Append(std::string_view utf8);
  void Refresh();

  std::string text_;
  bool focused_ = false;
};

// A scrolling container. Children go under content(); in the Grid arrangement the list lays them
// out in rows (a vertical list, lineCount children per row) or columns (a horizontal list,
// lineCount per column) of cellSize with spacing, centred across the list; in the Free
// arrangement they keep their own rects and contentLength sets how far the content reaches. A
// pointer that moves more than a few units drags the content (and clicks nothing), with inertia
// after release; the wheel scrolls too. Children are clipped to the list's rect.
class ScrollList : public Component {
 public:
  enum class Axis { Vertical, Horizontal };
  enum class Arrangement { Grid, Free };

  Axis axis = Axis::Vertical;
  Arrangement arrangement = Arrangement::Grid;
  Vec2 cellSize{160, 160};
  Vec2 spacing{12, 12};
  float padding = 12;
  int lineCount = 1;
  float contentLength = 0;  // Free arrangement only, reference units along the axis
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed left after one second
  float wheelStep = 60;             // units per wheel notch

  static constexpr float kDragThreshold = 10;  // reference units a pointer moves before a drag

  GameObject& content();
  // How far the content has scrolled from its start (top or left), 0..maxScrollOffset().
  float scrollOffset() const { return offset_; }
  void SetScrollOffset(float offset);
  float maxScrollOffset() const;
  bool dragging() const { return dragging_; }

  // Sizes the content and, in the Grid arrangement, places its active children; the layout calls
  // it before it reads their rects.
  void Arrange();

 private:
  friend class UISystem;
  void OnFrame() override;
  void OnDisable() override;
  float contentSpan() const;
  float viewportSpan() const;
  void BeginDrag();
  void DragTo(float offset);
  void EndDrag(float velocity);
  void Wheel(Vec2 notches);

  ObjectRef content_;
  float offset_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
};
