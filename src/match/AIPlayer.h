#pragma once
// The computer opponent: once per frame it reads the positions of the ball, itself and the human
// character and, from fixed rules, runs forward or back, stands, jumps or kicks. Its strength
// comes from a per-head table, a difficulty factor and a re-tuning that the match clock applies.
#include <optional>
#include <string_view>

#include "app/Menu.h"
#include "platform/Physics2D.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "sim/MatchState.h"
#include "sim/OpponentBrain.h"

class GameController;

class AIPlayer : public Component {
 public:
  static inline AIPlayer* instance = nullptr;
  static inline int number_x2 = 1, number_ice = 1;  // item uses left
  // The match clock as the opponent sees it: elapsed seconds in survival, remaining otherwise.
  static inline int time = 0;
  static inline int rd_time_x2 = 0, rd_time_ice = 0;
  static inline int random_item = 0;  // items owned: 0 none, 1 x2 only, 2 ice only, 3 both

  // The animator's boolean parameters.
  static constexpr std::string_view CelebrateHash = "Celebrate", moveHash = "Move", headShoot = "HeadShoot";

  ObjectRef _ball, _player, _AI;
  Rigidbody2D* _rigidbody = nullptr;
  Ref<Rigidbody2D> rig2d_ball;                 // scene
  float _velocity = 310;                       // scene value until the head's row replaces it
  float rangeOfDefense = 8;
  ObjectRef defensePos;                        // scene; only its x is used
  bool canShoot = false;                       // the ball is in the kick zone
  ObjectRef checkGround, checkHead;            // scene: the feet point and the heading zone
  bool grounded = false, canHead = false, isJump = false;
  int ground_layers = 0;                       // scene: layer mask
  float _jumpForce = 9;                        // scene value until the head's row replaces it
  Animator* anim = nullptr;                    // scene
  float a_velocity = 310, a_jum = 9;           // difficulty-adjusted running and jump speed
  float _shoot = 11;
  float h_attack = 0.5f;                       // scene value until the head's row replaces it
  float angle_shot = 30;                       // degrees; scene value until the first re-tune
  ObjectRef eff_x2_ai, eff_ice_block, eff_explo_ice;  // scene
  bool isIce = false, isX2 = false;
  ObjectRef shadow;                            // scene
  float time_fire_ball = 0, time_jump = 4, t_jump = 0;
  float _sizePlayer = 1.25f;

  void Jump();
  void Shoot();
  void X2AI();
  // The re-tune the match clock applies once per second: remaining (in survival, unchanged) time,
  // the player's level when the clock started, and the clock's match length.
  void Retune(float remaining, int levelUser, float matchLength);
  // Ends the freeze this opponent put on the human character, if it is still running.
  void StopIceSequence();

  // ---- The opponent's tables, as pure functions ----

  using HeadValues = sim::OpponentBrain::HeadRow;
  // The row of head ids 1..46; none for any other id.
  static std::optional<HeadValues> HeadTable(int headId);

  // Factors on the running and jump speed.
  using Difficulty = sim::OpponentBrain::Difficulty;
  static Difficulty DifficultyFor(Menu::MODE mode, int levelUser, int win, int draw, int lose);
  // 100 × win / matches played, truncated; 0 with no match played.
  static int WinRate(int win, int draw, int lose);

  using HeadingZone = sim::OpponentBrain::HeadingZone;  // the heading zone's local x and the defence range
  static HeadingZone InitialHeadingZone(int headId, bool training);

  // What a re-tune draws from: angle in [angleFrom, angleTo), range and h in closed intervals.
  using RetuneBand = sim::OpponentBrain::RetuneBand;
  // Whether the clock's second re-tunes: outside survival when the remaining time is a multiple of
  // 3, in survival every second when the match length is a multiple of 3, never otherwise.
  static bool RetuneDue(bool survival, int remaining, int matchLength);
  // The band for the clock value (remaining seconds; in survival the elapsed `time`); none for
  // head ids 0 and below.
  static std::optional<RetuneBand> RetuneBandFor(bool survival, int clock, int headId, int levelUser);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnDestroy() override;

  Sequence waitInfoAI();
  Sequence WaitX2AI();
  Sequence waitIce();
  Sequence WaitEffShoot(float t);

  float Forward() const;  // +1 when attacking the right goal, -1 when attacking the left one
  void UpdateShadow();
  void SetDefencePoint(float ballX);
  bool KickDecision(float ballY);  // false when the frame's decision ends here
  static constexpr int kSelf = 1;
  sim::MatchState Snapshot(const GameController& match) const;
  sim::MatchConfig DecisionConfig() const;
  void FireLook();
  void SetBallVelocity(Vec2 v);

  int iceSequence_ = 0;
};
