#pragma once
// The feel of a pressed on-screen control: it swells a little and turns translucent while held.
#include "platform/SceneObjects.h"

class PressButton : public Component {
 public:
  static constexpr float kGrow = 0.05f;       // added to the x and y scale while held
  static constexpr float kPressedAlpha = 0.3f;
  static constexpr float kFadeTime = 0.1f;

  void MoveDownButton(GameObject& button);
  void MoveUpButton(GameObject& button);
  void MoveExitButton(GameObject& button);
};
