#include "MatchSim.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "BallContacts.h"
#include "CharacterMotor.h"
#include "OpponentBrain.h"
#include "PitchBuilder.h"
#include "PitchGeometry.h"
#include "SimRandom.h"

namespace sim {

using namespace pitch;

namespace {

constexpr float kFullCharge = 15;             // seconds of charge for a person's fire shot
constexpr float kAirShotFactor = 0.548370361328125f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kX2Seconds = 5;
constexpr float kPersonIceSeconds = 4.65f;    // a person's ice holds its opponent this long
constexpr float kComputerIceSeconds = 4.75f;  // the computer's ice holds a person this long

int Steps(float seconds) { return int(std::ceil(seconds / kStep - 1e-3f)); }

// A ball left lying in a kick zone by a shot is back in reach after this long.
const int kBackInReachSteps = Steps(0.5f);

// The steps the item buttons' opening fill takes: 0.02 added every 0.08 s until it reaches 1.
int ItemFillSteps() {
  float fill = 0;
  int n = 0;
  while (fill < 1) {
    fill += 0.02f;
    ++n;
  }
  return Steps(0.08f * float(n));
}

enum class TimerKind : uint8_t {
  OpeningWhistle, BallIn, StartPlay, ComputerMayRun, ItemsReady, ClockTick,
  CelebrationOver, KickOff, PaceBack, X2Over, Thaw, FireLookOver, GripBack,
  GoldenGoalWhistle, GoldenGoalIn,
};

struct Timer {
  uint32_t due;
  TimerKind kind;
  int8_t player = -1;
  int8_t side = -1;
  uint32_t generation = 0;
};

}  // namespace

struct MatchSim::Impl {
  MatchConfig config;
  MatchState s;
  SimRandom rng;
  b2Body* ball = nullptr;
  b2Fixture* ballFixture = nullptr;
  std::array<CharacterMotor, 4> motors;
  std::vector<Timer> timers;
  BallContacts contacts;  // collected during the step; handled after it
  StandingColliders standOn;  // the static colliders a character's ground probe meets
  std::array<uint32_t, 4> freezeGeneration{};
  // The ball overlaps a kick zone, and for how many steps it has done so without being in reach:
  // a shot that leaves the ball lying in the zone gives it back to reach after a moment.
  std::array<bool, 4> ballInZone{};
  std::array<int, 4> outOfReachSteps{};
  // The ball overlapped each character's kick zone and head reach when last tested.
  std::array<bool, 4> zoneTouch{}, reachTouch{};
  uint32_t fireLookGeneration = 0;
  float storedTime = 90;  // the remaining time as last shown; the kick-off force grows with it
  float clockTime = 90;   // the clock's own count
  bool clockRunning = false;
  bool ballShownOnce = false;
  bool goldenGoalShown = false;
  // The world last: it holds its step's 100-KB scratch buffer inline, so everything above shares a
  // few cache lines and a page instead of being split by it.
  b2World world{{0, kGravity}};

  explicit Impl(const MatchConfig& c) : config(c), rng(c.seed) {
    world.SetContactListener(&contacts);
    world.SetAllowSleeping(false);
    BuildPitch();
    BuildBall();
    BuildCharacters();
    storedTime = clockTime = float(config.matchSeconds);
    s.secondsLeft = config.matchSeconds;
    s.livesLeft = config.lives;
    s.saveMeOffersLeft = config.firstGoalDecides ? config.saveMeOffers : 0;
    // The opening: characters at once, the whistle at 3 s, the ball and the clock at 4 s.
    Schedule(Steps(3), TimerKind::OpeningWhistle);
    Schedule(Steps(4), TimerKind::StartPlay);
    Schedule(Steps(4), TimerKind::BallIn);
    WriteState();
  }

  Impl(const Impl&) = delete;

  // ---- Building ----

  // The pitch and the ball are every simulation's on this pitch (PitchBuilder).
  void BuildPitch() { BuildPitchColliders(world, config.goalVariant, config.obstacle, standOn); }

  void BuildBall() {
    ballFixture = BuildBallBody(world);
    ball = ballFixture->GetBody();
    contacts.ball = ballFixture;
  }

  void BuildCharacters() {
    s.playerCount = int(config.players.size());
    int onSide[2] = {0, 0};
    for (int i = 0; i < s.playerCount; ++i) {
      const PlayerConfig& pc = config.players[size_t(i)];
      CharacterState& c = s.players[size_t(i)];
      c.side = pc.side;
      c.kind = pc.kind;
      c.head = pc.head;
      c.facingRight = pc.side == Side::Left;
      c.scale = kCharacterScale;
      const int nth = onSide[int(pc.side)]++;
      motors[size_t(i)].Build(world, i, pc.side, pc.kind, {KickOffX(pc.side, nth), kCharacterY}, kCharacterScale);
      if (pc.kind == PlayerKind::Computer) SetUpComputer(i);
    }
  }

  float KickOffX(Side side, int nth) const { return -Forward(side) * (nth == 0 ? kCharacterX : kCharacterX - 3); }

