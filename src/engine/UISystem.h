#pragma once
// Runs the UI in the frame: applies queued keys, dispatches pointer events to the controls, feeds
// typed text to the focused input field, and draws every canvas. Install it with the engine after
// the world renderer (InstallEngineSystems), so the UI draws over the world; without it no key or
// pointer event takes effect.
#include <map>

#include "engine/Engine.h"
#include "engine/UITree.h"
#include "platform/UI.h"

class UISystem : public EngineSystem {
 public:
  static UISystem& Get();

  void ProcessInput() override;
  void Render() override;
  void Reset() override;

  // The top-most raycast target under a screen point, if any.
  GameObject* Pick(Vec2 screen) const;
  InputField* focusedField() const { return focused_.get(); }
  bool wantsTextInput() const { return focusedField() != nullptr; }
  bool IsPressed(const Button& button) const;

  void SetFocus(InputField* field);

 private:
  struct Target {
    GameObject* object = nullptr;
    Button* button = nullptr;  // nearest control at or above the object
    InputField* field = nullptr;
    ScrollList* list = nullptr;  // nearest scrolling list at or above it
  };
  struct Pointer {
    bool down = false;
    Ref<Button> pressed, hovered;
    Ref<InputField> pressedField;
    Ref<ScrollList> list;
    Vec2 downPosition;  // where it went down, or where its drag started
    Vec2 lastPosition;
    bool dragging = false;
    float dragStartOffset = 0;
    double sampleTime = 0;  // the release speed of a drag is measured from this time and offset
    float sampleOffset = 0;
  };

  Target HitTest(Vec2 screen) const;
  void Dispatch(const PointerEvent& e);
  void PointerDown(Pointer& p, Vec2 at);
  void PointerMove(Pointer& p, Vec2 at);
  void PointerUp(Pointer& p, Vec2 at, bool cancelled);
  void Hover(Pointer& p, Button* over);
  void Drag(Pointer& p, Vec2 at);

  std::map<int, Pointer> pointers_;
  Ref<InputField> focused_;
};
