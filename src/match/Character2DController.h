#pragma once
// The character a person controls: turns the on-screen buttons and keys into running, jumping,
// the normal shot, the fire shot and the two power items, applied to its own body and the ball.
#include "platform/Physics2D.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class Character2DController : public Component {
 public:
  static inline Character2DController* instance = nullptr;
  static inline float time_ok_x2 = 0;  // fire-shot charge in seconds, 0..15, shared by every character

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
};