  void SetUpComputer(int i) {
    const PlayerConfig& pc = config.players[size_t(i)];
    ComputerState& c = s.players[size_t(i)].computer;
    c.x2Time = rng.Int(5, 19);
    c.iceTime = rng.Int(20, 34);
    c.randomItem = config.computerItems ? rng.Int(0, 3) : 0;
    const OpponentBrain::HeadRow row = OpponentBrain::HeadTable(pc.head).value_or(OpponentBrain::kDefaultRow);
    c.velocity = row.velocity;
    c.jumpForce = row.jumpForce;
    c.attackHeight = row.attackHeight;
    c.adjustedVelocity = pc.speedFactor * row.velocity;
    c.adjustedJump = pc.jumpFactor * row.jumpForce;
    c.pace = c.velocity;  // the table's speed until the first goal
    c.shoot = 11;
    c.angle = 30;
    const OpponentBrain::HeadingZone zone = OpponentBrain::InitialHeadingZone(pc.head, config.training);
    c.headingZoneX = zone.x;
    c.rangeOfDefense = zone.rangeOfDefense;
    c.timeFireBall = 0;
    c.timeJump = 4;
    c.jumpPause = 0;
  }

  // ---- Timers ----

  void Schedule(int afterSteps, TimerKind kind, int player = -1, int side = -1, uint32_t generation = 0) {
    timers.push_back({s.step + uint32_t(std::max(afterSteps, 0)), kind, int8_t(player), int8_t(side), generation});
  }

  void RunTimers() {
    // Timers due now run in the order they were set; a timer may set new ones.
    for (size_t i = 0; i < timers.size();) {
      if (timers[i].due > s.step) {
        ++i;
        continue;
      }
      const Timer t = timers[i];
      timers.erase(timers.begin() + long(i));
      Fire(t);
      i = 0;  // the list may have changed
    }
  }

  void Event(EventType type, int player = -1, int side = -1, int value = 0) {
    s.events.push_back({type, int8_t(player), int8_t(side), int8_t(value)});
  }

  void Fire(const Timer& t) {
    switch (t.kind) {
      case TimerKind::OpeningWhistle: Event(EventType::Whistle); break;
      case TimerKind::StartPlay: {
        s.started = true;
        const float wait = rng.Float(1, 2);
        Schedule(Steps(wait), TimerKind::ComputerMayRun);
        break;
      }
      case TimerKind::ComputerMayRun:
        s.computerMayRun = true;
        Schedule(ItemFillSteps(), TimerKind::ItemsReady);
        break;
      case TimerKind::ItemsReady:
        for (int i = 0; i < s.playerCount; ++i) s.players[size_t(i)].itemsReady = true;
        break;
      case TimerKind::BallIn:
        ShowBall(true);
        if (!ballShownOnce) {
          ballShownOnce = true;
          ball->ApplyForceToCenter({0, kBallStartForce}, true);
        }
        Event(EventType::KickOff);
        StartClock();
        break;
      case TimerKind::ClockTick: ClockTick(); break;
      case TimerKind::CelebrationOver: SetCelebrate(-1, false); break;
      case TimerKind::KickOff: KickOffAfterGoal(t.side); break;
      case TimerKind::PaceBack:
        for (int i = 0; i < s.playerCount; ++i) {
          ComputerState& c = s.players[size_t(i)].computer;
          if (s.players[size_t(i)].kind == PlayerKind::Computer) c.pace = c.adjustedVelocity;
        }
        break;
      case TimerKind::X2Over: {
        CharacterState& c = s.players[size_t(t.player)];
        c.big = false;
        SetScale(t.player, kCharacterScale);
        Event(EventType::ItemEnd, t.player, -1, 0);
        break;
      }
      case TimerKind::Thaw:
        if (t.generation == freezeGeneration[size_t(t.player)]) Thaw(t.player);
        break;
      case TimerKind::FireLookOver:
        if (t.generation == fireLookGeneration) s.ball.onFire = false;
        break;
      case TimerKind::GripBack: SetBallGrip(true); break;
      case TimerKind::GoldenGoalWhistle: Event(EventType::Whistle); break;
      case TimerKind::GoldenGoalIn:
        ShowBall(true);
        for (int i = 0; i < s.playerCount; ++i) motors[size_t(i)].SetEnabled(true);
        PutBallOnCentre();
        PlaceCharacters();
        Event(EventType::KickOff);
        break;
    }
  }

  // ---- The clock ----

  void StartClock() {
    clockRunning = true;
    clockTime = storedTime;
    Schedule(kStepsPerSecond, TimerKind::ClockTick);
  }

  void ClockTick() {
    if (!clockRunning) return;
    const bool survival = config.firstGoalDecides;
    float& t = clockTime;
    if (t > 0) {
      if (survival) {
        ++s.clock;  // survival counts the seconds played; the time left never runs down
      } else {
        t -= 1;
        s.clock = int(t);
      }
      Retune();
    }
    if (t != 0 && survival) {
      if (s.score[size_t(personSide())] > 0) {
        EndMatch();
        return;
      }
      if (s.livesLeft <= 0) {
        if (s.saveMeOffersLeft > 0) {
          // The clock waits with everything else until the offer is answered.
          s.saveMePending = true;
          Event(EventType::SaveMe);
        } else {
          EndMatch();
        }
        return;
      }
      Schedule(kStepsPerSecond, TimerKind::ClockTick);
      return;
    }
    if (t != 0) {
      s.secondsLeft = int(t);
      storedTime = t;
      Schedule(kStepsPerSecond, TimerKind::ClockTick);
      return;
    }
    s.secondsLeft = 0;
    const bool level = s.score[0] == s.score[1];
    if (config.goldenGoal && level) {
      // A drawn match goes to a golden goal; the clock stays at 0 and checks every second.
      if (!goldenGoalShown) {
        Event(EventType::Whistle);
        OfferGoldenGoal();
      }
      storedTime = 0;
      Schedule(kStepsPerSecond, TimerKind::ClockTick);
      return;
    }
    if (config.goldenGoal && goldenGoalShown) SetBallVelocity({0, 0});  // the golden goal is in
    EndMatch();
  }

