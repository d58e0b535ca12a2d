#include "match/Helicopter.h"

#include "match/GameController.h"
#include "platform/Time.h"

// It flies on the match's time: the pause menu holds it where it is.
void Helicopter::OnFrame() {
  const float dt = GameController::Instance ? GameController::Instance->matchClock()->deltaTime() : Time::deltaTime();
  transform().localPosition.x -= speed * dt;
  if (lifetime < 0) return;
  lifetime -= dt;
  if (lifetime <= 0) Destroy(&gameObject());
}
