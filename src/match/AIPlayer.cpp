/*
 * Plays the computer opponent in the scene. Each frame OnFrame copies the scene into a simulation
 * state with Snapshot, lets sim::OpponentBrain decide, and carries the command out on the body,
 * the ball and the items. OnStart draws the items and their times, then starts waitInfoAI, which
 * shortly afterwards applies the head's values and places the character. OnPhysicsStep refreshes
 * `grounded` for the frames that follow, and Retune changes the shot angle and defence range that
 * Shoot and Snapshot read later. Effects that last longer than a frame run as sequences.
 */
#include "match/AIPlayer.h"

#include <algorithm>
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
#include "sim/OpponentBrain.h"

// Same values as the initialisers in the class. Statics outlive the component, so destroying an
// opponent does not restore the counters and times.
static StaticReset resetAIPlayer([] {
  AIPlayer::instance = nullptr;
  AIPlayer::number_x2 = AIPlayer::number_ice = 1;
  AIPlayer::time = 0;
  AIPlayer::rd_time_x2 = AIPlayer::rd_time_ice = AIPlayer::random_item = 0;
});

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kFireShotDue = 15;  // seconds between fire shots
constexpr float kHighBallY = -1;    // a ball above this is in the air, below it is kicked

}  // namespace

// ---- Tables ----

// The tables are the match simulation's: one copy of the opponent's rules for every match.
std::optional<AIPlayer::HeadValues> AIPlayer::HeadTable(int headId) { return sim::OpponentBrain::HeadTable(headId); }

int AIPlayer::WinRate(int win, int draw, int lose) { return sim::OpponentBrain::WinRate(win, draw, lose); }

// Only the daily challenge and the world cup have modes of their own in the simulation; every
// other menu mode, survival included, is rated as Other.
AIPlayer::Difficulty AIPlayer::DifficultyFor(Menu::MODE mode, int levelUser, int win, int draw, int lose) {
  using Mode = sim::OpponentBrain::Mode;
  const Mode m = mode == Menu::MODE::DAILY_CHALLENGE ? Mode::DailyChallenge
                 : mode == Menu::MODE::WORLDCUP      ? Mode::WorldCup
                                                     : Mode::Other;
  return sim::OpponentBrain::DifficultyFor(m, levelUser, win, draw, lose);
}

AIPlayer::HeadingZone AIPlayer::InitialHeadingZone(int headId, bool training) {
  return sim::OpponentBrain::InitialHeadingZone(headId, training);
}

bool AIPlayer::RetuneDue(bool survival, int remaining, int matchLength) {
  return sim::OpponentBrain::RetuneDue(survival, remaining, matchLength);
}

std::optional<AIPlayer::RetuneBand> AIPlayer::RetuneBandFor(bool survival, int clock, int headId, int levelUser) {
  return sim::OpponentBrain::RetuneBandFor(survival, clock, headId, levelUser);
}

// ---- Life ----

void AIPlayer::OnCreate() {
  if (!instance) instance = this;
}

// Clears the pointer only if it is this object's. OnCreate lets the first opponent keep the slot,
// so a second one that goes away must not take it from the first.
void AIPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AIPlayer::OnStart() {
  time = 0;
  time_fire_ball = 0;
  time_jump = 4;
  rd_time_x2 = RandomInt(5, 19);
  rd_time_ice = RandomInt(20, 34);
  // Both ends can be drawn, so all four item sets, 0 to 3, are possible.
  random_item = RandomInt(0, 3);
  // No items in the first survival matches.
  if (Menu::mode == Menu::MODE::SIRVIVAL && Prefs().GetInt(StringUtils::match_survival, 0) <= 4) random_item = 0;
  number_ice = 1;
  isIce = false;
  _ball = FindWithTag("Ball");
  _AI = FindWithTag("AIPlayer");
  _player = FindWithTag("Player");
  _rigidbody = gameObject().GetComponent<Rigidbody2D>();
  // A body assigned by the scene wins; the tagged ball is only the fallback.
  if (!rig2d_ball && _ball) rig2d_ball = _ball->GetComponent<Rigidbody2D>();
  number_x2 = 1;
  StartSequence(waitInfoAI());
}

