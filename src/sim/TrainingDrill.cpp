#include "TrainingDrill.h"

#include <box2d/box2d.h>

#include <cmath>

#include "BallContacts.h"
#include "CharacterMotor.h"
#include "MatchSim.h"
#include "PitchBuilder.h"
#include "PitchGeometry.h"

namespace sim {

using namespace pitch;

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr int kLastWalkingStep = 3, kHeadingStep = 7;
constexpr float kRising = 0.5f;  // units a second upwards

Side SideFacing(bool facingRight) { return facingRight ? Side::Left : Side::Right; }

}  // namespace

StepOutcome JudgeStep(int level, bool headerSeen, const DrillEvent& event) {
  switch (event.type) {
    case DrillEventType::Touch: return level <= kLastWalkingStep ? StepOutcome::Completed : StepOutcome::None;
    case DrillEventType::Header: return level == kHeadingStep ? StepOutcome::Completed : StepOutcome::None;
    case DrillEventType::Goal:
      if (event.side == int8_t(Side::Right)) {
        if (level == 6) return StepOutcome::Completed;
        if (level == 4 || level == 5) return StepOutcome::Repeated;
        // A header that went into the net before the header itself was counted ends the course too.
        if (level == kHeadingStep && headerSeen) return StepOutcome::CourseOver;
      } else {
        if (level == 4 || level == 5) return StepOutcome::Completed;
        if (level == 6 || level == 8) return StepOutcome::Repeated;
      }
      return StepOutcome::None;
    default: return StepOutcome::None;
  }
}

struct TrainingDrill::Impl {
  DrillConfig config;
  DrillState s;
  b2World world{{0, kGravity}};
  b2Body* ball = nullptr;
  b2Fixture* ballFixture = nullptr;
  CharacterMotor motor;
  StandingColliders standOn;
  BallContacts contacts;
  bool zoneTouch = false, reachTouch = false;
  int gripFreeSteps = 0;  // the ball is grip-free for this many more steps

  explicit Impl(const DrillConfig& c) : config(c) {
    world.SetContactListener(&contacts);
    world.SetAllowSleeping(false);
    BuildPitchColliders(world, 0, -1, standOn);
    ballFixture = BuildBallBody(world);
    ball = ballFixture->GetBody();
    contacts.ball = ballFixture;
    ball->SetEnabled(true);
    s.ball.inPlay = true;
    const Side side = SideFacing(config.facingRight);
    motor.Build(world, 0, side, PlayerKind::Person, {config.characterX, kCharacterY}, config.scale);
    CharacterState& ch = s.character;
    ch.side = side;
    ch.facingRight = config.facingRight;
    ch.scale = config.scale;
    WriteState();
  }

  // ---- Set-up ----

  void PlaceCharacter(float x, bool facingRight) {
    motor.Place({x, kCharacterY});
    motor.body()->SetLinearVelocity({0, 0});
    motor.Face(SideFacing(facingRight));
    s.character.side = SideFacing(facingRight);
    s.character.facingRight = facingRight;
    WriteState();
  }

  void PlaceBall(Vec2 at, BallHold hold, bool stop) {
    ball->SetTransform({at.x, at.y}, ball->GetAngle());
    if (stop) ball->SetLinearVelocity({0, 0});
    Hold(hold);
    WriteState();
  }

  void Hold(BallHold hold) {
    s.hold = hold;
    // A ball fixed in place does not turn either.
    ball->SetFixedRotation(hold == BallHold::Fixed);
  }

  // ---- The step ----

  void Step(const PlayerCommand& cmd) {
    s.events.clear();
    CharacterState& c = s.character;
    c.kicking = false;
    c.run = cmd.run;
    if (cmd.jump) {
      Event(DrillEventType::Jump);
      c.airborne = true;
      if (c.grounded) motor.Jump(config.jumpSpeed);
    }
    if (cmd.kick) {
      c.kicking = true;  // the kick plays whether or not it reaches the ball
      if (c.canShoot) Shoot();
    }
    // The run speed is set every step; standing is a speed of zero.
    motor.SetHorizontalVelocity(float(c.run) * kStep * config.runSpeed);

    // A held ball moves only along what its hold leaves free; whatever pushes it along the
    // rest is undone after the step.
    b2Vec2 v = ball->GetLinearVelocity();
    if (s.hold != BallHold::Free) v.x = 0;
    if (s.hold == BallHold::Fixed) {
      v.y = 0;
      ball->SetAngularVelocity(0);
    }
    ball->SetLinearVelocity(v);
    const b2Vec2 heldAt = ball->GetPosition();

    const b2Vec2 bv = ball->GetLinearVelocity();
    world.SetContinuousPhysics(bv.x * bv.x + bv.y * bv.y > kContinuousSpeed * kContinuousSpeed);
    SenseBall();
    world.Step(kStep, kVelocityIterations, kPositionIterations);
    KeepHeld(heldAt);
    Dispatch();
    AfterPhysics();
    ++s.step;
    WriteState();
  }

  void KeepHeld(b2Vec2 heldAt) {
    if (s.hold == BallHold::Free) return;
    b2Vec2 p = ball->GetPosition(), v = ball->GetLinearVelocity();
    p.x = heldAt.x, v.x = 0;
    if (s.hold == BallHold::Fixed) p.y = heldAt.y, v.y = 0;
    ball->SetTransform(p, ball->GetAngle());
    ball->SetLinearVelocity(v);
  }

