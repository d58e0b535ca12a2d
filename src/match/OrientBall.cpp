/*
 * Plays anim2 for a human on the left, otherwise anim1.
 */
#include "match/OrientBall.h"

#include "match/GameController.h"

void OrientBall::OnStart() {
  if (ani) ani->Play(GameController::HumanOnLeft() ? anim2 : anim1);
}
