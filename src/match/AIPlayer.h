#pragma once
// The computer opponent: once per frame it reads the positions of the ball, itself and the human
// character and, from fixed rules, runs forward or back, stands, jumps or kicks. Its strength
// comes from a per-head table, a difficulty factor and a re-tuning that the match clock applies.
#include "platform/Physics2D.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"

class AIPlayer : public Component {
 public:
  static inline AIPlayer* instance = nullptr;
  static inline int number_x2 = 1, number_ice = 1;
  static inline int time = 0;  // the match clock as the opponent sees it
  static inline int rd_time_x2 = 0, rd_time_ice = 0, random_item = 0;

  ObjectRef _ball, _player, _AI;
  Rigidbody2D* _rigidbody = nullptr;
  Rigidbody2D* rig2d_ball = nullptr;
  float _velocity = 310, a_velocity = 310, a_jum = 9, _jumpForce = 9, h_attack = 0.5f;
  float _shoot = 11, angle_shot = 30, rangeOfDefense = 8;
  bool canShoot = false, canHead = false, grounded = false, isJump = false, isIce = false, isX2 = false;
  float time_fire_ball = 0, time_jump = 4, t_jump = 0;
  float _sizePlayer = 1.25f;

  // Set by the scene.
  ObjectRef defensePos, checkGround, checkHead, shadow, eff_x2_ai, eff_ice_block, eff_explo_ice;
  int ground_layers = 0;
  Animator* anim = nullptr;

  void Jump();
  void Shoot();
  void X2AI();
  // The re-tune the match clock applies once per second: remaining (or, in survival, elapsed)
  // time, the player's level when the clock started, and the clock's match length.
  void Retune(float remaining, int levelUser, float matchLength);
  // Ends the freeze this opponent put on the human character, if it is still running.
  void StopIceSequence();
};
