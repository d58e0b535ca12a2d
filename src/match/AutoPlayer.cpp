#include "match/AutoPlayer.h"

#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "platform/Time.h"

namespace {

constexpr int kSelf = 0;

// The character's own item buttons (player 2 of a match for two has a set of its own).
GameObject* ItemButton(const Character2DController* c, int index) {
  const GameController* gc = GameController::Instance;
  const ObjectRef* items = gc ? (c && c == gc->secondController ? &gc->secondItem : &gc->item) : nullptr;
  if (!items || !*items || !(*items)->activeInHierarchy()) return nullptr;
  GameObject* button = (*items)->GetChild(index);
  return button && button->activeInHierarchy() ? button : nullptr;
}

}  // namespace

void AutoPlayer::OnStart() {
  character_ = gameObject().GetComponent<Character2DController>();
  pilot_.emplace(kSelf);
}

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

// The match as the automatic player reads it; the item buttons stand for the items (a used one
// is hidden, and the button itself waits for its opening fill).
sim::MatchState AutoPlayer::Snapshot() const {
  const GameController& gc = *GameController::Instance;
  const Character2DController& c = *character_;
  sim::MatchState s;
  s.playerCount = 1;
  s.started = gc.start_game;
  s.goalPause = gc.Scored;
  s.ended = gc.EndMatch;
  const Vec3 ball = c._ball->transform.position();
  s.ball.position = {ball.x, ball.y};
  const Vec2 v = Ball::instance && Ball::instance->rigid2D ? Ball::instance->rigid2D->velocity() : Vec2{};
  s.ball.velocity = {v.x, v.y};
  s.ball.inPlay = true;
  sim::CharacterState& me = s.players[size_t(kSelf)];
  me.side = GameController::HumanOnLeft() ? sim::Side::Left : sim::Side::Right;
  const Vec3 at = transform().position();
  me.position = {at.x, at.y};
  me.run = int8_t(running_);
  me.grounded = c.grounded;
  me.frozen = c.isIce;
  me.canShoot = c.canShoot;
  me.fireCharge = c.FireShotReady() ? 15 : 0;
  me.itemsReady = true;
  me.x2Used = !ItemButton(character_, 0);
  me.iceUsed = !ItemButton(character_, 1);
  return s;
}

void AutoPlayer::OnFrame() {
  GameController* gc = GameController::Instance;
  // The save-me offer waits for a tap that no one would give: it is declined, so the run ends.
  if (gc && gc->panelSaveMe && gc->panelSaveMe->activeSelf()) {
    gc->ButtonExitSaveMe();
    return;
  }
  // The golden goal's panel waits for its button: a person would press it.
  if (gc && gc->simulated && gc->panelGoldGoal && gc->panelGoldGoal->activeSelf()) gc->ButtonYesGoldGoal();
  if (!character_ || !gc || !character_->_ball || character_->onSim) return;
  Act(pilot_->Decide(Snapshot(), Time::deltaTime()));
}

void AutoPlayer::PressFor(const sim::MatchState& state, int self) {
  if (!character_) return;
  if (!simPilot_) simPilot_.emplace(self);
  Act(simPilot_->Decide(state));
}

void AutoPlayer::Act(const sim::PlayerCommand& cmd) {
  Character2DController& c = *character_;
  if (GameObject* b = cmd.x2 ? ItemButton(character_, 0) : nullptr) c.ButtonX2Player(*b);
  if (GameObject* b = cmd.ice ? ItemButton(character_, 1) : nullptr) c.ButtonItemIce(*b);
  Run(cmd.run);
  if (cmd.jump) {
    c.Jump();
    c.StopJump();
  }
  // Let go of the button between kicks, as a thumb would.
  if (held_) {
    c.StopShoot(*held_);
    held_ = {};
  }
  if (cmd.fire) {
    c.Shoot2();
    held_ = c.btnShootLow;
  } else if (cmd.kick) {
    c.Shoot();
    held_ = c.btnShoot;
  }
}
