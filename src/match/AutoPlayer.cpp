#include "match/AutoPlayer.h"

#include "match/Character2DController.h"
#include "match/GameController.h"

namespace {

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

void AutoPlayer::OnFrame() {
  GameController* gc = GameController::Instance;
  // The save-me offer waits for a tap that no one would give: it is declined, so the run ends.
  if (gc && gc->panelSaveMe && gc->panelSaveMe->activeSelf()) {
    gc->ButtonExitSaveMe();
    return;
  }
  // The golden goal's panel waits for its button: a person would press it.
  if (gc && !gc->online && gc->panelGoldGoal && gc->panelGoldGoal->activeSelf()) gc->ButtonYesGoldGoal();
}

void AutoPlayer::PressFor(const sim::MatchState& state, int self) {
  if (!character_) return;
  if (!simPilot_) simPilot_.emplace(self);
  Act(simPilot_->Decide(state));
}

void AutoPlayer::Act(const sim::PlayerCommand& cmd) {
  Character2DController& c = *character_;
  if (GameObject* b = usesItems && cmd.x2 ? ItemButton(character_, 0) : nullptr) c.ButtonX2Player(*b);
  if (GameObject* b = usesItems && cmd.ice ? ItemButton(character_, 1) : nullptr) c.ButtonItemIce(*b);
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