// Until the wait is over, speed, jump and attack height are the scene's values. An unknown head id
// keeps them for good, but the difficulty factors below still apply to them.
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
  // The negative x mirrors the picture, and the half turn about y on the right side mirrors it
  // back, so the character faces the other way on each side. X2AI and WaitX2AI must keep this sign
  // when they change the size.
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
  // Gravity, shadow and timers run on every frame with a body, even after a goal or while frozen;
  // the match test further down holds back only the animation flags and the decision.
  if (!_rigidbody) return;
  Vec2 velocity = _rigidbody->velocity();
  // Heavier on the way down, so jumps are quick and snappy.
  _rigidbody->SetGravityScale(grounded ? 2.0f : velocity.y >= 0 ? 4.0f : 5.0f);
  UpdateShadow();

  float dt = Time::deltaTime();
  // Counting stops just past 16, which is enough because the fire shot is due at 15. The jump
  // timer likewise stops just past 4, the value it starts from.
  if (time_fire_ball <= 16) time_fire_ball += dt;
  if (time_jump <= 4) time_jump += dt;

  GameController* match = GameController::Instance;
  if (!match || match->Scored || match->EndMatch || !match->start_game || isIce) return;

  isJump = !grounded;
  if (anim) {
    if (grounded) anim->SetBool(headShoot, false);
    // The running animation needs both ground contact and sideways speed, so it is off in the air
    // and when standing.
    anim->SetBool(moveHash, !(velocity.x == 0 || !grounded));
  }

  // Snapshot uses the ball, the player and the human's controller without testing them, so this
  // test has to stay ahead of it.
  if (!_ball || !rig2d_ball || !_player || !Character2DController::instance) return;
  Vec3 ball = _ball->transform.position();
  SetDefencePoint(ball.x);

  // The decision is the match simulation's, taken from what the scene shows; this component
  // carries it out on its body and the ball.
  const sim::PlayerCommand cmd = sim::OpponentBrain::Decide(Snapshot(*match), kSelf, DecisionConfig());
  // Jump comes before the run speed is set. The last line reads the body's velocity again and
  // replaces only x, so the new upward speed survives; with keepPace, the reduced x from Jump
  // stays too.
  if (cmd.jump) Jump();
  // The use is spent before X2AI looks at random_item, so it counts as used even if the opponent
  // does not own the item. Snapshot reports it as used from the next frame on. Ice below works the
  // same way.
  if (cmd.x2) {
    number_x2 = 0;
    X2AI();
  }
  if (cmd.ice) {
    number_ice = 0;
    iceSequence_ = StartSequence(waitIce());
  }
  // False means the opponent waits for a high ball: the step ends here and the running speed is
  // left alone.
  if (cmd.kick && match->start_game && !KickDecision(ball.y)) return;
  if (cmd.keepPace) return;
  // A run of 1 at speed 310 in a frame of 0.02 s gives a sideways velocity of 6.2; a run of 0
  // stops the character but keeps its fall.
  _rigidbody->SetVelocity({float(cmd.run) * _velocity * Time::deltaTime(), _rigidbody->velocity().y});
}

sim::MatchConfig AIPlayer::DecisionConfig() const {
  sim::MatchConfig config;
  config.firstGoalDecides = Menu::mode == Menu::MODE::SIRVIVAL;
  return config;
}

