#pragma once
// A helicopter of the scenery: flies to the left across the stadium, towing its banner.
#include "platform/SceneObjects.h"

class Helicopter : public Component {
 public:
  float speed = 4;  // world units per second

 private:
  void OnFrame() override;
};
