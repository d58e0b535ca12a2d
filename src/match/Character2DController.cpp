#include "match/Character2DController.h"

#include <cmath>
#include <utility>

#include "app/Menu.h"
#include "app/SoundManager.h"
#include "match/GameController.h"
#include "platform/Input.h"
#include "platform/InputMap.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "profile/StringUtils.h"

static StaticReset resetCharacter([] { Character2DController::instance = nullptr; });

namespace {

constexpr float kPressedScale = 1.2f, kPressedAlpha = 0.4f, kLookFade = 0.1f;
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// A control's look: its scale at once and its opacity over 0.1 s.
void SetLook(const ObjectRef& control, float scale, float alpha) {
  if (!control) return;
  // A fade left from an earlier press is cancelled first, or it would go on changing the opacity
  // against the new one.
  CancelTweens(*control);
  control->transform.localScale = {scale, scale, 1};
  FadeTo(*control, alpha, kLookFade);
}

void Pressed(const ObjectRef& control) { SetLook(control, kPressedScale, kPressedAlpha); }
void Released(const ObjectRef& control) { SetLook(control, 1, 1); }

// The item button's fill picture (its first child) is full once the opening fill has run.
bool ItemFilled(GameObject& button) {
  // A button without a fill child or without a picture on it counts as not filled, so its item
  // can't be used.
  GameObject* fill = button.GetChild(0);
  const Image* img = fill ? fill->GetComponent<Image>() : nullptr;
  return img && img->fillAmount >= 1;
}

}  // namespace

// ---- Rules that tests read as tables ----

Vec3 Character2DController::ShadowScale(float y, float yScale, bool active) {
  // No shadow at height 0 or above; below it the shadow grows as the character comes down. At y -2
  // with a y scale of 1.3 the result is 0.1.
  if (y >= 0 || !active) return {0, 0, 0};
  const float s = y * -0.05f * yScale / 1.3f;
  return {s, s, 0};
}

// ---- Start-up ----

void Character2DController::OnCreate() {
  if (!instance) instance = this;
}

void Character2DController::OnDestroy() {
  // Just the registered character clears the pointer, so destroying a second one leaves the first
  // in place.
  if (instance == this) instance = nullptr;
}

void Character2DController::OnStart() {
  FindControls();
  chargeLook_ = ChargeLook::Unknown;
  ShowCharge(0);
}

void Character2DController::FindControls() {
  const std::string& s = controlSuffix;
  btnLeft = FindWithTag("ControlButtonLeft" + s);
  btnRight = FindWithTag("ControlButtonRight" + s);
  btnJump = FindWithTag("ControlButtonJump" + s);
  btnShoot = FindWithTag("ControlButtonShoot" + s);
  btnShootLow = FindWithTag("ControlButtonShootLow" + s);
  if (btnShootLow) img_shot_power = btnShootLow->GetComponent<Image>();
  if (GameObject* ring = FindWithTag("ControlButtonImageLoading" + s)) img_circle_loadding = ring->GetComponent<Image>();
}

// ---- Every frame ----

void Character2DController::OnFrame() {
  ReadKeyboard();
  const GameController* gc = GameController::Instance;
  const sim::MatchState* s = gc ? gc->state() : nullptr;
  if (const sim::CharacterState* me = SimState(); s && s->started && me) ShowCharge(me->fireCharge);
}

void Character2DController::ReadKeyboard() {
  // Keys and pad buttons come through the player's bindings (the settings screen changes them).
  // Jump, kick and fire act like their buttons: a press on the way down, the release on the way up.
  const int player = inputPlayer;
  if (InputMap::Pressed(player, Action::Jump)) Jump();
  if (InputMap::Released(player, Action::Jump)) StopJump();
  if (InputMap::Pressed(player, Action::Kick)) Shoot();
  if (InputMap::Released(player, Action::Kick)) ReleaseShootButton(btnShoot);
  if (InputMap::Pressed(player, Action::Fire)) Shoot2();
  if (InputMap::Released(player, Action::Fire)) ReleaseShootButton(btnShootLow);
  // The item keys press the item buttons, which know whether an item is left.
  for (auto [action, name] : {std::pair{Action::Item1, "btn_x2"}, std::pair{Action::Item2, "btn_ice"}}) {
    if (!InputMap::Pressed(player, action)) continue;
    GameObject* obj = FindByName(name + controlSuffix);
    Button* button = obj && obj->activeInHierarchy() ? obj->GetComponent<Button>() : nullptr;
    if (button && button->interactable && button->isActiveAndEnabled()) button->onClick.Invoke();
  }
  // A run key held through the kick-off or a goal pause starts running as soon as running is
  // allowed.
  const bool left = InputMap::Held(player, Action::Left);
  const bool right = InputMap::Held(player, Action::Right);
  if (InputMap::Released(player, Action::Left)) {
    if (!left && horizontalAxis < 0) StopMoveLeft();
  }
  if (InputMap::Released(player, Action::Right)) {
    if (!right && horizontalAxis > 0) StopMoveRigh();
  }
  if (left && !right && horizontalAxis >= 0 && (InputMap::Pressed(player, Action::Left) || horizontalAxis == 0))
    Move(-1);
  if (right && !left && horizontalAxis <= 0 && (InputMap::Pressed(player, Action::Right) || horizontalAxis == 0))
    Move(1);
}