  void EndMatch() {
    clockRunning = false;
    // The winner celebrates; a draw has both sides celebrating.
    const int left = s.score[0], right = s.score[1];
    for (int i = 0; i < s.playerCount; ++i) {
      CharacterState& c = s.players[size_t(i)];
      const int own = s.score[size_t(c.side)], other = c.side == Side::Left ? right : left;
      if (own >= other) {
        c.celebrate = true;
        if (c.kind == PlayerKind::Computer) c.headShoot = false;
      }
    }
    s.ended = true;
    Event(EventType::End);
  }

  void Retune() {
    const bool survival = config.firstGoalDecides;
    if (!OpponentBrain::RetuneDue(survival, int(clockTime), config.matchSeconds)) return;
    for (int i = 0; i < s.playerCount; ++i) {
      CharacterState& ch = s.players[size_t(i)];
      if (ch.kind != PlayerKind::Computer) continue;
      auto band = OpponentBrain::RetuneBandFor(survival, survival ? s.clock : int(clockTime), ch.head, config.levelUser);
      if (!band) continue;
      ComputerState& c = ch.computer;
      c.angle = float(rng.Int(band->angleFrom, band->angleTo - 1));
      c.rangeOfDefense = rng.Float(band->rangeFrom, band->rangeTo);
      c.headingZoneX = -rng.Float(band->hFrom, band->hTo);
    }
  }

  void OfferGoldenGoal() {
    ShowBall(false);
    for (int i = 0; i < s.playerCount; ++i) motors[size_t(i)].SetEnabled(false);
    s.goldenGoalPending = true;
    Event(EventType::GoldenGoal);
  }

  void StartGoldenGoal() {
    if (!s.goldenGoalPending) return;
    s.goldenGoalPending = false;
    goldenGoalShown = true;
    s.goldenGoalOn = true;
    Schedule(Steps(3), TimerKind::GoldenGoalWhistle);
    Schedule(Steps(4), TimerKind::GoldenGoalIn);
  }

  void AnswerSaveMe(bool accept) {
    if (!s.saveMePending) return;
    s.saveMePending = false;
    --s.saveMeOffersLeft;
    if (!accept) {
      EndMatch();
      return;
    }
    ++s.livesLeft;
    Schedule(kStepsPerSecond, TimerKind::ClockTick);
  }

  void Restart() {
    if (s.ended || s.goldenGoalPending || s.saveMePending) return;
    s.score = {0, 0};
    s.goalPause = false;
    SetCelebrate(-1, false);
    PlaceCharacters();
    PutBallOnCentre();
    if (clockRunning) {
      // One clock: the running one starts again from the time shown.
      timers.erase(std::remove_if(timers.begin(), timers.end(),
                                  [](const Timer& t) { return t.kind == TimerKind::ClockTick; }),
                   timers.end());
      StartClock();
    }
    WriteState();
  }

  // ---- Goals ----

  void Goal(Side scorer) {
    if (s.ended) return;
    s.goalPause = true;
    ++s.score[size_t(scorer)];
    SetCelebrate(int(scorer), true);
    if (config.firstGoalDecides && scorer != personSide() && s.livesLeft > 0) --s.livesLeft;
    Event(EventType::Goal, -1, int(scorer));
    // The computer stands still through the goal pause and the first half second after the whistle.
    for (int i = 0; i < s.playerCount; ++i) s.players[size_t(i)].computer.pace = 0;
    Schedule(Steps(1.5f), TimerKind::CelebrationOver);
    Schedule(Steps(3), TimerKind::KickOff, -1, int(scorer));
    Schedule(Steps(3.5f), TimerKind::PaceBack);
  }

  void KickOffAfterGoal(int scorer) {
    if (s.ended) {
      // The match ended in the pause: no kick-off, and the computer keeps standing.
      timers.erase(std::remove_if(timers.begin(), timers.end(),
                                  [](const Timer& t) { return t.kind == TimerKind::PaceBack; }),
                   timers.end());
      return;
    }
    PlaceCharacters();
    PutBallOnCentre();
    // The ball rolls towards the half of the side that conceded, harder the more time is left.
    const float towards = Forward(Side(scorer));
    ball->ApplyForceToCenter({towards * (50 + 1.5f * storedTime), 50}, true);
    s.goalPause = false;
    Event(EventType::Whistle);
    Event(EventType::KickOff);
  }

  void SetCelebrate(int side, bool on) {
    for (int i = 0; i < s.playerCount; ++i)
      if (side < 0 || int(s.players[size_t(i)].side) == side) s.players[size_t(i)].celebrate = on;
    Event(EventType::Celebrate, -1, side, on);
  }

  // A frozen character keeps its position.
  void PlaceCharacters() {
    int onSide[2] = {0, 0};
    for (int i = 0; i < s.playerCount; ++i) {
      const CharacterState& c = s.players[size_t(i)];
      const int nth = onSide[int(c.side)]++;
      if (!c.frozen) motors[size_t(i)].Place({KickOffX(c.side, nth), kCharacterDropY});
    }
  }

  void PutBallOnCentre() {
    ball->SetTransform({kKickOffX, kKickOffY}, 0);
    ball->SetLinearVelocity({0, 0});
    ball->SetAngularVelocity(0);
  }

  void ShowBall(bool on) {
    ball->SetEnabled(on);
    s.ball.inPlay = on;
  }

  void SetBallVelocity(b2Vec2 v) { ball->SetLinearVelocity(v); }

