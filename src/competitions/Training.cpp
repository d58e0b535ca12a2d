#include "competitions/Training.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "match/Ball.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "profile/StringUtils.h"
#include "sim/PitchGeometry.h"

using SU = StringUtils;

static StaticReset resetTraining([] { Training::instance = nullptr; });

namespace {

constexpr float kPressedScale = 1.2f, kPressedAlpha = 0.4f, kLookFade = 0.1f;
constexpr int kFriendMatchPlayer = 1, kFriendMatchOpponent = 2;
constexpr float kPanelAlpha = 0.85f, kPanelFade = 0.3f;  // the pitch shows faintly through the panel

// Bit flags, so that a step can name several controls at once: left, right and shoot together are
// 1 + 2 + 8 = 11.
enum Buttons : unsigned { kLeft = 1, kRight = 2, kJump = 4, kShoot = 8 };

struct Step {
  const char* instruction;
  float characterX;
  bool facingRight;
  Vec2 ball;
  unsigned buttons;
  sim::BallHold hold;  // until the character touches the ball
};

using sim::BallHold;

// Steps 0 to 7; step 8 starts the friend match.
constexpr std::array<Step, 8> kSteps{{
    {"Move to the ball.", 5, false, {0, -1}, kLeft, BallHold::OnItsLine},
    {"Move to the ball.", 5, false, {-5, -1}, kLeft, BallHold::OnItsLine},
    {"Move to the ball.", -5, true, {0, -1}, kRight, BallHold::OnItsLine},
    {"Move to the ball.", -5, true, {5, -1}, kRight, BallHold::OnItsLine},
    {"Shot on the goal.", 5, false, {3.5f, -1}, kShoot, BallHold::OnItsLine},
    {"Shot on the goal.", 5, false, {0, -1}, kLeft | kRight | kShoot, BallHold::OnItsLine},
    {"Shot on the goal.", -5, true, {5, -1}, kLeft | kRight | kShoot, BallHold::OnItsLine},
    {"To head the ball.", -5, true, {-4.5f, 1}, kJump, BallHold::Fixed},  // held in the air
}};
// The distance is 5 - 3.5 = 1.5. Step 4 shows no movement buttons, so a ball placed beyond the
// kick zone could not be reached; moving either one has to keep this equal.
static_assert(kSteps[4].characterX - kSteps[4].ball.x == Training::kFirstShotDistance,
              "the course's kick zone reaches the first shot's ball");

// Switches the button's parent group when there is one, so whatever sits around the button
// disappears with it. ControlShown therefore asks for activeInHierarchy, since the button's own
// flag does not change.
void ShowControl(const ObjectRef& button, bool shown) {
  if (!button) return;
  GameObject* group = button->transform.parent();
  (group ? *group : *button).SetActive(shown);
}

// Changes the look only: the button grows to 1.2 and fades to 0.4 within 0.1 seconds. Released
// undoes both.
void Pressed(const ObjectRef& button) {
  if (!button) return;
  ScaleTo(*button, {kPressedScale, kPressedScale, 1}, kLookFade);
  FadeTo(*button, kPressedAlpha, kLookFade);
}

void Released(const ObjectRef& button) {
  if (!button) return;
  ScaleTo(*button, {1, 1, 1}, kLookFade);
  FadeTo(*button, 1, kLookFade);
}

}  // namespace

void Training::OnCreate() {
  if (!instance) instance = this;
}

void Training::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- Course start ----

void Training::OnStart() {
  Menu::isTraining = true;
  if (Prefs().GetInt(SU::str_number_training, 0) == 0) Prefs().SetInt(SU::str_number_training, 1);
  level_training = 0;
  isPerfect = is_headshot_training = canShoot = grounded = isJump = isMove = isShoot = false;
  horizontalAxis = 0;
  jumpPressed_ = kickPressed_ = false;
  // The course's character with its own numbers, at its start on the match's pitch; the ball
  // starts with the pop the match's ball gets when it first appears.
  drill_.emplace(sim::DrillConfig{.runSpeed = _velocity,
                                  .jumpSpeed = _jumpForce * 1.75f,
                                  .shotImpulse = _shoot,
                                  .kickReach = kKickReach,
                                  .scale = kCharacterScale,
                                  .characterX = kSteps[0].characterX,
                                  .facingRight = kSteps[0].facingRight});
  drill_->PushBall({0, sim::pitch::kBallStartForce});
  presenter.DressBall();
  SetTraining();
}

void Training::Place(float x, bool facingRight) {
  if (drill_) drill_->PlaceCharacter(x, facingRight);
}

