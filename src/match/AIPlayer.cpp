#include "match/AIPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/Loadding.h"
#include "app/SoundManager.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/Pitch.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

static StaticReset resetAIPlayer([] {
  AIPlayer::instance = nullptr;
  AIPlayer::number_x2 = AIPlayer::number_ice = 1;
  AIPlayer::time = 0;
  AIPlayer::rd_time_x2 = AIPlayer::rd_time_ice = AIPlayer::random_item = 0;
});

namespace {

// Running speed factor, jump speed and attack height of heads 1..46: the later heads run faster,
// jump higher and chase lower balls only.
constexpr std::array<AIPlayer::HeadValues, 46> kHeadTable{{
    {310, 9, 0.5f},     {309, 9.05f, 0.48f}, {311, 9.02f, 0.47f}, {306, 9.01f, 0.46f},
    {307, 9.04f, 0.5f}, {312, 9.07f, 0.5f},  {316, 9.05f, 0.5f},  {312, 9.15f, 0.5f},
    {315, 9.1f, 0.5f},  {315, 9.2f, 0.5f},   {318, 9.23f, 0.5f},  {317, 9.25f, 0.49f},
    {318, 9.26f, 0.48f}, {319, 9.22f, 0.47f}, {320, 9.28f, 0.46f}, {326, 9.3f, 0.45f},
    {326, 9.31f, 0.44f}, {327, 9.34f, 0.43f}, {329, 9.32f, 0.42f}, {328, 9.38f, 0.5f},
    {328, 9.35f, 0.41f}, {329, 9.37f, 0.4f},  {332, 9.4f, 0.39f},  {333, 9.38f, 0.38f},
    {336, 9.38f, 0.37f}, {338, 9.39f, 0.36f}, {339, 9.42f, 0.34f}, {340, 9.45f, 0.32f},
    {341, 9.43f, 0.3f},  {342, 9.45f, 0.29f}, {343, 9.5f, 0.28f},  {342, 9.52f, 0.27f},
    {344, 9.6f, 0.26f},  {347, 9.5f, 0.25f},  {344, 9.55f, 0.24f}, {346, 9.65f, 0.23f},
    {348, 9.75f, 0.22f}, {353, 9.9f, 0.21f},  {353, 10, 0.2f},     {355, 10.1f, 0.18f},
    {358, 10.2f, 0.17f}, {357, 10.2f, 0.15f}, {360, 10.2f, 0.12f}, {365, 10.3f, 0.11f},
    {368, 10.4f, 0.1f},  {370, 10.5f, 0},
}};

constexpr float kDegToRad = 0.017453292f;
constexpr float kFireShotDue = 15;  // seconds between fire shots
constexpr float kHighBallY = -1;    // a ball above this is in the air, below it is kicked

}  // namespace

// ---- Tables ----

std::optional<AIPlayer::HeadValues> AIPlayer::HeadTable(int headId) {
  if (headId < 1 || headId > int(kHeadTable.size())) return std::nullopt;
  return kHeadTable[size_t(headId - 1)];
}

int AIPlayer::WinRate(int win, int draw, int lose) {
  int played = win + draw + lose;
  if (played <= 0) return 0;
  return int(100.0f * float(win) / float(played));
}

AIPlayer::Difficulty AIPlayer::DifficultyFor(Menu::MODE mode, int levelUser, int win, int draw, int lose) {
  if (mode == Menu::MODE::DAILY_CHALLENGE) return {1.2f, 1.2f};
  if (mode == Menu::MODE::WORLDCUP) return {};
  if (levelUser <= 2) return {0.65f, 0.7f};
  // A player who wins most matches meets a slightly stronger opponent.
  int p = WinRate(win, draw, lose);
  if (p <= 45) return {};
  float f = float(p) / 950.0f + 0.95f;
  return {f, f};
}

AIPlayer::HeadingZone AIPlayer::InitialHeadingZone(int headId, bool training) {
  int t = headId;
  if (training) return {0.6f, 8};
  // The zone moves in front of the head for the strongest heads; the formula is meant for ids up
  // to 46 and would divide by zero at 53, so higher ids use 46's.
  if (t >= 40) return {-3.5f / float(53 - std::min(t, 46)), 16};
  if (t >= 30) return {0, 14};
  if (t >= 20) return {1.25f / float(47 - t), 12};
  if (t >= 10) return {1.5f / float(47 - t), 10};
  return {0, 8};
}

bool AIPlayer::RetuneDue(bool survival, int remaining, int matchLength) {
  return survival ? matchLength % 3 == 0 : remaining % 3 == 0;
}

