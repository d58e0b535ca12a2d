/*
 * Turns the ball's touches on the human's head into sound, animation and ball motion. The trigger
 * handles only the sound and the HeadShoot flag of a jumping character; solid contact also changes
 * the ball's grip or velocity, and its end restores the normal grip. The handlers reach the
 * character through _player, which OnStart finds by tag.
 */
#include "match/HeadPlayer.h"

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "platform/Physics2D.h"
#include "platform/Rendering.h"

void HeadPlayer::OnStart() { _player = FindWithTag("Player"); }

Character2DController* HeadPlayer::Character() const {
  return _player ? _player->GetComponent<Character2DController>() : nullptr;
}

void HeadPlayer::OnTriggerBegin(Collider2D& other) {
  if (other.gameObject().tag != "Ball") return;
  Character2DController* c = Character();
  if (c && c->isJump) {
    Sounds().Play(Sounds().ballKick);
    c->_animator->SetBool("HeadShoot", true);
  }
}

void HeadPlayer::OnContactBegin(const Collision2D& contact) {
  if (contact.other->tag != "Ball") return;
  // After a goal the head no longer drives the ball, though OnContactEnd still plays its sound and
  // resets the grip.
  if (GameController::Instance && GameController::Instance->Scored) return;
  Ball* ball = Ball::instance;
  Character2DController* c = Character();
  if (!ball || !c) return;
  Sounds().Play(Sounds().ballKick);
  Ball::StartWaitPhysic(*this);
  if (!c->isJump) {
    ball->SetGripFree();
    return;
  }
  // A header: the ball in front of the head flies at the goal; one behind the head keeps going.
  c->_animator->SetBool("HeadShoot", true);
  const float ballX = _ball->transform.position().x, headX = _player->transform.position().x;
  // Level counts as in front: attacking right with the head at 1.5, a ball at 1.5 or 2 gets {10,
  // 5}, one at 1 keeps its velocity.
  if (GameController::HumanOnLeft() && ballX >= headX) ball->rigid2D->SetVelocity({10, 5});
  if (!GameController::HumanOnLeft() && ballX <= headX) ball->rigid2D->SetVelocity({-10, 5});
  if (ball->rigid2D->velocity() != Vec2{0, 0} && ball->eff_head) Spawn(ball->eff_head, _ball->transform.position());
}

void HeadPlayer::OnContactEnd(const Collision2D& contact) {
  if (contact.other->tag != "Ball" || !Ball::instance) return;
  Sounds().Play(Sounds().ballKick);
  Ball::instance->SetNormalGrip();
}
