#pragma once
// How to play, opened from the menu's "i" control: the controls on a touch screen and on a
// keyboard, what the two items do, and each mode in a line.
#include "platform/SceneObjects.h"

class HowToPlay : public Component {
 public:
  void ButtonBack();  // back to the menu

  // The scene "HowToPlay".
  static void BuildScene();
};
