/*
 * Switches the ball's effects and keeps the first ball created as the shared instance, which a
 * later ball neither replaces nor clears. Child 0 of the ball's object must be the trail and child
 * 1 the flame; a missing one is skipped.
 */
#include "match/Ball.h"

#include <cmath>

#include "platform/Rendering.h"

static StaticReset resetBall([] { Ball::instance = nullptr; });

namespace {

// The trail's tint during a fire shot.
constexpr Color kFireTrailColour{1, 0.55f, 0.1f, 0.9f};

}  // namespace

void Ball::OnCreate() {
  if (!instance) instance = this;
}

void Ball::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// The flame trails behind the ball whichever way the ball spins.
void Ball::PointFlame(Vec2 v) {
  GameObject* flame = gameObject().GetChild(1);
  if (!flame || !flame->activeSelf() || v.Length() < 0.5f) return;
  const float heading = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
  // The heading is a world angle but this one is local to the spinning ball, so the ball's turn
  // comes off: heading 90 with the ball at 30 gives 60.
  flame->transform.localEulerAngles = {0, 0, heading - transform().rotationZ()};
}

// ---- Effects ----

void Ball::showGoalEffect() {
  if (Goal_Effect && goalPos) Spawn(Goal_Effect, goalPos->transform.position());
}

void Ball::SetFireLook(bool on) {
  if (GameObject* trail = gameObject().GetChild(0))
    if (auto* particles = trail->GetComponent<ParticleSystem>()) particles->startColor = on ? kFireTrailColour : kTrailColour;
  GameObject* flame = gameObject().GetChild(1);
  if (!flame) return;
  flame->SetActive(on);
  for (ParticleSystem* particles : flame->GetComponentsInChildren<ParticleSystem>()) {
    if (on)
      particles->Play();
    else
      particles->Stop();
  }
}
