#include "match/Character2DController.h"

#include <cmath>
#include <utility>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "app/SoundManager.h"
#include "match/AIPlayer.h"
#include "match/Ball.h"
#include "match/GameController.h"
#include "match/Pitch.h"
#include "platform/Input.h"
#include "platform/InputMap.h"
#include "platform/SettingsStore.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "profile/StringUtils.h"

static StaticReset resetCharacter([] {
  Character2DController::instance = nullptr;
  Character2DController::time_ok_x2 = 0;
});

namespace {

constexpr float kPressedScale = 1.2f, kPressedAlpha = 0.4f, kLookFade = 0.1f;
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// A control's look: its scale at once and its opacity over 0.1 s.
void SetLook(const ObjectRef& control, float scale, float alpha) {
  if (!control) return;
  CancelTweens(*control);
  control->transform.localScale = {scale, scale, 1};
  FadeTo(*control, alpha, kLookFade);
}

void Pressed(const ObjectRef& control) { SetLook(control, kPressedScale, kPressedAlpha); }
void Released(const ObjectRef& control) { SetLook(control, 1, 1); }

// The item button's fill picture (its first child) is full once the opening fill has run.
bool ItemFilled(GameObject& button) {
  GameObject* fill = button.GetChild(0);
  const Image* img = fill ? fill->GetComponent<Image>() : nullptr;
  return img && img->fillAmount >= 1;
}

// A shatter effect shown where its character stands, left behind under `parent`.
void Shatter(const ObjectRef& effect, GameObject* parent) {
  if (!effect) return;
  effect->Show();
  effect->transform.SetParent(parent, true);
}

}  // namespace

// ---- Rules that tests read as tables ----

Vec2 Character2DController::ShotVelocity(float shoot, float angleDegrees, bool inAir, bool humanOnLeft) {
  // The arc tangent of the angle in radians, as the shot has always been tuned, not its tangent.
  const float k = inAir ? kAirShotFactor : std::atan(angleDegrees * 0.017453292f);
  return {humanOnLeft ? shoot : -shoot, shoot * k};
}

Vec3 Character2DController::ShadowScale(float y, float yScale, bool active) {
  if (y >= 0 || !active) return {0, 0, 0};
  const float s = y * -0.05f * yScale / 1.3f;
  return {s, s, 0};
}

// ---- Start-up ----

void Character2DController::OnCreate() {
  if (!instance) instance = this;
}

