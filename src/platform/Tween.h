#pragma once
// Tweens: move, scale, rotate or fade an object to (or from) a target over a duration.
//
//   ScaleTo(button, {1.2f, 1.2f, 1}, 0.1f);
//   FadeTo(panel, 0, 0.5f, {.delay = 1, .includeChildren = true, .onComplete = [&] { panel.Hide(); }});
//   MoveFrom(coin, {0, -3, 0}, 0.4f, {.ease = Ease::OutBack});
//
// A "To" tween takes its start value when its delay ends; a "From" tween puts the object at the
// given value at once and animates back to where it was. Tweens advance once per frame, after the
// timed sequences, in scaled game time unless `unscaledTime` is set (menus shown while the time
// scale is 0). A tween begins counting in the frame after the one that started it. Destroying the
// object drops its tweens without calling onComplete.
#include <functional>

#include "platform/SceneObjects.h"
#include "platform/Types.h"

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, InBack, OutBack, OutBounce };

// The eased fraction for a fraction t of the duration (0..1); 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

enum class TweenLoop {
  Restart,  // every pass runs from start to end
  PingPong  // passes alternate: start to end, then end back to start
};

struct TweenOptions {
  float delay = 0;  // seconds before the tween starts moving
  Ease ease = Ease::Linear;
  int passes = 1;   // how many times it runs; 0 or less repeats until cancelled
  TweenLoop loop = TweenLoop::Restart;
  bool unscaledTime = false;
  bool local = false;            // MoveTo/MoveFrom: local position instead of world position
  bool includeChildren = false;  // FadeTo/FadeFrom: the graphics of every descendant too
  std::function<void()> onComplete = {};  // once, after the last pass (never for an endless tween)
};

// Names one tween; empty once the tween has finished, been cancelled or lost its object.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(int id) : id_(id) {}
  bool active() const;
  void Cancel();  // stops it where it is, without onComplete

 private:
  int id_ = 0;
};

TweenHandle MoveTo(GameObject& obj, Vec3 target, float duration, TweenOptions options = {});
TweenHandle MoveFrom(GameObject& obj, Vec3 from, float duration, TweenOptions options = {});
TweenHandle ScaleTo(GameObject& obj, Vec3 target, float duration, TweenOptions options = {});
TweenHandle ScaleFrom(GameObject& obj, Vec3 from, float duration, TweenOptions options = {});
// Rotation in the plane (the z Euler angle, degrees). The angle runs numerically from start to
// target, so 0 to 360 is one full turn.
TweenHandle RotateTo(GameObject& obj, float degrees, float duration, TweenOptions options = {});
TweenHandle RotateFrom(GameObject& obj, float degrees, float duration, TweenOptions options = {});
// The opacity of every Graphic on the object (and of its descendants with includeChildren); each
// keeps its own start opacity.
TweenHandle FadeTo(GameObject& obj, float alpha, float duration, TweenOptions options = {});
TweenHandle FadeFrom(GameObject& obj, float alpha, float duration, TweenOptions options = {});

// Cancels every tween of the object, without onComplete.
void CancelTweens(GameObject& obj);