std::optional<AIPlayer::RetuneBand> AIPlayer::RetuneBandFor(bool survival, int clock, int headId, int levelUser) {
  int t = headId;
  bool opening = survival ? clock < 10 : clock >= 80;
  if (opening) return RetuneBand{10, 15, 7, 12, -0.3f, 0.6f};
  if (t >= 40) return RetuneBand{45, 60, 12, 16, 0.2f, 0.7f};
  if (t >= 30) return RetuneBand{35, 65, 9, 14, 0.15f, 0.86f};
  if (t >= 20) return RetuneBand{30, 65, 9, 14, 0, 0.86f};
  if (t >= 10) return RetuneBand{30, survival || levelUser >= 3 ? 70 : 45, 8, 13, -0.2f, 0.7f};
  if (t >= 1) return levelUser <= 2 ? RetuneBand{25, 35, 7, 12, -0.3f, 0.6f} : RetuneBand{30, 75, 7, 12, -0.3f, 0.6f};
  return std::nullopt;
}

// ---- Life ----

void AIPlayer::OnCreate() {
  if (!instance) instance = this;
}

void AIPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AIPlayer::OnStart() {
  time = 0;
  time_fire_ball = 0;
  time_jump = 4;
  rd_time_x2 = RandomInt(5, 19);
  rd_time_ice = RandomInt(20, 34);
  random_item = RandomInt(0, 3);
  // No items in the first survival matches.
  if (Menu::mode == Menu::MODE::SIRVIVAL && Prefs().GetInt(StringUtils::match_survival, 0) <= 4) random_item = 0;
  number_ice = 1;
  isIce = false;
  _ball = FindWithTag("Ball");
  _AI = FindWithTag("AIPlayer");
  _player = FindWithTag("Player");
  _rigidbody = gameObject().GetComponent<Rigidbody2D>();
  if (!rig2d_ball && _ball) rig2d_ball = _ball->GetComponent<Rigidbody2D>();
  number_x2 = 1;
  StartSequence(waitInfoAI());
}

Sequence AIPlayer::waitInfoAI() {
  co_await Wait(0.1f);
  int t = Loadding::teamAI;
  if (auto row = HeadTable(t)) {
    _velocity = row->velocity;
    _jumpForce = row->jumpForce;
    h_attack = row->attackHeight;
  } else {
    DebugLog("opponent: head id " + std::to_string(t) +
             " is outside 1..46; keeping the scene's speed, jump and attack height");
  }

  const SettingsStore& prefs = Prefs();
  Difficulty f = DifficultyFor(Menu::mode, prefs.GetInt(StringUtils::level_user, 1),
                               prefs.GetInt(StringUtils::win, 0), prefs.GetInt(StringUtils::draw, 0),
                               prefs.GetInt(StringUtils::lose, 0));
  a_velocity = f.velocity * _velocity;
  a_jum = f.jump * _jumpForce;

  _sizePlayer = 1.25f;
  transform().localScale = {-_sizePlayer, _sizePlayer, 0};
  bool onRight = Loadding::leftOrRight != 0;
  transform().localPosition = {onRight ? pitch::kCharacterX : -pitch::kCharacterX, pitch::kCharacterY, 0};
  transform().localEulerAngles = {0, onRight ? 180.0f : 0.0f, 0};
  _shoot = 11;

  HeadingZone zone = InitialHeadingZone(t, Menu::isTraining);
  if (checkHead) checkHead->transform.localPosition = {zone.x, 3, 0};
  rangeOfDefense = zone.rangeOfDefense;
}

float AIPlayer::Forward() const { return Loadding::leftOrRight != 0 ? -1.0f : 1.0f; }

// ---- Decision step ----

void AIPlayer::OnFrame() {
  if (!_rigidbody) return;
  Vec2 velocity = _rigidbody->velocity();
  // Heavier on the way down, so jumps are quick and snappy.
  _rigidbody->SetGravityScale(grounded ? 2.0f : velocity.y >= 0 ? 4.0f : 5.0f);
  UpdateShadow();

  float dt = Time::deltaTime();
  if (time_fire_ball <= 16) time_fire_ball += dt;
  if (time_jump <= 4) time_jump += dt;

  GameController* match = GameController::Instance;
  if (!match || match->Scored || match->EndMatch || !match->start_game || isIce) return;

  isJump = !grounded;
  if (anim) {
    if (grounded) anim->SetBool(headShoot, false);
    anim->SetBool(moveHash, !(velocity.x == 0 || !grounded));
  }

  if (!_ball || !rig2d_ball || !_player) return;
  Vec3 ball = _ball->transform.position();
  SetDefencePoint(ball.x);

  if (canHead && ball.y > kHighBallY && grounded && match->start_game && time_jump >= (isX2 ? 1.5f : t_jump)) Jump();

  UseItems(ball.x);

  if (canShoot && match->start_game && !KickDecision(ball.y)) return;

  if (!match->isMoveBoss) return;
  Run();
}