void Character2DController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Character2DController::OnStart() {
  FindControls();
  if (onSim) {
    chargeLook_ = ChargeLook::Unknown;
    ShowCharge(0);
    return;
  }
  time_ok_x2 = 0;
  chargeLook_ = ChargeLook::Charging;
  if (img_shot_power) {
    img_shot_power->color = kGrey.WithAlpha(img_shot_power->color.a);
    FadeTo(img_shot_power->gameObject(), kPressedAlpha, kLookFade);
  }
  isIce = isX2 = isHeadShoot = canShoot = grounded = false;
  if (!_rigidbody) _rigidbody = gameObject().GetComponent<Rigidbody2D>();
  StartSequence(waitSetupPlayer());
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

Sequence Character2DController::waitSetupPlayer() {
  co_await Wait(0.1f);
  const int head = Prefs().GetInt(StringUtils::id_player, 17);
  _velocity = Prefs().GetFloat(StringUtils::Key(StringUtils::str_speed, head - 1));
  _shoot = Prefs().GetFloat(StringUtils::Key(StringUtils::str_shoot, head - 1));
  _jumpForce = Prefs().GetFloat(StringUtils::Key(StringUtils::str_jump, head - 1));
  angle_shot = Prefs().GetFloat(StringUtils::Key(StringUtils::str_angle_shoot, head - 1));
  _sizePlayer = 1.25f;
  const bool left = GameController::HumanOnLeft();
  transform().localScale = {_sizePlayer, _sizePlayer, 0};
  transform().SetPosition({left ? -pitch::kCharacterX : pitch::kCharacterX, pitch::kCharacterY, 0});
  transform().localEulerAngles = {0, left ? 180.0f : 0.0f, 0};
}

// ---- Every frame ----

void Character2DController::OnFrame() {
  ReadKeyboard();
  if (onSim) {
    const GameController* gc = GameController::Instance;
    const sim::MatchState* s = gc ? gc->state() : nullptr;
    if (const sim::CharacterState* me = SimState(); s && s->started && me) ShowCharge(me->fireCharge);
    return;
  }
  ChargeFireShot();
  UpdateAirState();
  if (_rigidbody) _rigidbody->SetGravityScale(grounded ? 2.0f : _rigidbody->velocity().y >= 0 ? 4.0f : 5.0f);
  PlaceShadow();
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

void Character2DController::ChargeFireShot() {
  GameController* gc = GameController::Instance;
  if (!gc || !gc->start_game) return;
  if (time_ok_x2 < kFullCharge) time_ok_x2 += Time::deltaTime();
  ShowCharge(time_ok_x2);
}

// The charge ring's fill, and the fire button grey while it charges.
void Character2DController::ShowCharge(float charge) {
  const bool charging = charge < kFullCharge;
  if (img_circle_loadding) img_circle_loadding->fillAmount = charging ? charge / kFullCharge : 1;
  const ChargeLook look = charging ? ChargeLook::Charging : ChargeLook::Ready;
  if (look == chargeLook_ || !img_shot_power) return;
  chargeLook_ = look;
  GameObject& button = img_shot_power->gameObject();
  CancelTweens(button);
  img_shot_power->color = (charging ? kGrey : Color::White()).WithAlpha(img_shot_power->color.a);
  FadeTo(button, charging ? kPressedAlpha : 1.0f, kLookFade);
}

void Character2DController::UpdateAirState() {
  const GameController* gc = GameController::Instance;
  if (gc && (gc->Scored || gc->EndMatch)) return;
  isJump = !grounded;
  if (!_animator) return;
  if (grounded)
    _animator->SetBool(headShootHash, false);
  else
    _animator->SetBool(moveHash, false);
}

void Character2DController::PlaceShadow() {
  if (!shadow) return;
  const Vec3 p = transform().position();
  shadow->transform.SetPosition({p.x, pitch::kShadowY, 0});
  shadow->transform.localScale =
      ShadowScale(p.y, transform().localScale.y, gameObject().activeInHierarchy());
}

// ---- Each physics step ----

sim::PlayerCommand Character2DController::TakeCommand() {
  sim::PlayerCommand c = pressed_;
  c.run = int8_t(horizontalAxis > 0 ? 1 : horizontalAxis < 0 ? -1 : 0);
  pressed_ = {};
  return c;
}

void Character2DController::OnPhysicsStep() {
  if (onSim) return;
  if (_rigidbody)
    _rigidbody->SetVelocity(
        {horizontalAxis * Time::fixedDeltaTime() * 0.8f * _velocity, _rigidbody->velocity().y});
  grounded = checkGround &&
             Physics2D::OverlapCircle(checkGround->transform.position().xy(), 0.25f, ground_layers) != nullptr;
}

void Character2DController::OnDisable() {
  if (_animator) _animator->SetBool(headShootHash, false);
}

// ---- Controls ----

bool Character2DController::CanAct() const {
  const GameController* gc = GameController::Instance;
  return gc && !gc->Scored && !gc->EndMatch && gc->start_game && !isIce;
}

float Character2DController::Forward() const { return GameController::HumanOnLeft() ? 1.0f : -1.0f; }

// Player 2 of a match for two plays on the other half from player 1.
bool Character2DController::OnLeft() const { return GameController::HumanOnLeft() == (inputPlayer == 0); }

const sim::CharacterState* Character2DController::SimState() const {
  const GameController* gc = GameController::Instance;
  const sim::MatchState* s = gc ? gc->state() : nullptr;
  const int index = gc ? gc->IndexOf(*this) : -1;
  return s && index >= 0 && index < s->playerCount ? &s->players[size_t(index)] : nullptr;
}

void Character2DController::Move(int value) {
  if (onSim) {
    // The match decides whether running may start; the held direction goes to every step.
    const bool left = OnLeft();
    isMove = (value == -1 && !left) || (value == 1 && left);
    horizontalAxis = float(value);
    Pressed(value == 1 ? btnRight : btnLeft);
    return;
  }
  if (!CanAct()) return;
  const bool left = GameController::HumanOnLeft();
  isMove = (value == -1 && !left) || (value == 1 && left);
  if (_animator && !isJump) _animator->SetBool(moveHash, true);
  horizontalAxis = float(value);
  Pressed(value == 1 ? btnRight : btnLeft);
}

void Character2DController::StopMoveLeft() {
  isMove = false;
  if (_animator) _animator->SetBool(moveHash, false);
  horizontalAxis = 0;
  Released(btnLeft);
}

void Character2DController::StopMoveRigh() {
  isMove = false;
  if (_animator) _animator->SetBool(moveHash, false);
  horizontalAxis = 0;
  Released(btnRight);
}

void Character2DController::Jump() {
  if (onSim) {  // the match plays the jump sound
    pressed_.jump = true;
    Pressed(btnJump);
    return;
  }
  Sounds().Play(Sounds().jump);
  if (isIce) return;
  isJump = true;
  Pressed(btnJump);
  const GameController* gc = GameController::Instance;
  if (!gc || gc->Scored || gc->EndMatch || !gc->start_game || !grounded || !_rigidbody) return;
  _rigidbody->SetVelocity({_rigidbody->velocity().x / 3, _jumpForce});
}

void Character2DController::StopJump() { Released(btnJump); }

void Character2DController::ShowKickEffect() {
  Sounds().Play(Sounds().ballKick);
  if (isShoot) return;
  if (Ball::instance && Ball::instance->eff_head && _ball) Spawn(Ball::instance->eff_head, _ball->transform.position());
  isShoot = true;
}

void Character2DController::Shoot() {
  Pressed(btnShoot);
  if (onSim) {
    pressed_.kick = true;
    return;
  }
  if (!CanAct()) return;
  if (_animator) _animator->SetTrigger(shootTrigger);
  if (!canShoot) return;
  ShowKickEffect();
  if (_animator) _animator->SetBool(moveHash, false);
  if (Ball::instance && Ball::instance->rigid2D)
    Ball::instance->rigid2D->SetVelocity(ShotVelocity(_shoot, angle_shot, isJump, GameController::HumanOnLeft()));
}

void Character2DController::Shoot2() {
  if (!FireShotReady()) return;
  Pressed(btnShootLow);
  chargeLook_ = ChargeLook::Unknown;
  if (onSim) {
    pressed_.fire = true;
    return;
  }
  if (!CanAct()) return;
  if (_animator) _animator->SetTrigger(shootTrigger);
  if (!canShoot) return;
  time_ok_x2 = 0;
  ShowKickEffect();
  if (_animator) _animator->SetBool(moveHash, false);
  Ball* ball = Ball::instance;
  if (!ball) return;
  ball->SetFireLook(true);
  if (ball->rigid2D) ball->rigid2D->SetVelocity({25 * Forward(), 4});
  StartFireLookTimer();
  // The opponent answers a fire shot in the middle of the match by growing.
  AIPlayer* ai = AIPlayer::instance;
  if (Menu::mode == Menu::MODE::SIRVIVAL || !ai) return;
  if (AIPlayer::time >= 41 && AIPlayer::time <= 80 && AIPlayer::number_x2 == 1 &&
      ball->transform().position().y >= -0.5f && !ai->isIce) {
    --AIPlayer::number_x2;
    ai->X2AI();
  }
}

void Character2DController::StopShoot(GameObject& button) {
  Released(ObjectRef(&button));
  if (&button == btnShootLow.get()) chargeLook_ = ChargeLook::Unknown;
  isShoot = false;
}

void Character2DController::ReleaseShootButton(const ObjectRef& button) {
  if (button)
    StopShoot(*button);
  else
    isShoot = false;
}

bool Character2DController::FireShotReady() const {
  if (onSim) {
    const sim::CharacterState* me = SimState();
    return me && me->fireCharge >= kFullCharge;
  }
  return img_circle_loadding ? img_circle_loadding->fillAmount >= 1 : time_ok_x2 >= kFullCharge;
}

void Character2DController::StartFireLookTimer() {
  StopSequence(fireLookTimer_);
  fireLookTimer_ = StartSequence(waitDisEffBallFire());
}

Sequence Character2DController::waitDisEffBallFire() {
  co_await Wait(1);
  if (Ball::instance) Ball::instance->SetFireLook(false);
}

// ---- Items ----

void Character2DController::ButtonX2Player(GameObject& button) {
  if (!ItemFilled(button)) return;
  Sounds().Play(Sounds().buttonClick);
  if (Menu::mode == Menu::MODE::SIRVIVAL) --StringUtils::item_x2_survival;
  if (onSim) {
    pressed_.x2 = true;
    button.Hide();
    return;
  }
  const bool wasFrozen = isIce;
  isX2 = true;
  transform().localScale = {2, 2, 0};
  if (eff_x2_player) eff_x2_player->Show();
  button.Hide();
  StartSequence(waitX2Player());
  if (!wasFrozen) return;
  // Growing breaks the ice at once.
  if (_animator) _animator->SetEnabled(true);
  if (eff_ice_block) eff_ice_block->Hide();
  Shatter(eff_explo_ice, transform().parent());
  isIce = false;
  if (AIPlayer::instance) AIPlayer::instance->StopIceSequence();
}

Sequence Character2DController::waitX2Player() {
  co_await Wait(kX2Seconds);
  isX2 = false;
  transform().localScale = {_sizePlayer, _sizePlayer, 0};
}

void Character2DController::ButtonItemIce(GameObject& button) {
  if (!ItemFilled(button)) return;
  Sounds().Play(Sounds().buttonClick);
  button.Hide();
  if (Menu::mode == Menu::MODE::SIRVIVAL) --StringUtils::item_ice_survival;
  if (onSim) {
    pressed_.ice = true;
    return;
  }
  AIPlayer* ai = AIPlayer::instance;
  if (!ai) return;
  if (ai->isX2) {
    ai->isX2 = false;
    if (ai->eff_x2_ai) ai->eff_x2_ai->Hide();
    ai->transform().localScale = {-ai->_sizePlayer, ai->_sizePlayer, 0};
  }
  StopFreezingOpponent();
  freezeOpponent_ = StartSequence(WaitFreezeOpponent());
}

// The opponent stands frozen for 4.65 s: 0.15 s until the block closes, 4 s in it, 0.5 s to thaw.
Sequence Character2DController::WaitFreezeOpponent() {
  Ref<AIPlayer> ai = AIPlayer::instance;
  ai->isIce = true;
  if (ai->anim) {
    ai->anim->SetBool(moveHash, true);
    ai->anim->SetBool(celebrateHash, false);
    ai->anim->SetEnabled(false);
  }
  co_await Wait(0.15f);
  if (!ai) co_return;
  if (ai->eff_ice_block) ai->eff_ice_block->Show();
  co_await Wait(4);
  if (!ai) co_return;
  if (ai->anim) ai->anim->SetEnabled(true);
  if (ai->eff_ice_block) ai->eff_ice_block->Hide();
  Shatter(ai->eff_explo_ice, transform().parent());
  co_await Wait(0.5f);
  if (ai) ai->isIce = false;
}

void Character2DController::StopFreezingOpponent() {
  StopSequence(freezeOpponent_);
  freezeOpponent_ = 0;
}