void Training::PlaceBall(Vec2 at, BallHold hold) {
  if (drill_) drill_->PlaceBall({at.x, at.y}, hold, level_training > 0);
}

void Training::Present() {
  if (!drill_) return;
  const sim::DrillState& s = drill_->state();
  presenter.PresentBall(s.ball);
  for (CharacterRig& rig : presenter.characters) presenter.PresentCharacter(rig, s.character);
}

// ---- Steps ----

void Training::SetTraining() {
  if (level_training >= kLastStep) {
    StartFriendMatch();
    return;
  }
  const Step& step = kSteps[size_t(level_training)];
  if (txt_training) txt_training->text = step.instruction;
  Place(step.characterX, step.facingRight);
  PlaceBall(step.ball, step.hold);
  ShowControl(btnLeft, step.buttons & kLeft);
  ShowControl(btnRight, step.buttons & kRight);
  ShowControl(btnJump, step.buttons & kJump);
  ShowControl(btnShoot, step.buttons & kShoot);
  // A button hidden while held leaves the character running.
  horizontalAxis = 0;
  isMove = false;
  Present();
}

// Changes the step behind the panel: 0.5 seconds for the result to be seen, then 1.5 with the
// panel and its text. isPerfect is cleared only after SetTraining, once the new step is in place.
Sequence Training::LoadPanelTraining() {
  co_await Wait(0.5f);
  if (load_panel_black) {
    // The panel fades in over the pitch and says what comes next, so the change of step reads
    // as one movement rather than a black screen.
    load_panel_black->Show();
    // Starts from clear, otherwise the panel would appear at the alpha it had last time.
    if (Image* shade = load_panel_black->GetComponent<Image>()) shade->color.a = 0;
    FadeTo(*load_panel_black, kPanelAlpha, kPanelFade);
  }
  co_await Wait(1.5f);
  SetTraining();
  isPerfect = false;
  is_headshot_training = false;
  if (load_panel_black) load_panel_black->Hide();
  StartSequence(FadeBackIn());
}

Sequence Training::FadeBackIn() {
  if (!load_panel_fade) co_return;
  load_panel_fade->Show();
  // Takes over at the alpha where load_panel_black was just hidden, so the swap of panels does not
  // show as a jump in brightness.
  if (Image* shade = load_panel_fade->GetComponent<Image>()) shade->color.a = kPanelAlpha;
  FadeTo(*load_panel_fade, 0, kPanelFade);
  co_await Wait(kPanelFade);
  // Checked again because the panel may have gone away during the wait.
  if (load_panel_fade) load_panel_fade->Hide();
}

void Training::StartTransition(bool repeat) {
  if (txt_transition) {
    // Limits the index to the table even when the course is over, as the lookup below would
    // otherwise read past its end. The shown number is one higher than the index: finishing step 0
    // makes level_training 1, and the text says "Step 2 of 8".
    const int next = std::min(level_training, kLastStep - 1);
    txt_transition->text = level_training >= kLastStep
                               ? "Well done! Now a real match."
                               : std::string(repeat ? "Try again!" : "Well done!") + "\nStep " +
                                     std::to_string(next + 1) + " of " + std::to_string(kLastStep) + ": " +
                                     kSteps[size_t(next)].instruction;
  }
  StartSequence(LoadPanelTraining());
}

void Training::CompleteStep() {
  isPerfect = true;
  // Counted up before the transition starts, since both its text and SetTraining read the new
  // value. RepeatStep leaves the number alone and so gets the same step again.
  ++level_training;
  StartTransition(false);
}

void Training::RepeatStep() {
  isPerfect = true;
  StartTransition(true);
}

void Training::StartFriendMatch() {
  isPerfect = true;
  // Mode and both teams are set before the scene is loaded, so the match finds them in place.
  Menu::mode = Menu::MODE::FRIENDMATCH;
  Prefs().SetInt(SU::value_team_player_friendmatch, kFriendMatchPlayer);
  Prefs().SetInt(SU::value_team_ai_friendmatch, kFriendMatchOpponent);
  Scenes().Load("Loading");
}

// ---- Character control ----

void Training::OnFrame() {
  ReadKeyboard();
  isJump = !grounded;
  Present();
}

// One step of the drill per physics step, with the run held and the presses since the last one.
void Training::OnPhysicsStep() {
  if (!drill_) return;
  const sim::PlayerCommand command{.run = int8_t(horizontalAxis < 0 ? -1 : horizontalAxis > 0 ? 1 : 0),
                                   .jump = std::exchange(jumpPressed_, false),
                                   .kick = std::exchange(kickPressed_, false)};
  drill_->Step(command);
  const sim::CharacterState& c = drill_->state().character;
  grounded = c.grounded;
  canShoot = c.canShoot;
  OnDrillEvents();
}

