#pragma once
// The training course: eight short steps that teach running to the ball both ways, shooting at
// each goal and heading, each showing only the buttons it needs under an instruction line. It
// drives its own simple character; the ball and the head report touches, goals and headers,
// which complete or repeat a step. After the header it hands over to a first friend match.
#include <string_view>

#include "platform/Physics2D.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class Training : public Component {
 public:
  static inline Training* instance = nullptr;

  static constexpr std::string_view celebrateHash = "Celebrate", headShootHash = "HeadShoot", moveHash = "Move";
  static constexpr std::string_view shootTrigger = "Shoot";
  static constexpr int kLastStep = 8;  // laid out, it starts the friend match
  static constexpr float kCharacterScale = 1.25f;
  // The course's character kicks farther than the match's, which reaches only a ball touching its
  // shoe: the first shot lays the ball 1.5 ahead of its feet and shows nothing but the kick, so the
  // kick zone reaches the ball's centre from there (in the character's frame, before its scale).
  static constexpr float kFirstShotDistance = 1.5f;
  static constexpr float kKickReach = kFirstShotDistance / kCharacterScale;

  // The scene "Training": the pitch, the course's character and its controls, the instruction
  // line, the black transition panel and the pause and exit controls.
  static void BuildScene();

  int level_training = 0;
  bool isPerfect = false;  // the current step is done; reports wait for the next step
  bool is_headshot_training = false;
  bool canShoot = false, grounded = false;
  bool isJump = false, isMove = false, isShoot = false;
  float horizontalAxis = 0;
  float _velocity = 420, _jumpForce = 10.25f, _shoot = 9.827906f;

  // Set by the scene.
  Rigidbody2D* _rigidbody = nullptr;
  ObjectRef _ball;
  Rigidbody2D* ballBody = nullptr;
  ObjectRef checkGround;
  int ground_layers = 0;
  Animator* _animator = nullptr;
  ObjectRef btnLeft, btnRight, btnJump, btnShoot;  // each shown and hidden through its parent
  Label* txt_training = nullptr;
  ObjectRef load_panel_black;
  Label* txt_transition = nullptr;  // on the black panel: how the step went and what comes next
  ObjectRef load_panel_fade;        // the panel's fade back to the pitch once the step is laid out

  // Bound to the on-screen buttons.
  void Move(int value);
  void StopMoveLeft();
  void StopMoveRigh();
  void Jump();
  void StopJump();
  void Shoot();
  void StopShoot();

  // In the air, for a header: also the first moments of a jump, while the ground probe still
  // touches the ground and the head already meets a ball held just above it.
  bool InTheAir() const;

  void SetTraining();  // lays out the step level_training
  Sequence LoadPanelTraining();

  // What the ball and the head report: the step is done (the next one follows) or must be
  // played again; both show the transition. Reports are ignored once the step is done.
  void CompleteStep();
  void RepeatStep();
  // The course is over: a first friend match against head 2.
  void StartFriendMatch();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Desktop keys, as in a match: arrows or A/D run, up, W or L jump, K kicks. A key acts only
  // while its control is shown, and not while the panel covers the pitch.
  void ReadKeyboard();
  bool ControlShown(const ObjectRef& button) const;
  Sequence FadeBackIn();
  void Place(float x, bool facingRight);
  void PlaceBall(Vec2 at, unsigned constraints);
  void StartTransition(bool repeat);
};
