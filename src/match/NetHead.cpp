/*
 * Reacts to the ball touching the computer's head, reaching the AIPlayer and Ball through their
 * static instances. A jump gives the header's sound, animation and sparks; standing without a kick
 * loosens the ball's grip until contact ends.
 */
#include "match/NetHead.h"

#include "app/SoundManager.h"
#include "match/AIPlayer.h"
#include "match/Ball.h"
#include "match/GameController.h"
#include "platform/Physics2D.h"
#include "platform/Rendering.h"

void NetHead::OnTriggerBegin(Collider2D& other) {
  AIPlayer* ai = AIPlayer::instance;
  if (other.gameObject().tag != "Ball" || !ai || !ai->isJump) return;
  Sounds().Play(Sounds().ballKick);
  ai->anim->SetBool(AIPlayer::headShoot, true);
}

void NetHead::OnContactBegin(const Collision2D& contact) {
  if (contact.other->tag != "Ball") return;
  // After a goal, contacts no longer start effects or change the grip.
  if (GameController::Instance && GameController::Instance->Scored) return;
  AIPlayer* ai = AIPlayer::instance;
  Ball* ball = Ball::instance;
  if (!ai || !ball) return;
  if (ai->isJump) {
    ai->anim->SetBool(AIPlayer::headShoot, true);
    // A ball at rest gives no sparks.
    if (ball->rigid2D->velocity() != Vec2{0, 0} && ball->eff_head) Spawn(ball->eff_head, _ball->transform.position());
  }
  if (!ai->canShoot && !ai->isJump) ball->SetGripFree();
  Ball::StartWaitPhysic(*this);
}

void NetHead::OnContactEnd(const Collision2D& contact) {
  // Has no goal check, so a grip loosened before a goal is still restored.
  if (contact.other->tag == "Ball" && Ball::instance) Ball::instance->SetNormalGrip();
}
