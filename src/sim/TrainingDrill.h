#pragma once
// The training course as a value: one character on the match's pitch with the match's ball, no
// opponent, no opening, clock or kick-off. It steps in 0.02-s steps from the course's commands
// (run, jump, kick) on the same character motor as a match, and reports what the course's steps
// are made of: the ball reaching the character's body, its head meeting the ball in the air, and
// a goal in one of the nets, which scores nothing. The ball can be held on its vertical line or
// fixed in the air until the character touches it.
#include <cstdint>
#include <memory>
#include <vector>

#include "MatchState.h"
#include "PlayerCommand.h"

namespace sim {

// How the ball is held until the character touches it.
enum class BallHold : uint8_t {
  Free,
  OnItsLine,  // it may only move up and down
  Fixed,      // it stays where it is, in the air too
};

// The course's character. Its numbers are the course's own, not a head's.
struct DrillConfig {
  float runSpeed = 420;                // running: the run axis times the step times this
  float jumpSpeed = 10.25f * 1.75f;    // upward speed of a jump
  float shotImpulse = 9.827906f;       // a kick's impulse on the ball, along the ground
  float shotAngle = 10;                // degrees the kick rises
  // The kick zone reaches this far ahead of the feet (before the character's scale): from where
  // the first shot lays the ball, 1.5 units ahead of the feet, it reaches the ball's centre.
  float kickReach = 1.2f;
  float scale = 1.25f;
  float characterX = 5;                // on the ground line
  bool facingRight = false;
};

enum class DrillEventType : uint8_t {
  Jump,    // a jump press (the sound plays even when no jump follows)
  Shot,    // a kick that reached the ball
  Touch,   // the ball came to the character's body (into the reach of its kick): a held ball is let go
  Header,  // the ball met the head while the character was in the air: a held ball is let go
  Bounce,  // the ball hit a wall, a crossbar or the ground behind a goal
  Goal,    // the whole ball crossed a goal line; side = the side of the net it went into
};

struct DrillEvent {
  DrillEventType type;
  int8_t side = -1;
  bool operator==(const DrillEvent&) const = default;
};

struct DrillState {
  uint32_t step = 0;
  BallState ball;                   // always in play
  BallHold hold = BallHold::Free;
  // The course's character: position (feet), velocity, facing, grounded, airborne (a jump was
  // pressed or it is off the ground), walking, kicking, headShoot, canShoot (the ball is in reach
  // of its kick), run and scale.
  CharacterState character;
  std::vector<DrillEvent> events;  // this step's
};

// What an event of the drill means for the course's step `level` (0 to 8) while that step is not
// yet done: nothing, the step completed, the step to play again, or the course over (the
// friend match follows). `headerSeen`: the head met the ball in the air since the step began.
enum class StepOutcome : uint8_t { None, Completed, Repeated, CourseOver };
StepOutcome JudgeStep(int level, bool headerSeen, const DrillEvent& event);

class TrainingDrill {
 public:
  explicit TrainingDrill(const DrillConfig& config = {});
  ~TrainingDrill();
  TrainingDrill(TrainingDrill&&) noexcept;
  TrainingDrill& operator=(TrainingDrill&&) noexcept;

  // One step of 0.02 s: `run` is held; `jump` and `kick` act on the step they arrive in.
  void Step(const PlayerCommand& command);

  // The character on the ground line at `x`, standing still, looking the given way.
  void PlaceCharacter(float x, bool facingRight);
  // The ball at `at`, held as `hold` until the character touches it; `stop` also stops it
  // (otherwise it keeps its velocity along what the hold leaves free).
  void PlaceBall(Vec2 at, BallHold hold, bool stop);
  // The rise of the kicks from now on, in degrees.
  void SetShotAngle(float degrees);
  // A force on the ball over the next step (the course's opening pop, as the match's ball gets
  // when it first appears: pitch::kBallStartForce upwards).
  void PushBall(Vec2 force);
  // Tests and tools: the ball moved and given a velocity, no longer held.
  void ThrowBall(Vec2 at, Vec2 velocity);

  const DrillState& state() const;
  const DrillConfig& config() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
