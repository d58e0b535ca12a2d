#pragma once
// The ball's look: its picture, shadow, trail and fire flame, and the effects of goals, kicks and
// headers. A match simulation moves the ball; the presenter shows it with these.
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class Ball : public Component {
 public:
  static inline Ball* instance = nullptr;

  // Set by the scene.
  ObjectRef shadow;
  Template Goal_Effect;
  ObjectRef goalPos;
  Template eff_head;  // the header and kick effect
  ObjectRef orientBall;
  float angleOrientBall = 0;

  void showGoalEffect();

  // The fire look: the flame child shown with its particles and the trail tinted, or both back.
  void SetFireLook(bool on);
  // Turns the shown flame to trail behind a ball flying at `velocity`.
  void PointFlame(Vec2 velocity);

  static constexpr Color kTrailColour{1, 1, 1, 0.55f};

 private:
  void OnCreate() override;
  void OnDestroy() override;
};
