#pragma once
// The ball: shapes its flight (gravity and drag differ on the way up and down, a brief loss of
// grip after touching a head or the crossbar) and turns its contacts into game events: goals, the
// kick zones of both characters, the computer's heading zone and headers.
#include <memory>
#include <string>

#include "platform/Physics2D.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class Ball : public Component {
 public:
  static inline Ball* instance = nullptr;

  // Set by the scene.
  Rigidbody2D* rigid2D = nullptr;
  std::shared_ptr<PhysicsMaterial2D> material;  // the ball collider's surface
  ObjectRef shadow;
  Template Goal_Effect;
  ObjectRef goalPos;
  Template eff_head;  // the header and kick effect
  ObjectRef orientBall;
  float angleOrientBall = 0;

  // Kept by the ball.
  float dirAITarget = 0;  // |ball x - computer x|, each frame
  ObjectRef player, _AIPlayer;
  bool isColBody = false;

  static constexpr float kFriction = 0.4f, kBounciness = 0.7f;

  // Puts the normal surface back 0.02 s later; `owner` runs the wait (a head may run it).
  static void StartWaitPhysic(Component& owner);
  Sequence WaitPhysic();
  void SetGripFree();
  void SetNormalGrip();
  void showGoalEffect();

  // The fire look: the flame child shown with its particles and the trail tinted, or both back.
  void SetFireLook(bool on);
  // Turns the shown flame to trail behind a ball flying at `velocity`.
  void PointFlame(Vec2 velocity);

  static constexpr Color kTrailColour{1, 1, 1, 0.55f};

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnContactBegin(const Collision2D& c) override;
  void OnContactEnd(const Collision2D& c) override;
  void OnTriggerBegin(Collider2D& other) override;
  void OnTriggerEnd(Collider2D& other) override;
  void OnDestroy() override;

  void MatchTrigger(const std::string& tag);
};
