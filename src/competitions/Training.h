#pragma once
// The training course: eight short steps that teach running to the ball both ways, shooting at
// each goal and heading, each showing only the buttons it needs under an instruction line. Its
// simple character plays on a drill of the match simulation (sim::TrainingDrill: the match's
// character motor, pitch and ball, without an opponent or a clock); the drill reports touches,
// goals and headers, which complete or repeat a step. After the header it hands over to a first
// friend match.
#include <optional>
#include <string_view>

#include "match/MatchPresenter.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "sim/TrainingDrill.h"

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
  ObjectRef _ball;
  Animator* _animator = nullptr;
  MatchPresenter presenter;  // the ball and the character's rig, drawn from the drill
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

  // The course's drill, there from the course's start, and its state after its last step.
  sim::TrainingDrill& drill() { return *drill_; }
  const sim::DrillState& state() const { return drill_->state(); }

  void SetTraining();  // lays out the step level_training
  Sequence LoadPanelTraining();

  // What the drill reports: the step is done (the next one follows) or must be played again;
  // both show the transition. Reports are ignored once the step is done.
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
  void PlaceBall(Vec2 at, sim::BallHold hold);
  void StartTransition(bool repeat);
  // What a step of the drill reported: sounds, and the step completed or repeated.
  void OnDrillEvents();
  void Present();

  std::optional<sim::TrainingDrill> drill_;
  // Presses wait for the next step of the drill.
  bool jumpPressed_ = false, kickPressed_ = false;
};
