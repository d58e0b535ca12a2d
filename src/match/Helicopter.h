#pragma once
// A helicopter of the scenery: flies to the left across the stadium, towing its banner.
#include "platform/SceneObjects.h"

class Helicopter : public Component {
 public:
  float speed = 4;      // world units per second
  float lifetime = -1;  // seconds of flight left before it goes (negative: it never goes by itself)

 private:
  void OnFrame() override;
};