  void SetBallGrip(bool normal) { sim::SetBallGrip(*ballFixture, normal); }

  void GripFreeForAStep() {
    SetBallGrip(false);
    Schedule(1, TimerKind::GripBack);
  }

  // ---- Items ----

  void SetScale(int player, float scale) {
    s.players[size_t(player)].scale = scale;
    motors[size_t(player)].SetScale(scale);
  }

  void Grow(int player) {
    CharacterState& c = s.players[size_t(player)];
    c.big = true;
    SetScale(player, kBigScale);
    Schedule(Steps(kX2Seconds), TimerKind::X2Over, player);
    Event(EventType::ItemStart, player, -1, 0);
  }

  void Freeze(int target, float seconds) {
    CharacterState& c = s.players[size_t(target)];
    c.frozen = true;
    c.celebrate = false;
    const uint32_t gen = ++freezeGeneration[size_t(target)];
    Schedule(Steps(seconds), TimerKind::Thaw, target, -1, gen);
    Event(EventType::Frozen, target);
  }

  void Thaw(int target) {
    s.players[size_t(target)].frozen = false;
    ++freezeGeneration[size_t(target)];
    Event(EventType::Thawed, target);
  }

  void FireLook() {
    s.ball.onFire = true;
    Schedule(Steps(1), TimerKind::FireLookOver, -1, -1, ++fireLookGeneration);
  }

  // ---- Commands ----

  bool CanAct(const CharacterState& c) const { return !s.goalPause && !s.ended && s.started && !c.frozen; }

  bool AnyOpponentAtTheBall(Side side) const {
    for (int i = 0; i < s.playerCount; ++i)
      if (s.players[size_t(i)].side != side && s.players[size_t(i)].canShoot) return true;
    return false;
  }

  void ApplyPerson(int i, const PlayerCommand& cmd) {
    CharacterState& c = s.players[size_t(i)];
    CharacterMotor& m = motors[size_t(i)];
    const PlayerConfig& pc = config.players[size_t(i)];
    if (cmd.surrender && !s.ended) {
      Surrender(c.side);
      return;
    }
    // Stopping always works; starting or turning only while the character may act.
    if (cmd.run != c.run) c.run = CanAct(c) ? cmd.run : 0;

    if (cmd.jump) {
      Event(EventType::Jump, i);  // the sound plays on every press, even when no jump follows
      if (!c.frozen) {
        c.airborne = true;
        if (!s.goalPause && !s.ended && s.started && c.grounded) m.Jump(pc.values.jump);
      }
    }
    if (cmd.kick && CanAct(c)) {
      c.kicking = true;
      if (c.canShoot) {
        const float k = c.airborne ? kAirShotFactor : std::atan(pc.values.angle * kDegToRad);
        SetBallVelocity({Forward(c.side) * pc.values.shoot, pc.values.shoot * k});
        Event(EventType::Shot, i);
      }
    }
    if (cmd.fire && c.fireCharge >= kFullCharge && CanAct(c)) {
      c.kicking = true;
      if (c.canShoot) {
        c.fireCharge = 0;
        FireLook();
        SetBallVelocity({25 * Forward(c.side), 4});
        Event(EventType::FireShot, i);
        // The computer answers a fire shot in the middle of the match by growing.
        for (int j = 0; j < s.playerCount; ++j) {
          CharacterState& o = s.players[size_t(j)];
          if (o.kind != PlayerKind::Computer || o.side == c.side || config.firstGoalDecides) continue;
          if (s.clock >= 41 && s.clock <= 80 && !o.x2Used && ball->GetPosition().y >= -0.5f && !o.frozen) {
            o.x2Used = true;
            if (o.computer.randomItem == 1 || o.computer.randomItem == 3) Grow(j);
          }
        }
      }
    }
    if (cmd.x2 && c.itemsReady && !c.x2Used && pc.x2Allowed) {
      c.x2Used = true;
      const bool wasFrozen = c.frozen;
      Grow(i);
      if (wasFrozen) Thaw(i);  // growing breaks the ice at once
    }
    if (cmd.ice && c.itemsReady && !c.iceUsed && pc.iceAllowed) {
      c.iceUsed = true;
      Event(EventType::ItemStart, i, -1, 1);
      for (int j = 0; j < s.playerCount; ++j) {
        CharacterState& o = s.players[size_t(j)];
        if (o.side == c.side) continue;
        if (o.big) {  // a double-size opponent shrinks first
          o.big = false;
          SetScale(j, kCharacterScale);
        }
        Freeze(j, kPersonIceSeconds);
      }
    }
  }

  void ApplyComputer(int i, const PlayerCommand& cmd) {
    CharacterState& c = s.players[size_t(i)];
    ComputerState& k = c.computer;
    CharacterMotor& m = motors[size_t(i)];
    if (s.goalPause || s.ended || !s.started || c.frozen || !s.ball.inPlay) return;
    const float d = Forward(c.side);

    if (cmd.jump && c.grounded) {
      Event(EventType::Jump, i);
      c.airborne = true;
      m.Jump(k.adjustedJump + float(c.head) / 45);
      k.timeJump = 0;
      k.jumpPause = rng.Float(0, (46 - float(c.head)) / 80);
    }
    // The uses are spent even when the computer does not own the item.
    if (cmd.x2 && !c.x2Used) {
      c.x2Used = true;
      if (k.randomItem == 1 || k.randomItem == 3) Grow(i);
    }
    if (cmd.ice && !c.iceUsed) {
      c.iceUsed = true;
      if (k.randomItem == 2 || k.randomItem == 3) {
        Event(EventType::ItemStart, i, -1, 1);
        for (int j = 0; j < s.playerCount; ++j)
          if (s.players[size_t(j)].side != c.side) Freeze(j, kComputerIceSeconds);
      }
    }
    if (cmd.kick && c.canShoot) {
      const float by = ball->GetPosition().y;
      if (AnyOpponentAtTheBall(c.side)) {
        SetBallVelocity({0, 8});  // both touch the ball: it pops straight up
      } else if (by > OpponentBrain::kHighBallY) {
        if (k.timeFireBall >= OpponentBrain::kFireShotDue) {
          // A fire shot from the air.
          k.timeFireBall = 0;
          FireLook();
          SetBallVelocity({25 * d, 4});
          Event(EventType::FireShot, i);
        }
      } else {
        ComputerShot(i);
      }
    }
    if (!cmd.keepPace && s.computerMayRun) m.SetHorizontalVelocity(float(cmd.run) * k.pace * OpponentBrain::kFrameTime);
  }