// The match as the decision reads it: the person is player 0, this opponent player 1.
sim::MatchState AIPlayer::Snapshot(const GameController& match) const {
  const Character2DController& human = *Character2DController::instance;
  sim::MatchState s;
  s.playerCount = 2;
  s.started = match.start_game;
  s.computerMayRun = match.isMoveBoss;
  s.goalPause = match.Scored;
  s.ended = match.EndMatch;
  s.clock = time;
  const Vec3 b = _ball->transform.position();
  s.ball.position = {b.x, b.y};
  s.ball.inPlay = true;

  // The two sides must be opposite, so the person's is derived from the opponent's and not read
  // separately.
  const sim::Side mySide = Loadding::leftOrRight != 0 ? sim::Side::Right : sim::Side::Left;
  sim::CharacterState& p = s.players[0];
  p.side = sim::Other(mySide);
  p.kind = sim::PlayerKind::Person;
  p.position = {_player->transform.position().x, _player->transform.position().y};
  p.canShoot = human.canShoot;
  p.big = human.isX2;
  p.frozen = human.isIce;
  p.grounded = human.grounded;

  sim::CharacterState& me = s.players[size_t(kSelf)];
  me.side = mySide;
  me.kind = sim::PlayerKind::Computer;
  me.head = Loadding::teamAI;
  me.position = {transform().position().x, transform().position().y};
  me.grounded = grounded;
  me.big = isX2;
  me.frozen = isIce;
  me.canShoot = canShoot;
  // The counters hold 1 while the use is left, hence the inverted test.
  me.x2Used = number_x2 != 1;
  me.iceUsed = number_ice != 1;
  sim::ComputerState& c = me.computer;
  c.rangeOfDefense = rangeOfDefense;
  c.attackHeight = h_attack;
  c.timeFireBall = time_fire_ball;
  c.timeJump = time_jump;
  c.jumpPause = t_jump;
  c.x2Time = rd_time_x2;
  c.iceTime = rd_time_ice;
  c.canHead = canHead;
  return s;
}

void AIPlayer::UpdateShadow() {
  if (!shadow) return;
  Vec3 pos = transform().position();
  shadow->transform.SetPosition({pos.x, pitch::kShadowY, 0});
  // Smaller the higher the opponent is.
  float s = transform().localScale.y;
  // Size grows with the depth below y = 0: at y = -2.6 and scale 1.25 it is 0.05 × 2.6 × 1.25 /
  // 1.3 = 0.125. From y = 0 upwards the shadow vanishes.
  shadow->transform.localScale =
      pos.y < 0 ? Vec3{-0.05f * pos.y * s / 1.3f, 0.05f * pos.y * s / 1.3f, 0} : Vec3{0, 0, 0};
}

void AIPlayer::SetDefencePoint(float ballX) {
  if (!defensePos) return;
  // Deeper in its own half while the ball is more than 4 units into it.
  float d = Forward();
  // On the right side d is -1 and the own half has positive x: a ball at x = 5 puts the point at
  // 9.5, one at x = 3 puts it at 6.
  bool ballDeepInOwnHalf = -d * ballX > 4;
  defensePos->transform.SetPosition({-d * (ballDeepInOwnHalf ? 9.5f : 6.0f), 0, 0});
}