  // The kick: the ball stopped, then driven away from the character's side of it, rising by
  // the shot's angle.
  void Shoot() {
    const float towards = motor.feet().x > ball->GetPosition().x ? -1.0f : 1.0f;
    ball->SetLinearVelocity({0, 0});
    const float impulse = config.shotImpulse;
    ball->ApplyLinearImpulseToCenter({towards * impulse, impulse * std::tan(config.shotAngle * kDegToRad)}, true);
    Event(DrillEventType::Shot);
  }

  // The kick zone and the head's reach are tested against the ball at the start of the step,
  // as in a match; their starts and ends are handled with the step's contacts.
  void SenseBall() {
    const b2Vec2 at = ball->GetPosition();
    const bool zone = motor.KickZoneTouches(at, kBallRadius, config.kickReach);
    const bool reach = motor.HeadReachTouches(at, kBallRadius);
    if (zone != zoneTouch) contacts.Add({Part::KickZone, 0}, zone);
    if (reach != reachTouch) contacts.Add({Part::HeadReach, 0}, reach);
    zoneTouch = zone;
    reachTouch = reach;
  }

  void Dispatch() {
    contacts.Dispatch([this](PartTag tag, bool begin) {
      if (begin)
        Begin(tag);
      else
        End(tag);
    });
  }

  // In the air as the course sees it: a jump was pressed or the character is off the ground, or
  // it is already rising while its feet still touch the ground. (A character standing under a
  // ball that presses on its head can come out of a step with a speed of a few millionths of a
  // unit upwards; that is not rising.)
  bool InTheAir() const { return s.character.airborne || motor.velocity().y > kRising; }

  void Begin(PartTag tag) {
    CharacterState& c = s.character;
    switch (tag.part) {
      case Part::Crossbar:
        Event(DrillEventType::Bounce);
        SetGrip(false);
        gripFreeSteps = 1;
        break;
      case Part::Wall: Event(DrillEventType::Bounce); break;
      case Part::Body: ball->SetLinearVelocity({0, 12}); break;  // a body pops the ball up
      case Part::NetBack: ball->SetLinearVelocity(0.6666667f * ball->GetLinearVelocity()); break;
      case Part::NetRoof: {
        const b2Vec2 v = ball->GetLinearVelocity();
        ball->SetLinearVelocity({v.x / 3, v.y / 1.5f});
        break;
      }
      case Part::Behind:
        ball->SetLinearVelocity({0, 0});
        Event(DrillEventType::Bounce);
        break;
      case Part::NetArea: Event(DrillEventType::Goal, tag.side); break;
      case Part::KickZone:
        c.canShoot = true;
        Hold(BallHold::Free);
        Event(DrillEventType::Touch);
        break;
      case Part::HeadReach:
        if (InTheAir()) c.headShoot = true;
        break;
      case Part::Head:
        // Only a head in the air heads the ball; standing under it, the ball just rests on it.
        if (!InTheAir()) break;
        c.headShoot = true;
        Hold(BallHold::Free);
        Event(DrillEventType::Header);
        break;
      default: break;
    }
  }

  void End(PartTag tag) {
    switch (tag.part) {
      case Part::Crossbar:
        Event(DrillEventType::Bounce);
        SetGrip(true);
        break;
      case Part::KickZone: s.character.canShoot = false; break;
      default: break;
    }
  }

  void SetGrip(bool normal) { SetBallGrip(*ballFixture, normal); }

  void AfterPhysics() {
    CharacterState& c = s.character;
    c.grounded = motor.ProbeGround(standOn);
    motor.UpdateGravity(c.grounded);
    c.airborne = !c.grounded;
    if (c.grounded) c.headShoot = false;
    if (gripFreeSteps > 0 && --gripFreeSteps == 0) SetGrip(true);
    ShapeBallFlight(*ball);
  }

  void Event(DrillEventType type, int side = -1) { s.events.push_back({type, int8_t(side)}); }

  void WriteState() {
    const b2Vec2 bp = ball->GetPosition(), bv = ball->GetLinearVelocity();
    s.ball.position = {bp.x, bp.y};
    s.ball.velocity = {bv.x, bv.y};
    s.ball.rotation = ball->GetAngle() * 57.29578f;
    s.ball.angularVelocity = ball->GetAngularVelocity() * 57.29578f;
    CharacterState& c = s.character;
    const b2Vec2 p = motor.feet(), v = motor.velocity();
    c.position = {p.x, p.y};
    c.velocity = {v.x, v.y};
    c.walking = c.grounded && v.x != 0;
  }
};

TrainingDrill::TrainingDrill(const DrillConfig& config) : impl_(std::make_unique<Impl>(config)) {}
TrainingDrill::~TrainingDrill() = default;
TrainingDrill::TrainingDrill(TrainingDrill&&) noexcept = default;
TrainingDrill& TrainingDrill::operator=(TrainingDrill&&) noexcept = default;

void TrainingDrill::Step(const PlayerCommand& command) { impl_->Step(command); }
void TrainingDrill::PlaceCharacter(float x, bool facingRight) { impl_->PlaceCharacter(x, facingRight); }
void TrainingDrill::PlaceBall(Vec2 at, BallHold hold, bool stop) { impl_->PlaceBall(at, hold, stop); }
void TrainingDrill::ThrowBall(Vec2 at, Vec2 velocity) {
  impl_->PlaceBall(at, BallHold::Free, true);
  impl_->ball->SetLinearVelocity({velocity.x, velocity.y});
  impl_->WriteState();
}
void TrainingDrill::SetShotAngle(float degrees) { impl_->config.shotAngle = degrees; }
void TrainingDrill::PushBall(Vec2 force) { impl_->ball->ApplyForceToCenter({force.x, force.y}, true); }
const DrillState& TrainingDrill::state() const { return impl_->s; }
const DrillConfig& TrainingDrill::config() const { return impl_->config; }

}  // namespace sim