// The charge ring's fill, and the fire button grey while it charges.
void Character2DController::ShowCharge(float charge) {
  const bool charging = charge < kFullCharge;
  if (img_circle_loadding) img_circle_loadding->fillAmount = charging ? charge / kFullCharge : 1;
  const ChargeLook look = charging ? ChargeLook::Charging : ChargeLook::Ready;
  // This runs every frame, so the colour and fade are touched just when the look changes;
  // otherwise the fade would start over each time and never finish. Setting chargeLook_ to Unknown
  // elsewhere forces one repaint.
  if (look == chargeLook_ || !img_shot_power) return;
  chargeLook_ = look;
  GameObject& button = img_shot_power->gameObject();
  CancelTweens(button);
  // The present opacity is kept, so the fade starts from what is on screen.
  img_shot_power->color = (charging ? kGrey : Color::White()).WithAlpha(img_shot_power->color.a);
  FadeTo(button, charging ? kPressedAlpha : 1.0f, kLookFade);
}

// ---- Each physics step ----

sim::PlayerCommand Character2DController::TakeCommand() {
  // Presses are cleared once taken, so a tap counts in one step, while the run direction is read
  // from the axis and repeats for as long as it is held. One tap on jump gives jump true in the
  // next command and false in the one after.
  sim::PlayerCommand c = pressed_;
  c.run = int8_t(horizontalAxis > 0 ? 1 : horizontalAxis < 0 ? -1 : 0);
  pressed_ = {};
  return c;
}

// ---- Controls ----

// Player 2 of a match for two plays on the other half from player 1.
bool Character2DController::OnLeft() const { return GameController::HumanOnLeft() == (inputPlayer == 0); }

const sim::CharacterState* Character2DController::SimState() const {
  const GameController* gc = GameController::Instance;
  const sim::MatchState* s = gc ? gc->state() : nullptr;
  const int index = gc ? gc->IndexOf(*this) : -1;
  return s && index >= 0 && index < s->playerCount ? &s->players[size_t(index)] : nullptr;
}

// The match decides whether running may start; the held direction goes to every step.
void Character2DController::Move(int value) {
  const bool left = OnLeft();
  isMove = (value == -1 && !left) || (value == 1 && left);
  horizontalAxis = float(value);
  Pressed(value == 1 ? btnRight : btnLeft);
}

void Character2DController::StopMoveLeft() {
  isMove = false;
  horizontalAxis = 0;
  Released(btnLeft);
}

void Character2DController::StopMoveRigh() {
  isMove = false;
  horizontalAxis = 0;
  Released(btnRight);
}

// The match plays the jump sound.
void Character2DController::Jump() {
  pressed_.jump = true;
  Pressed(btnJump);
}

void Character2DController::StopJump() { Released(btnJump); }

void Character2DController::Shoot() {
  Pressed(btnShoot);
  pressed_.kick = true;
}

void Character2DController::Shoot2() {
  if (!FireShotReady()) return;
  Pressed(btnShootLow);
  chargeLook_ = ChargeLook::Unknown;
  pressed_.fire = true;
}

void Character2DController::StopShoot(GameObject& button) {
  Released(ObjectRef(&button));
  // Released brings the fire button to full opacity even if it is still charging, so the charge
  // look has to be painted anew.
  if (&button == btnShootLow.get()) chargeLook_ = ChargeLook::Unknown;
  isShoot = false;
}

// Even without a button on screen isShoot must be cleared, or later kicks from the keyboard would
// show no effect.
void Character2DController::ReleaseShootButton(const ObjectRef& button) {
  if (button)
    StopShoot(*button);
  else
    isShoot = false;
}

bool Character2DController::FireShotReady() const {
  const sim::CharacterState* me = SimState();
  return me && me->fireCharge >= kFullCharge;
}

// ---- Items ----

void Character2DController::ButtonX2Player(GameObject& button) {
  if (!ItemFilled(button)) return;
  Sounds().Play(Sounds().buttonClick);
  if (Menu::mode == Menu::MODE::SIRVIVAL) --StringUtils::item_x2_survival;
  pressed_.x2 = true;
  button.Hide();
}

void Character2DController::ButtonItemIce(GameObject& button) {
  if (!ItemFilled(button)) return;
  Sounds().Play(Sounds().buttonClick);
  button.Hide();
  if (Menu::mode == Menu::MODE::SIRVIVAL) --StringUtils::item_ice_survival;
  pressed_.ice = true;
}