bool AIPlayer::KickDecision(float ballY) {
  Character2DController* human = Character2DController::instance;
  // Tested first, so a ball both can reach pops up even when a fire shot is due, and the fire
  // timer keeps its value.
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

void AIPlayer::OnPhysicsStep() {
  // Touching means that a ground layer overlaps a circle of radius 0.2 around the feet. Without a
  // feet point the opponent counts as airborne throughout.
  grounded = checkGround && Physics2D::OverlapCircle(checkGround->transform.position().xy(), 0.2f, ground_layers);
}

// ---- Actions ----

void AIPlayer::Jump() {
  Sounds().Play(Sounds().jump);
  isJump = true;
  float t = float(Loadding::teamAI);
  // Sideways speed drops to a third, and higher head ids jump harder: head 45 gets 1 on top of
  // a_jum. The body must exist, which OnFrame has checked before calling.
  _rigidbody->SetVelocity({_rigidbody->velocity().x / 3, a_jum + t / 45});
  time_jump = 0;
  // The random pause handed to the next decisions is shorter for higher ids: up to 0.5625 for head
  // 1, exactly 0 for head 46.
  t_jump = RandomFloat(0, (46 - t) / 80);
}

void AIPlayer::Shoot() {
  GameController* match = GameController::Instance;
  if (!match || match->Scored || match->EndMatch || !match->start_game) return;
  // The kick animation starts even when the ball is out of reach; the next test then ends the call
  // without touching the ball.
  if (anim) anim->SetTrigger("Shoot");
  if (!canShoot || !rig2d_ball || !_ball) return;
  Sounds().Play(Sounds().ballKick);
  StartSequence(WaitEffShoot(0.03f));
  if (anim) anim->SetBool(moveHash, false);

  float d = Forward();
  const ObjectRef& target = d < 0 ? match->targetLeft : match->targetRight;
  // Without a target object the goal mouth's fixed x on the attacked side stands in.
  float T = target ? target->transform.position().x : d * pitch::kGoalMouthX;
  float ax = (_AI ? _AI->transform : transform()).position().x;
  float px = _player ? _player->transform.position().x : ax;
  Character2DController* human = Character2DController::instance;
  bool humanAboveBall = human && !human->grounded && human->checkGround &&
                        human->checkGround->transform.position().y >= _ball->transform.position().y;

  // Shoots flat when the human is farther from the goal than the opponent, or in the air with its
  // feet at or above the ball. With the goal at -8 and the opponent at 2, a human at 4 is 12 away
  // against 10, so flat; one at -3 is only 5 away and stands in between, so the ball is lobbed.
  // With no human found, px equals ax and the distances never favour a flat shot.
  bool flat = std::abs(px - T) > std::abs(ax - T) || humanAboveBall;
  // At 30 degrees and _shoot 11 the lob gets 11 forward and about 5.3 up: 30 degrees is 0.524
  // radians, whose arc tangent is 0.482.
  if (!flat) {
    // The lob's rise is the arc tangent of the angle taken in radians, not its tangent.
    SetBallVelocity({d * _shoot, _shoot * std::atan(angle_shot * kDegToRad)});
    // Ends the kick: further calls stop at the canShoot test until the flag is set again.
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
  // Only item sets 1 and 3 contain the x2.
  if (random_item != 1 && random_item != 3) return;
  transform().localScale = {-2, 2, 0};
  if (eff_x2_ai) eff_x2_ai->Show();
  isX2 = true;
  StartSequence(WaitX2AI());
}

Sequence AIPlayer::WaitX2AI() {
  // The growth lasts 5 seconds. Snapshot passes isX2 on as `big`, so flag and scale change
  // together here and in X2AI.
  co_await Wait(5);
  isX2 = false;
  transform().localScale = {-_sizePlayer, _sizePlayer, 0};
}

Sequence AIPlayer::waitIce() {
  if (random_item != 2 && random_item != 3) co_return;
  // Held as a Ref and tested after each wait, because the human may be gone by the time the
  // sequence resumes. Counted from the start, the ice block shows at 0.25 s, breaks at 4.25 s, and
  // isIce ends at 4.75 s.
  Ref<Character2DController> human = Character2DController::instance;
  if (!human) co_return;
  human->isIce = true;
  if (Animator* a = human->_animator) {
    // The flags are set before the animator is switched off, since it is the disabled animator
    // that holds the pose still.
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
  // Stops waitIce at the wait it has reached; the steps after that wait, which switch the animator
  // back on and clear isIce, then do not run. The handle is not cleared when the sequence ends by
  // itself, so it may name a finished one.
  if (iceSequence_) StopSequence(iceSequence_);
  iceSequence_ = 0;
}

Sequence AIPlayer::WaitEffShoot(float t) {
  co_await Wait(t);
  // Ball and effect are looked up after the wait, so the effect appears where the ball is by then,
  // not where it was kicked.
  if (Ball::instance && Ball::instance->eff_head && _ball) Spawn(Ball::instance->eff_head, _ball->transform.position());
}

void AIPlayer::OnDisable() {
  if (anim) anim->SetBool(headShoot, false);
}

// ---- Re-tune ----

void AIPlayer::Retune(float remaining, int levelUser, float matchLength) {
  bool survival = Menu::mode == Menu::MODE::SIRVIVAL;
  // The clock is cut to whole seconds before the test: 42.7 counts as 42, a multiple of 3, so
  // outside survival it re-tunes.
  if (!RetuneDue(survival, int(remaining), int(matchLength))) return;
  auto band = RetuneBandFor(survival, survival ? time : int(remaining), Loadding::teamAI, levelUser);
  if (!band) return;
  // RandomInt can return its upper bound, so 1 is taken off to keep angleTo out: a band from 30 to
  // 45 gives 30 to 44.
  angle_shot = float(RandomInt(band->angleFrom, band->angleTo - 1));
  rangeOfDefense = RandomFloat(band->rangeFrom, band->rangeTo);
  float h = RandomFloat(band->hFrom, band->hTo);
  // Moves the heading zone away from the place waitInfoAI gave it; only x varies, the height stays
  // 3.
  if (checkHead) checkHead->transform.localPosition = {-h, 3, 0};
}
