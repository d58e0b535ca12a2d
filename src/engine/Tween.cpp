/*
 * Holds the easing curves and the free functions that start tweens. Each starter only chooses a
 * property and a direction and passes them to TweenSystem::Start, which owns the running tween;
 * the caller gets a handle holding its id. Evaluate is the pure part: TweenSystem gives it the
 * fraction of the current pass and uses the result to blend between start and end.
 */
#include <cmath>
#include <numbers>

#include "engine/TweenSystem.h"

// Expects t from 0 to 1. Each curve gives 0 at 0 and 1 at 1, but the Back curves leave that range
// in between: InBack at 0.5 is about -0.09 and OutBack about 1.09.
float Evaluate(Ease ease, float t) {
  // Back easing overshoots by about 10 %, the usual amount.
  constexpr float kBack = 1.70158f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The halves meet at 0.5, where both formulas give 0.5.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::OutBounce: {
      // Four falling arcs of a ball dropped onto the target.
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      // `middle` is the arc's lowest point in units of 1/d and `top` its value there. Since n
      // equals d * d, neighbouring arcs meet at exactly 1: at t = 2/d the second gives 0.25 + 0.75
      // and the third 0.0625 + 0.9375.
      auto arc = [&](float middle, float top) { return n * (t - middle / d) * (t - middle / d) + top; };
      if (t < 2 / d) return arc(1.5f, 0.75f);
      if (t < 2.5f / d) return arc(2.25f, 0.9375f);
      return arc(2.625f, 0.984375f);
    }
  }
  return t;
}

// Id 0 stands for no tween, as the system numbers from 1.
bool TweenHandle::active() const { return id_ && TweenSystem::Get().Active(id_); }
// Harmless after the tween has ended, because an unknown id is ignored.
void TweenHandle::Cancel() { TweenSystem::Get().Cancel(id_); }

using P = TweenSystem::Property;

TweenHandle MoveTo(GameObject& obj, Vec3 target, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Position, target, false, duration, std::move(options));
}
TweenHandle MoveFrom(GameObject& obj, Vec3 from, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Position, from, true, duration, std::move(options));
}
TweenHandle ScaleTo(GameObject& obj, Vec3 target, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Scale, target, false, duration, std::move(options));
}
TweenHandle ScaleFrom(GameObject& obj, Vec3 from, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Scale, from, true, duration, std::move(options));
}
TweenHandle RotateTo(GameObject& obj, float degrees, float duration, TweenOptions options) {
  // A single number travels in x; the system reads only that component for rotation and alpha.
  return TweenSystem::Get().Start(obj, P::Rotation, {degrees, 0, 0}, false, duration, std::move(options));
}
TweenHandle RotateFrom(GameObject& obj, float degrees, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Rotation, {degrees, 0, 0}, true, duration, std::move(options));
}
TweenHandle FadeTo(GameObject& obj, float alpha, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Alpha, {alpha, 0, 0}, false, duration, std::move(options));
}
TweenHandle FadeFrom(GameObject& obj, float alpha, float duration, TweenOptions options) {
  return TweenSystem::Get().Start(obj, P::Alpha, {alpha, 0, 0}, true, duration, std::move(options));
}

void CancelTweens(GameObject& obj) { TweenSystem::Get().CancelAll(obj); }
