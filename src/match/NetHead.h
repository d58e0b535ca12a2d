#pragma once
// The computer character's head: header sounds and looks, and a brief loss of grip when the ball
// lands on a head that is neither kicking nor jumping. Where a header goes is the opponent's call.
#include "platform/SceneObjects.h"

class NetHead : public Component {
 public:
  ObjectRef _ball, _head;  // set by the scene

 private:
  void OnTriggerBegin(Collider2D& other) override;
  void OnContactBegin(const Collision2D& c) override;
  void OnContactEnd(const Collision2D& c) override;
};
