#pragma once
// The character a person controls: turns the on-screen buttons and keys into the match's
// commands (the run held; jumps, the normal shot, the fire shot and the two power items handed to
// the next step once), and shows the fire charge of its character in the match.
#include <string>
#include <string_view>

#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"
#include "sim/MatchState.h"
#include "sim/PlayerCommand.h"

class Character2DController : public Component {
 public:
  static inline Character2DController* instance = nullptr;

  // The animator's parameters, shared by both kinds of character.
  static constexpr std::string_view celebrateHash = "Celebrate", headShootHash = "HeadShoot", moveHash = "Move";
  static constexpr std::string_view shootTrigger = "Shoot";

  static constexpr float kFullCharge = 15;  // seconds of charge for a fire shot

  float horizontalAxis = 0;
  bool isShoot = false, isMove = false;
  bool isControllerPlayer = false;  // online: the character this device plays

  // Set by the scene: the ball and the pieces of the character's rig, which the match's presenter
  // poses and shows from the match's state.
  ObjectRef _ball;
  Animator* _animator = nullptr;
  ObjectRef shadow, eff_x2_player, eff_ice_block, eff_explo_ice;

  // Which person on this device plays the character: 0 on player 1's keys and pad, 1 on player
  // 2's (a friend match for two). Player 2's controls carry `controlSuffix` after their tags and
  // the item buttons' names.
  int inputPlayer = 0;
  std::string controlSuffix;

  // Found at start-up by their tags; any of them may be missing.
  ObjectRef btnLeft, btnRight, btnJump, btnShoot, btnShootLow;
  Ref<Image> img_shot_power, img_circle_loadding;

  // The command for the next step: the run held, and each press since the last step once.
  sim::PlayerCommand TakeCommand();

  // Bound to the on-screen controls.
  void Move(int value);
  void StopMoveLeft();
  void StopMoveRigh();
  void Jump();
  void StopJump();
  void Shoot();
  void Shoot2();
  void StopShoot(GameObject& button);
  void ButtonX2Player(GameObject& button);
  void ButtonItemIce(GameObject& button);

  // True when its character's fire charge in the match is full.
  bool FireShotReady() const;

  // The local scale of a character's shadow at height y with the character's y scale.
  static Vec3 ShadowScale(float y, float yScale, bool active);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void FindControls();
  void ReadKeyboard();
  void ReleaseShootButton(const ObjectRef& button);
  bool OnLeft() const;  // this character plays on the left half
  const sim::CharacterState* SimState() const;  // its state in the match

  enum class ChargeLook { Unknown, Charging, Ready };
  ChargeLook chargeLook_ = ChargeLook::Unknown;  // what the fire button shows, so a fade starts once
  sim::PlayerCommand pressed_;  // the presses since the last step
  void ShowCharge(float charge);
};