void Training::OnDrillEvents() {
  SoundManager& sounds = Sounds();
  for (const sim::DrillEvent& e : drill_->state().events) {
    switch (e.type) {
      case sim::DrillEventType::Jump: sounds.Play(sounds.jump); break;
      case sim::DrillEventType::Shot:
      case sim::DrillEventType::Header: sounds.Play(sounds.ballKick); break;
      case sim::DrillEventType::Bounce: sounds.Play(sounds.ballHit); break;
      default: break;
    }
    if (e.type == sim::DrillEventType::Header) is_headshot_training = true;
    if (isPerfect) continue;  // the step is done: the next one is being laid out
    switch (sim::JudgeStep(level_training, is_headshot_training, e)) {
      case sim::StepOutcome::None: break;
      case sim::StepOutcome::Completed:
        if (e.type == sim::DrillEventType::Goal) {
          sounds.Play(sounds.goal1);
          sounds.Play(sounds.goal2);
          if (Ball* ball = presenter.ball) ball->showGoalEffect();
        }
        CompleteStep();
        break;
      case sim::StepOutcome::Repeated: RepeatStep(); break;
      case sim::StepOutcome::CourseOver: StartFriendMatch(); return;
    }
  }
}

void Training::OnDisable() {
  if (_animator) _animator->SetBool(headShootHash, false);
}

bool Training::ControlShown(const ObjectRef& button) const { return button && button->activeInHierarchy(); }

void Training::ReadKeyboard() {
  // Keys do nothing while the panel is up. A release missed in that time leaves no lasting run,
  // because SetTraining sets horizontalAxis to 0.
  if (load_panel_black && load_panel_black->activeSelf()) return;
  const bool left = Input::GetKey(Key::Left) || Input::GetKey(Key::A);
  const bool right = Input::GetKey(Key::Right) || Input::GetKey(Key::D);
  // Stops only when neither key of the pair is held and the character is running that way: letting
  // go of A with Left still down keeps it running.
  if ((Input::GetKeyUp(Key::Left) || Input::GetKeyUp(Key::A)) && !left && horizontalAxis < 0) StopMoveLeft();
  if ((Input::GetKeyUp(Key::Right) || Input::GetKeyUp(Key::D)) && !right && horizontalAxis > 0) StopMoveRigh();
  // A key held into a new step runs as soon as its control shows; one whose control went stops.
  if (left && !right && horizontalAxis >= 0 && ControlShown(btnLeft)) Move(-1);
  if (right && !left && horizontalAxis <= 0 && ControlShown(btnRight)) Move(1);
  const auto down = [](Key a, Key b = Key::Unknown) {
    return Input::GetKeyDown(a) || (b != Key::Unknown && Input::GetKeyDown(b));
  };
  const auto up = [](Key a, Key b = Key::Unknown) {
    return Input::GetKeyUp(a) || (b != Key::Unknown && Input::GetKeyUp(b));
  };
  if (ControlShown(btnJump)) {
    if (down(Key::L) || down(Key::Up, Key::W)) Jump();
    if (up(Key::L) || up(Key::Up, Key::W)) StopJump();
  }
  // One kick per press: the course's kick is an impulse, so a held key must not add it again.
  if (ControlShown(btnShoot)) {
    if (down(Key::K)) Shoot();
    if (up(Key::K)) StopShoot();
  }
}

void Training::Move(int value) {
  if (value == 1 || value == -1) isMove = true;
  horizontalAxis = float(value);
  Pressed(value == 1 ? btnRight : btnLeft);
}

void Training::StopMoveLeft() {
  isMove = false;
  horizontalAxis = 0;
  Released(btnLeft);
}

void Training::StopMoveRigh() {
  isMove = false;
  horizontalAxis = 0;
  Released(btnRight);
}

// The jump and the kick act on the drill's next step; a jump pressed in the air and a kick out of
// reach of the ball only sound and show the press.
void Training::Jump() {
  isJump = true;
  Pressed(btnJump);
  jumpPressed_ = true;
}

void Training::StopJump() { Released(btnJump); }

void Training::Shoot() {
  Pressed(btnShoot);
  kickPressed_ = true;
  if (canShoot) isShoot = true;
  // The rise of the course's kick is the ball's aiming angle.
  if (Ball* ball = presenter.ball; ball && drill_) drill_->SetShotAngle(ball->angleOrientBall);
}

void Training::StopShoot() {
  Released(btnShoot);
  isShoot = false;
}
