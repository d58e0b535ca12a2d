#pragma once
// The roof of a goal's net: stops the ball's run along it more than its bounce.
#include "platform/SceneObjects.h"

class NetWallUp : public Component {
 private:
  void OnContactBegin(const Collision2D& c) override;
};
