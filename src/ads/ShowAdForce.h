#pragma once
// A button that asks for an interstitial: paced like the menu's mode buttons, or at once.
#include "platform/SceneObjects.h"

class ShowAdForce : public Component {
 public:
  void ShowAdsForce();
  void ShowAdOneTime();
};
