#pragma once
// Menus by game controller: the d-pad (or left stick) moves a visible ring from button to button
// in the direction pressed, A presses the ringed button (B goes back, through EscapeKey). Kept for
// the whole run; it stands aside while a match is being played, where the pad plays.
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class PadFocus : public Component {
 public:
  static inline PadFocus* Instance = nullptr;

  // The ringed button, or null.
  Button* focused() const;
  void Focus(Button* button);

  static PadFocus& Create();

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void Move(Vec2 direction);

  ObjectRef focused_;  // the button's object
  ObjectRef ring_;     // the ring, a child of that object
};