  // A kick of a low ball: flat when the person is farther from the goal or above the ball, a lob
  // otherwise; a flat shot is a fire shot when one is due.
  void ComputerShot(int i) {
    CharacterState& c = s.players[size_t(i)];
    ComputerState& k = c.computer;
    c.kicking = true;
    const float d = Forward(c.side);
    const float T = d * kGoalTargetX;
    const float ax = motors[size_t(i)].feet().x;
    int human = -1;
    for (int j = 0; j < s.playerCount; ++j)
      if (s.players[size_t(j)].side != c.side &&
          (human < 0 || std::fabs(motors[size_t(j)].feet().x - ball->GetPosition().x) <
                            std::fabs(motors[size_t(human)].feet().x - ball->GetPosition().x)))
        human = j;
    const float px = human >= 0 ? motors[size_t(human)].feet().x : ax;
    const bool humanAboveBall =
        human >= 0 && !s.players[size_t(human)].grounded && motors[size_t(human)].feet().y >= ball->GetPosition().y;
    const bool flat = std::fabs(px - T) > std::fabs(ax - T) || humanAboveBall;
    Event(EventType::Shot, i);
    if (!flat) {
      // The lob's rise is the arc tangent of the angle taken in radians, not its tangent.
      SetBallVelocity({d * k.shoot, k.shoot * std::atan(k.angle * kDegToRad)});
      c.canShoot = false;
    } else if (k.timeFireBall < OpponentBrain::kFireShotDue) {
      SetBallVelocity({15 * d, 0});  // canShoot stays: the next step may kick again
    } else {
      k.timeFireBall = 0;
      FireLook();
      SetBallVelocity({30 * d, 0});
      c.canShoot = false;
    }
  }

  void Surrender(Side side) {
    clockRunning = false;
    s.score[size_t(side)] = 0;
    s.score[size_t(Other(side))] = 3;
    for (int i = 0; i < s.playerCount; ++i) {
      CharacterState& c = s.players[size_t(i)];
      if (c.side != side) {
        c.celebrate = true;
        c.headShoot = false;
      }
    }
    s.goalPause = false;
    s.ended = true;
    Event(EventType::End);
  }

  // ---- Contacts ----

  void Dispatch() {
    // Callbacks run after the step, so they may change bodies freely.
    contacts.Dispatch([this](PartTag tag, bool begin) {
      if (begin)
        Begin(tag);
      else
        End(tag);
    });
  }

  void Begin(PartTag tag) {
    switch (tag.part) {
      case Part::Crossbar:
        Event(EventType::Bounce);
        GripFreeForAStep();
        break;
      case Part::Wall: Event(EventType::Bounce); break;
      case Part::Body: SetBallVelocity({0, 12}); break;  // a body pops the ball up
      case Part::NetBack: SetBallVelocity(0.6666667f * ball->GetLinearVelocity()); break;
      case Part::NetRoof: {
        const b2Vec2 v = ball->GetLinearVelocity();
        SetBallVelocity({v.x / 3, v.y / 1.5f});
        break;
      }
      case Part::Behind:
        SetBallVelocity({0, 0});
        Event(EventType::Bounce);
        break;
      case Part::NetArea:
        // The goal on the right is the left side's to attack.
        if (!s.goalPause && !s.ended) Goal(Other(Side(tag.side)));
        break;
      case Part::KickZone:
        ballInZone[size_t(tag.player)] = true;
        if (!s.goalPause && !s.ended) s.players[size_t(tag.player)].canShoot = true;
        break;
      case Part::HeadReach: {
        CharacterState& c = s.players[size_t(tag.player)];
        if (c.airborne) c.headShoot = true;
        break;
      }
      case Part::Head: HeadContact(tag.player); break;
      default: break;
    }
  }

  void End(PartTag tag) {
    switch (tag.part) {
      case Part::Crossbar:
        Event(EventType::Bounce);
        SetBallGrip(true);
        break;
      case Part::Head: SetBallGrip(true); break;
      case Part::KickZone:
        ballInZone[size_t(tag.player)] = false;
        s.players[size_t(tag.player)].canShoot = false;
        break;
      default: break;
    }
  }

