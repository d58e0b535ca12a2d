#pragma once
// The character a person controls: turns the on-screen buttons and keys into running, jumping,
// the normal shot, the fire shot and the two power items, applied to its own body and the ball.
#include <string>
#include <string_view>

#include "platform/Physics2D.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "sim/MatchState.h"
#include "sim/PlayerCommand.h"

class Character2DController : public Component {
 public:
  static inline Character2DController* instance = nullptr;
  static inline float time_ok_x2 = 0;  // fire-shot charge in seconds, 0..15, shared by every character

  // The animator's parameters, shared by both kinds of character.
  static constexpr std::string_view celebrateHash = "Celebrate", headShootHash = "HeadShoot", moveHash = "Move";
  static constexpr std::string_view shootTrigger = "Shoot";

  static constexpr float kFullCharge = 15;        // seconds of charge for a fire shot
  static constexpr float kAirShotFactor = 0.548370361328125f;  // rise per unit of speed of a shot in the air
  static constexpr float kX2Seconds = 5;

  // Head values, read at start-up.
  float _velocity = 0, _jumpForce = 0, _shoot = 0, angle_shot = 0;
  float _sizePlayer = 1.25f;

  float horizontalAxis = 0;
  bool grounded = false, isJump = false, canShoot = false, isShoot = false, isMove = false;
  bool isIce = false, isX2 = false, isControllerPlayer = false, isHeadShoot = false;

  // Set by the scene.
  Rigidbody2D* _rigidbody = nullptr;
  ObjectRef _ball;
  ObjectRef checkGround;
  int ground_layers = 0;  // layer mask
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

  // On the match simulation the controls only make the character's commands: the run held, and
  // each press (buttons and keys alike) handed to the next step once.
  bool onSim = false;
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

  // Turns the ball's fire look off again 1 s from now (also started by the opponent's fire shots).
  void StartFireLookTimer();
  // Ends the freeze put on the opponent, if it is still running.
  void StopFreezingOpponent();

  // True when the fire charge is full (the charge ring's fill, or the charge itself without a HUD).
  bool FireShotReady() const;

  // The ball's velocity for a normal shot of speed `shoot` towards the attacked goal: from the
  // ground it rises by the arc tangent of the angle in radians per unit of speed, in the air by
  // kAirShotFactor.
  static Vec2 ShotVelocity(float shoot, float angleDegrees, bool inAir, bool humanOnLeft);
  // The local scale of a character's shadow at height y with the character's y scale.
  static Vec3 ShadowScale(float y, float yScale, bool active);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnDestroy() override;

  void FindControls();
  void ReadKeyboard();
  void ReleaseShootButton(const ObjectRef& button);
  void ChargeFireShot();
  void UpdateAirState();
  void PlaceShadow();
  bool CanAct() const;  // the match lets the character act and it is not frozen
  void ShowKickEffect();
  float Forward() const;  // +1 when the human attacks the right goal, -1 otherwise
  bool OnLeft() const;    // this character plays on the left half
  const sim::CharacterState* SimState() const;  // its state in the match on the simulation

  Sequence waitSetupPlayer();
  Sequence waitX2Player();
  Sequence waitDisEffBallFire();
  Sequence WaitFreezeOpponent();

  enum class ChargeLook { Unknown, Charging, Ready };
  ChargeLook chargeLook_ = ChargeLook::Unknown;  // what the fire button shows, so a fade starts once
  int fireLookTimer_ = 0, freezeOpponent_ = 0;
  sim::PlayerCommand pressed_;  // the presses since the last step
  void ShowCharge(float charge);
};