void AIPlayer::UpdateShadow() {
  if (!shadow) return;
  Vec3 pos = transform().position();
  shadow->transform.SetPosition({pos.x, pitch::kShadowY, 0});
  // Smaller the higher the opponent is.
  float s = transform().localScale.y;
  shadow->transform.localScale =
      pos.y < 0 ? Vec3{-0.05f * pos.y * s / 1.3f, 0.05f * pos.y * s / 1.3f, 0} : Vec3{0, 0, 0};
}

void AIPlayer::SetDefencePoint(float ballX) {
  if (!defensePos) return;
  // Deeper in its own half while the ball is more than 4 units into it.
  float d = Forward();
  bool ballDeepInOwnHalf = -d * ballX > 4;
  defensePos->transform.SetPosition({-d * (ballDeepInOwnHalf ? 9.5f : 6.0f), 0, 0});
}

void AIPlayer::UseItems(float ballX) {
  Character2DController* human = Character2DController::instance;
  if (!human) return;
  bool survival = Menu::mode == Menu::MODE::SIRVIVAL;

  // The uses are spent even when random_item keeps the item from acting.
  bool x2Time = survival ? time >= rd_time_x2 : 6 <= time && time <= 39;
  if (x2Time && human->canShoot && number_x2 == 1 && !isIce) {
    number_x2 = 0;
    X2AI();
  }

  bool iceTime = survival ? time >= rd_time_ice : time <= rd_time_ice + 30;
  if (iceTime && canShoot && number_ice == 1 && !human->isX2 && !human->isIce && -4 < ballX && ballX < 4) {
    number_ice = 0;
    iceSequence_ = StartSequence(waitIce());
  }
}

bool AIPlayer::KickDecision(float ballY) {
  Character2DController* human = Character2DController::instance;
  if (human && human->canShoot) {
    SetBallVelocity({0, 8});  // both touch the ball: it pops straight up
  } else if (ballY > kHighBallY) {
    // A high ball: wait for it, standing as it is, unless the fire shot is due.
    if (time_fire_ball < kFireShotDue) return false;
    time_fire_ball = 0;
    FireLook();
    StartSequence(WaitEffShoot(0.02f));
    SetBallVelocity({25 * Forward(), 4});
  } else {
    Shoot();
  }
  return true;
}

void AIPlayer::Run() {
  float d = Forward();
  Vec3 ball = _ball->transform.position();
  float bx = ball.x, by = ball.y;
  float ax = transform().position().x;
  float px = _player->transform.position().x;
  float D = Ball::instance ? Ball::instance->dirAITarget : std::abs(bx - ax);
  float R = rangeOfDefense, H = h_attack;
  float P = defensePos ? defensePos->transform.position().x : ax;
  float v = _velocity * Time::deltaTime();

  auto ballAheadBy = [&](float m) { return (bx - ax) * d > m; };
  bool inFrontOfDefencePoint = (ax - P) * d > 0;

  float vx;
  if (D > 2 && by > 0.75f && ballAheadBy(0.2f)) {
    vx = 0;  // a high ball in front: wait for it to come down
  } else if (std::abs(bx - ax) < std::abs(bx - px) && ballAheadBy(0.2f) && by < kHighBallY) {
    vx = d * v;  // nearer to a low ball than the human: race for it
  } else if (std::abs(bx - ax) <= R) {
    if (by > H - 0.25f)
      vx = inFrontOfDefencePoint ? -d * v : 0;  // too high to chase
    else
      vx = bx > ax ? v : bx < ax ? -v : -d * v;  // run at it; level with it, step back
  } else {
    vx = inFrontOfDefencePoint ? -d * v : 0;  // out of range: fall back
  }
  _rigidbody->SetVelocity({vx, _rigidbody->velocity().y});
}

void AIPlayer::OnPhysicsStep() {
  grounded = checkGround && Physics2D::OverlapCircle(checkGround->transform.position().xy(), 0.2f, ground_layers);
}

// ---- Actions ----

void AIPlayer::Jump() {
  Sounds().Play(Sounds().jump);
  isJump = true;
  float t = float(Loadding::teamAI);
  _rigidbody->SetVelocity({_rigidbody->velocity().x / 3, a_jum + t / 45});
  time_jump = 0;
  t_jump = RandomFloat(0, (46 - t) / 80);
}