  void HeadContact(int player) {
    if (s.goalPause) return;
    CharacterState& c = s.players[size_t(player)];
    Schedule(1, TimerKind::GripBack);
    const b2Vec2 v = ball->GetLinearVelocity();
    if (c.kind == PlayerKind::Computer) {
      // Where the computer's header goes is its jump's doing, not the head's.
      if (c.airborne) {
        c.headShoot = true;
        if (v.x != 0 || v.y != 0) Event(EventType::Header, player);
      }
      if (!c.canShoot && !c.airborne) SetBallGrip(false);
      return;
    }
    if (!c.airborne) {
      SetBallGrip(false);
      return;
    }
    // A header: the ball in front of the head flies at the goal; one behind the head keeps going.
    c.headShoot = true;
    const float ballX = ball->GetPosition().x, headX = motors[size_t(player)].feet().x;
    if (c.side == Side::Left && ballX >= headX) SetBallVelocity({10, 5});
    if (c.side == Side::Right && ballX <= headX) SetBallVelocity({-10, 5});
    const b2Vec2 after = ball->GetLinearVelocity();
    if (after.x != 0 || after.y != 0) Event(EventType::Header, player);
  }

  // ---- The step ----

  Side personSide() const {
    for (const PlayerConfig& p : config.players)
      if (p.kind == PlayerKind::Person) return p.side;
    return Side::Left;
  }

  void Step(std::span<const PlayerCommand> commands) {
    s.events.clear();
    if (s.goldenGoalPending || s.saveMePending) return;
    RunTimers();
    for (int i = 0; i < s.playerCount; ++i) s.players[size_t(i)].kicking = false;
    for (int i = 0; i < s.playerCount && !s.goldenGoalPending; ++i) {
      if (!motors[size_t(i)].enabled()) continue;
      const PlayerCommand cmd = size_t(i) < commands.size() ? commands[size_t(i)] : PlayerCommand{};
      if (s.players[size_t(i)].kind == PlayerKind::Person)
        ApplyPerson(i, cmd);
      else
        ApplyComputer(i, cmd);
    }
    // A person runs at its axis times the step times its speed factor, every step.
    for (int i = 0; i < s.playerCount; ++i) {
      const CharacterState& c = s.players[size_t(i)];
      if (c.kind != PlayerKind::Person) continue;
      if (c.run != 0)
        motors[size_t(i)].SetHorizontalVelocity(float(c.run) * kStep * 0.8f * config.players[size_t(i)].values.speed);
      else
        motors[size_t(i)].Brake();
    }
    // Continuous collision costs a time-of-impact search for every moving body against the pitch
    // each step; only a fast ball can pass through a thin collider within one step (a character
    // moves far less than its own size), so it is on only while the ball is fast.
    const b2Vec2 bv = ball->GetLinearVelocity();
    world.SetContinuousPhysics(ball->IsEnabled() && bv.x * bv.x + bv.y * bv.y > kContinuousSpeed * kContinuousSpeed);
    SenseBall();
    world.Step(kStep, kVelocityIterations, kPositionIterations);
    Dispatch();
    AfterPhysics();
    ++s.step;
    WriteState();
  }

  // The kick zones and head reaches are tested where the physics tests its triggers, at the start
  // of its step, and their starts and ends are handled with the step's contacts.
  void SenseBall() {
    const bool ballIn = ball->IsEnabled();
    const b2Vec2 at = ball->GetPosition();
    for (int i = 0; i < s.playerCount; ++i) {
      const CharacterMotor& m = motors[size_t(i)];
      const bool on = ballIn && m.enabled();
      const bool zone = on && m.KickZoneTouches(at, kBallRadius);
      const bool reach = on && m.HeadReachTouches(at, kBallRadius);
      const int8_t me = int8_t(i);
      if (zone != zoneTouch[size_t(i)]) contacts.Add({Part::KickZone, me}, zone);
      if (reach != reachTouch[size_t(i)]) contacts.Add({Part::HeadReach, me}, reach);
      zoneTouch[size_t(i)] = zone;
      reachTouch[size_t(i)] = reach;
    }
  }

  void AfterPhysics() {
    for (int i = 0; i < s.playerCount; ++i) {
      CharacterState& c = s.players[size_t(i)];
      CharacterMotor& m = motors[size_t(i)];
      if (!m.enabled()) continue;
      c.grounded = m.ProbeGround(standOn);
      m.UpdateGravity(c.grounded);
      outOfReachSteps[size_t(i)] = ballInZone[size_t(i)] && !c.canShoot ? outOfReachSteps[size_t(i)] + 1 : 0;
      if (outOfReachSteps[size_t(i)] >= kBackInReachSteps && !s.goalPause && !s.ended) c.canShoot = true;
      if (c.kind == PlayerKind::Person) {
        if (!s.goalPause && !s.ended) {
          c.airborne = !c.grounded;
          if (c.grounded) c.headShoot = false;
        }
        if (s.started && c.fireCharge < kFullCharge) {
          c.fireCharge += kStep;
          if (c.fireCharge >= kFullCharge) Event(EventType::FireReady, i);
        }
      } else {
        ComputerState& k = c.computer;
        if (k.timeFireBall <= 16) k.timeFireBall += kStep;
        if (k.timeJump <= 4) k.timeJump += kStep;
        if (!s.goalPause && !s.ended && s.started && !c.frozen) {
          c.airborne = !c.grounded;
          if (c.grounded) c.headShoot = false;
        }
        k.canHead = s.ball.inPlay && BallInHeadingZone(i);
      }
    }
    ShapeBallFlight(*ball);
  }

