#pragma once
// The menu's quit button: ends the application.
#include "platform/SceneObjects.h"

class QuitApp : public Component {
 public:
  void ButtonQuit();
};
