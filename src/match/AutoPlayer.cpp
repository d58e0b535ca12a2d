#include "match/AutoPlayer.h"

#include <cmath>

#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/Pitch.h"
#include "platform/Time.h"

namespace {

constexpr float kStandBehind = 0.55f;  // how far behind the ball (towards its own goal) it stands
constexpr float kDeadZone = 0.2f;
constexpr float kLobFrom = 7.5f, kLobTo = 11.5f;  // distances to the goal line a lob goes in from

GameObject* ItemButton(int index) {
  const GameController* gc = GameController::Instance;
  if (!gc || !gc->item || !gc->item->activeInHierarchy()) return nullptr;
  GameObject* button = gc->item->GetChild(index);
  return button && button->activeInHierarchy() ? button : nullptr;
}

}  // namespace

void AutoPlayer::OnStart() { character_ = gameObject().GetComponent<Character2DController>(); }

void AutoPlayer::Run(int direction) {
  if (direction == running_) return;
  if (running_ < 0) character_->StopMoveLeft();
  if (running_ > 0) character_->StopMoveRigh();
  running_ = 0;
  if (direction == 0) return;
  character_->Move(direction);
  // Running may be refused (kick-off, goal pause, frozen): try again next frame.
  if (character_->horizontalAxis == float(direction)) running_ = direction;
}

void AutoPlayer::Kick() {
  Character2DController& c = *character_;
  if (held_) {  // let go of the button between kicks, as a thumb would
    c.StopShoot(*held_);
    held_ = {};
    return;
  }
  if (!c.canShoot) return;
  const bool fire = c.FireShotReady();
  // A normal shot is a lob: from too close it sails over the goal, so it waits for the right range.
  const float toGoal = pitch::kGoalMouthX - transform().position().x * (GameController::HumanOnLeft() ? 1.0f : -1.0f);
  if (!fire && (toGoal < kLobFrom || toGoal > kLobTo)) return;
  if (fire)
    c.Shoot2();
  else
    c.Shoot();
  held_ = fire ? c.btnShootLow : c.btnShoot;
}

void AutoPlayer::UseItems() {
  Character2DController& c = *character_;
  // Double size breaks the ice at once; otherwise it is kept for when the ball is close.
  if (GameObject* x2 = ItemButton(0)) {
    const bool ballClose = c._ball && std::fabs(c._ball->transform.position().x - transform().position().x) < 3;
    if (c.isIce || ballClose) c.ButtonX2Player(*x2);
  }
  if (GameObject* ice = ItemButton(1)) c.ButtonItemIce(*ice);
}

void AutoPlayer::OnFrame() {
  GameController* gc = GameController::Instance;
  // The save-me offer waits for a tap that no one would give: it is declined, so the run ends.
  if (gc && gc->panelSaveMe && gc->panelSaveMe->activeSelf()) {
    gc->ButtonExitSaveMe();
    return;
  }
  if (!character_ || !gc || !character_->_ball) return;
  if (!gc->start_game || gc->Scored || gc->EndMatch) {
    Run(0);
    return;
  }
  UseItems();
  if (character_->isIce) {
    Run(0);
    return;
  }
  const float forward = GameController::HumanOnLeft() ? 1.0f : -1.0f;
  const Vec3 me = transform().position(), ball = character_->_ball->transform.position();
  const float ahead = (ball.x - me.x) * forward;  // > 0: the ball lies towards the attacked goal

  // Stand just behind the ball; when it is behind, run back round it.
  float target = ball.x - forward * (ahead < 0 ? kStandBehind * 2.5f : kStandBehind);
  // Pressed against the opponent (or standing on its head) without getting anywhere: back off
  // for a moment, as a person would, instead of pushing for ever.
  stuckTime_ = running_ != 0 && std::fabs(me.x - stuckX_) < 0.3f ? stuckTime_ + Time::deltaTime() : 0;
  if (stuckTime_ == 0) stuckX_ = me.x;
  if (stuckTime_ > 0.6f) {
    retreatTime_ = 0.7f;
    stuckTime_ = 0;
  }
  if (retreatTime_ > 0) {
    retreatTime_ -= Time::deltaTime();
    target = me.x - forward * 3;
  }
  const float gap = target - me.x;
  Run(std::fabs(gap) < kDeadZone ? 0 : gap > 0 ? 1 : -1);

  // Jump for a ball dropping close overhead, or over a ball lying behind on the way back.
  const Vec2 ballVelocity = Ball::instance && Ball::instance->rigid2D ? Ball::instance->rigid2D->velocity() : Vec2{};
  const float height = ball.y - me.y;
  const bool overhead = height > 2.6f && height < 5.5f && std::fabs(ball.x - me.x) < 1.4f && ballVelocity.y < 0;
  const bool hurdle = ahead < 0 && ahead > -1.3f && height < 1.2f;
  if (character_->grounded && (overhead || hurdle)) {
    character_->Jump();
    character_->StopJump();
  }
  Kick();
}