  bool BallInHeadingZone(int i) const {
    const CharacterState& c = s.players[size_t(i)];
    const b2Vec2 feet = motors[size_t(i)].feet();
    const float sc = c.scale, fwd = Forward(c.side);
    // The zone's x is in the computer's own frame, which looks forward: negative is in front.
    const float cx = feet.x - fwd * c.computer.headingZoneX * sc, cy = feet.y + kHeadZoneY * sc;
    const float hw = kHeadZoneW * sc / 2, hh = kHeadZoneH * sc / 2;
    const b2Vec2 b = ball->GetPosition();
    const float nx = std::clamp(b.x, cx - hw, cx + hw), ny = std::clamp(b.y, cy - hh, cy + hh);
    const float dx = b.x - nx, dy = b.y - ny;
    return dx * dx + dy * dy < kBallRadius * kBallRadius;
  }

  void WriteState() {
    const b2Vec2 bp = ball->GetPosition(), bv = ball->GetLinearVelocity();
    s.ball.position = {bp.x, bp.y};
    s.ball.velocity = {bv.x, bv.y};
    s.ball.rotation = ball->GetAngle() * 57.29578f;
    s.ball.angularVelocity = ball->GetAngularVelocity() * 57.29578f;
    for (int i = 0; i < s.playerCount; ++i) {
      CharacterState& c = s.players[size_t(i)];
      const b2Vec2 p = motors[size_t(i)].feet(), v = motors[size_t(i)].velocity();
      c.position = {p.x, p.y};
      c.velocity = {v.x, v.y};
      c.walking = c.grounded && v.x != 0;
    }
  }

  // ---- Footprint ----

  size_t Footprint(std::span<const void*> out) const {
    size_t n = 0;
    auto add = [&](const void* p, size_t bytes) {
      const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63);
      const uintptr_t last = reinterpret_cast<uintptr_t>(p) + (bytes ? bytes - 1 : 0);
      for (uintptr_t a = first; a <= last && n < out.size(); a += 64) out[n++] = reinterpret_cast<const void*>(a);
    };
    const char* const self = reinterpret_cast<const char*>(this);
    const char* const w = reinterpret_cast<const char*>(&world);
    add(self, size_t(w - self));  // the match's own fields, all before the world
    add(w, 64);                   // the world's block allocator (its free lists)
    // The step's scratch memory (islands, solver constraints) from the start of the world's stack
    // allocator, which follows the block allocator.
    add(w + sizeof(b2BlockAllocator), 1024);
    const b2ContactManager& cm = world.GetContactManager();
    add(&cm, sizeof cm + 192);  // the contact manager and the world's own fields after it
    const b2BroadPhase& bp = cm.m_broadPhase;
    add(&bp.GetFatAABB(0), size_t(2 * bp.GetProxyCount()) * sizeof(b2TreeNode));
    if (timers.data()) add(timers.data(), timers.size() * sizeof(Timer));
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      add(b, sizeof(b2Body));
      if (b->GetType() == b2_staticBody) continue;  // their fixtures come with the contacts
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        add(f, sizeof(b2Fixture));
        add(&f->GetAABB(0), sizeof(b2FixtureProxy));
        add(f->GetShape(), 64);
      }
    }
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      add(c, sizeof(b2Contact));
      for (const b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
        if (f->GetBody()->GetType() == b2_staticBody) {
          add(f, sizeof(b2Fixture));
          add(f->GetShape(), 64);
        }
    }
    return n;
  }

  // ---- Hash ----

  uint64_t Hash() const {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, size_t n) {
      const auto* p = static_cast<const unsigned char*>(data);
      for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
      }
    };
    auto f = [&](float v) { mix(&v, sizeof v); };
    auto i32 = [&](int32_t v) { mix(&v, sizeof v); };
    auto body = [&](const b2Body* b) {
      f(b->GetPosition().x), f(b->GetPosition().y), f(b->GetAngle());
      f(b->GetLinearVelocity().x), f(b->GetLinearVelocity().y), f(b->GetAngularVelocity());
      f(b->GetGravityScale()), f(b->GetLinearDamping());
      i32(b->IsEnabled());
    };
    i32(int32_t(s.step));
    body(ball);
    f(ballFixture->GetFriction());
    i32(s.ball.onFire);
    for (int i = 0; i < s.playerCount; ++i) {
      const CharacterState& c = s.players[size_t(i)];
      body(motors[size_t(i)].body());
      i32(c.grounded), i32(c.airborne), i32(c.frozen), i32(c.big), i32(c.run), i32(c.canShoot), i32(c.headShoot);
      i32(c.celebrate), i32(c.x2Used), i32(c.iceUsed), i32(c.itemsReady);
      f(c.fireCharge), f(c.scale);
      const ComputerState& k = c.computer;
      f(k.pace), f(k.angle), f(k.rangeOfDefense), f(k.headingZoneX), f(k.timeFireBall), f(k.timeJump), f(k.jumpPause);
      i32(k.randomItem), i32(k.canHead);
      i32(ballInZone[size_t(i)]), i32(outOfReachSteps[size_t(i)]);
      i32(zoneTouch[size_t(i)]), i32(reachTouch[size_t(i)]);
    }
    i32(s.score[0]), i32(s.score[1]), i32(s.secondsLeft), i32(s.clock), i32(s.livesLeft);
    i32(s.saveMeOffersLeft), i32(s.saveMePending);
    i32(s.started), i32(s.computerMayRun), i32(s.goalPause), i32(s.goldenGoalPending), i32(s.ended);
    f(storedTime), f(clockTime), i32(clockRunning);
    const uint64_t r = rng.state();
    mix(&r, sizeof r);
    for (const Timer& t : timers) {
      i32(int32_t(t.due)), i32(int32_t(t.kind)), i32(t.player), i32(t.side), i32(int32_t(t.generation));
    }
    return h;
  }
};

// ---- MatchConfig ----

