#pragma once
// The back of a goal's net: soaks up the ball's speed on each touch.
#include "platform/SceneObjects.h"

class NetWall : public Component {
 private:
  void OnContactBegin(const Collision2D& c) override;
};