void AIPlayer::Shoot() {
  GameController* match = GameController::Instance;
  if (!match || match->Scored || match->EndMatch || !match->start_game) return;
  if (anim) anim->SetTrigger("Shoot");
  if (!canShoot || !rig2d_ball || !_ball) return;
  Sounds().Play(Sounds().ballKick);
  StartSequence(WaitEffShoot(0.03f));
  if (anim) anim->SetBool(moveHash, false);

  float d = Forward();
  const ObjectRef& target = d < 0 ? match->targetLeft : match->targetRight;
  float T = target ? target->transform.position().x : d * pitch::kGoalMouthX;
  float ax = (_AI ? _AI->transform : transform()).position().x;
  float px = _player ? _player->transform.position().x : ax;
  Character2DController* human = Character2DController::instance;
  bool humanAboveBall = human && !human->grounded && human->checkGround &&
                        human->checkGround->transform.position().y >= _ball->transform.position().y;

  bool flat = std::abs(px - T) > std::abs(ax - T) || humanAboveBall;
  if (!flat) {
    // The lob's rise is the arc tangent of the angle taken in radians, not its tangent.
    SetBallVelocity({d * _shoot, _shoot * std::atan(angle_shot * kDegToRad)});
    canShoot = false;
  } else if (time_fire_ball < kFireShotDue) {
    SetBallVelocity({15 * d, 0});  // canShoot stays: the next frame may kick again
  } else {
    time_fire_ball = 0;
    FireLook();
    SetBallVelocity({30 * d, 0});
    canShoot = false;
  }
}

void AIPlayer::FireLook() {
  if (Ball::instance) Ball::instance->SetFireLook(true);
  if (Character2DController::instance) Character2DController::instance->StartFireLookTimer();
}

void AIPlayer::SetBallVelocity(Vec2 v) {
  if (rig2d_ball) rig2d_ball->SetVelocity(v);
}

// ---- Items ----

void AIPlayer::X2AI() {
  if (random_item != 1 && random_item != 3) return;
  transform().localScale = {-2, 2, 0};
  if (eff_x2_ai) eff_x2_ai->Show();
  isX2 = true;
  StartSequence(WaitX2AI());
}

Sequence AIPlayer::WaitX2AI() {
  co_await Wait(5);
  isX2 = false;
  transform().localScale = {-_sizePlayer, _sizePlayer, 0};
}

Sequence AIPlayer::waitIce() {
  if (random_item != 2 && random_item != 3) co_return;
  Ref<Character2DController> human = Character2DController::instance;
  if (!human) co_return;
  human->isIce = true;
  if (Animator* a = human->_animator) {
    a->SetBool(CelebrateHash, false);
    a->SetBool(moveHash, true);
    a->SetEnabled(false);
  }
  co_await Wait(0.25f);
  if (!human) co_return;
  if (human->eff_ice_block) human->eff_ice_block->Show();
  co_await Wait(4);
  if (!human) co_return;
  if (human->_animator) human->_animator->SetEnabled(true);
  if (human->eff_ice_block) human->eff_ice_block->Hide();
  if (GameObject* shatter = human->eff_explo_ice.get()) {
    shatter->Show();
    // Left behind where the human stood, as the opponent's sibling.
    shatter->transform.SetParent(transform().parent(), true);
  }
  co_await Wait(0.5f);
  if (human) human->isIce = false;
}

void AIPlayer::StopIceSequence() {
  if (iceSequence_) StopSequence(iceSequence_);
  iceSequence_ = 0;
}

Sequence AIPlayer::WaitEffShoot(float t) {
  co_await Wait(t);
  if (Ball::instance && Ball::instance->eff_head && _ball) Spawn(Ball::instance->eff_head, _ball->transform.position());
}

void AIPlayer::OnDisable() {
  if (anim) anim->SetBool(headShoot, false);
}

// ---- Re-tune ----

void AIPlayer::Retune(float remaining, int levelUser, float matchLength) {
  bool survival = Menu::mode == Menu::MODE::SIRVIVAL;
  if (!RetuneDue(survival, int(remaining), int(matchLength))) return;
  auto band = RetuneBandFor(survival, survival ? time : int(remaining), Loadding::teamAI, levelUser);
  if (!band) return;
  angle_shot = float(RandomInt(band->angleFrom, band->angleTo - 1));
  rangeOfDefense = RandomFloat(band->rangeFrom, band->rangeTo);
  float h = RandomFloat(band->hFrom, band->hTo);
  if (checkHead) checkHead->transform.localPosition = {-h, 3, 0};
}
