#pragma once
// The menu's policy link: opens the privacy policy page in the device's browser.
#include <string>

#include "platform/SceneObjects.h"

class Policy : public Component {
 public:
  std::string url;  // set by the scene from the content settings

  void ButtonOpenLink();
};