MatchConfig MatchConfig::PersonAgainstComputer(Side personSide, int personHead, HeadValues values, int computerHead,
                                               uint64_t seed) {
  MatchConfig c;
  PlayerConfig person{.side = personSide, .head = personHead, .kind = PlayerKind::Person, .values = values};
  PlayerConfig computer{.side = Other(personSide), .head = computerHead, .kind = PlayerKind::Computer, .values = {}};
  if (personSide == Side::Left)
    c.players = {person, computer};
  else
    c.players = {computer, person};
  c.seed = seed;
  return c;
}

const char* MatchConfig::Problem() const {
  if (players.size() != 2 && players.size() != 4) return "a match has 2 or 4 players";
  int left = 0;
  for (const PlayerConfig& p : players) {
    if (p.side != Side::Left && p.side != Side::Right) return "a player's side is neither left nor right";
    left += p.side == Side::Left;
    const float v[] = {p.values.speed, p.values.shoot, p.values.jump, p.values.angle, p.speedFactor, p.jumpFactor};
    for (float x : v)
      if (!std::isfinite(x) || std::fabs(x) > 1e4f) return "a player's values are out of range";
  }
  if (left * 2 != int(players.size())) return "both sides need the same number of players";
  if (goalVariant < 0 || goalVariant > 2) return "the goal variant is 0, 1 or 2";
  if (obstacle < -1 || obstacle >= pitch::kObstacleLayouts) return "the obstacle is -1 or 0 to 7";
  if (matchSeconds < 1 || matchSeconds > 3600) return "the match length is 1 to 3600 seconds";
  if (lives < 0 || lives > 100) return "the lives are 0 to 100";
  if (saveMeOffers < 0 || saveMeOffers > 100) return "the save-me offers are 0 to 100";
  return nullptr;
}

// ---- MatchSim ----

namespace {
const MatchConfig& Checked(const MatchConfig& config) {
  if (const char* problem = config.Problem()) throw std::invalid_argument(std::string("match config: ") + problem);
  return config;
}
}  // namespace

MatchSim::MatchSim(const MatchConfig& config) : impl_(std::make_unique<Impl>(Checked(config))) {}
MatchSim::~MatchSim() = default;
MatchSim::MatchSim(MatchSim&&) noexcept = default;
MatchSim& MatchSim::operator=(MatchSim&&) noexcept = default;

void MatchSim::Step(std::span<const PlayerCommand> commands) { impl_->Step(commands); }
void MatchSim::StartGoldenGoal() { impl_->StartGoldenGoal(); }
void MatchSim::AnswerSaveMe(bool accept) { impl_->AnswerSaveMe(accept); }
void MatchSim::Restart() { impl_->Restart(); }
void MatchSim::AwardGoal(Side scorer) {
  if (impl_->s.goldenGoalPending || impl_->s.saveMePending) return;
  impl_->Goal(scorer);
  impl_->WriteState();
}
void MatchSim::PlaceBall(Vec2 position, Vec2 velocity) {
  impl_->ball->SetTransform({position.x, position.y}, 0);
  impl_->ball->SetLinearVelocity({velocity.x, velocity.y});
  impl_->ball->SetAngularVelocity(0);
  impl_->WriteState();
}
void MatchSim::PlaceCharacter(int player, Vec2 feet) {
  if (player < 0 || player >= impl_->s.playerCount) return;
  impl_->motors[size_t(player)].Place({feet.x, feet.y});
  impl_->motors[size_t(player)].body()->SetLinearVelocity({0, 0});
  impl_->WriteState();
}
void MatchSim::SetCharacterMotion(int player, Vec2 feet, Vec2 velocity) {
  if (player < 0 || player >= impl_->s.playerCount) return;
  impl_->motors[size_t(player)].Place({feet.x, feet.y});
  impl_->motors[size_t(player)].body()->SetLinearVelocity({velocity.x, velocity.y});
  impl_->WriteState();
}
void MatchSim::SetFireCharge(int player, float seconds) {
  if (player < 0 || player >= impl_->s.playerCount) return;
  impl_->s.players[size_t(player)].fireCharge = std::clamp(seconds, 0.0f, kFullCharge);
}
void MatchSim::SetItems(int player, bool big, bool frozen, bool x2Used, bool iceUsed) {
  if (player < 0 || player >= impl_->s.playerCount) return;
  CharacterState& c = impl_->s.players[size_t(player)];
  if (c.big != big) {
    c.big = big;
    impl_->SetScale(player, big ? kBigScale : kCharacterScale);
  }
  if (c.frozen != frozen) {
    c.frozen = frozen;
    if (frozen) c.celebrate = false;
    ++impl_->freezeGeneration[size_t(player)];  // a thaw this copy had due is no longer its own
  }
  c.x2Used = x2Used;
  c.iceUsed = iceUsed;
}
const MatchState& MatchSim::state() const { return impl_->s; }
const MatchConfig& MatchSim::config() const { return impl_->config; }
uint64_t MatchSim::Hash() const { return impl_->Hash(); }
size_t MatchSim::Footprint(std::span<const void*> out) const { return impl_->Footprint(out); }
Side MatchSim::personSide() const { return impl_->personSide(); }

}  // namespace sim

// Box2D times each part of every world step with the wall clock for its profile
// (b2World::GetProfile), a dozen clock reads a step, which came to some 5 % of a room server's
// time. Nothing in this program reads the profile, so its timers read no clock: these definitions
// stand in for the library's own (Box2D calls them through the dynamic symbol table, and a static
// Box2D takes the first definition it meets). What a step computes never depended on them.
b2Timer::b2Timer() { Reset(); }
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }
