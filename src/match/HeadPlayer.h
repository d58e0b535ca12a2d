#pragma once
// The human character's head: plays the kick sound on a header and sends a header from in front
// of the head towards the goal the character attacks.
#include "platform/SceneObjects.h"

class Character2DController;

class HeadPlayer : public Component {
 public:
  ObjectRef _ball;  // set by the scene
  ObjectRef _player;

 private:
  void OnStart() override;
  void OnTriggerBegin(Collider2D& other) override;
  void OnContactBegin(const Collision2D& c) override;
  void OnContactEnd(const Collision2D& c) override;

  Character2DController* Character() const;
};
