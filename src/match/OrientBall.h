#pragma once
// The aiming marker on the ball: its sweep animation is chosen by the side the human plays on.
#include <string>

#include "platform/Rendering.h"
#include "platform/SceneObjects.h"

class OrientBall : public Component {
 public:
  // Set by the scene.
  Animator* ani = nullptr;
  std::string anim1, anim2;  // the sweeps for a human on the right and on the left

 private:
  void OnStart() override;
};
