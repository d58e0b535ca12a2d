#pragma once
// The match scene's own time: the physics steps it has run while not paused. The pause menu stops
// it, and with it the match (GameController steps the simulation only while it runs) and every
// timer of the match's presentation that waits on it, so pausing one match leaves the process's
// time, and any other match, alone.
#include <cstdint>
#include <memory>

#include "platform/Time.h"

class MatchClock {
 public:
  // Once per physics step of the scene: one step of match time, unless paused.
  void Tick() {
    if (!paused_) ++steps_;
  }
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  uint64_t steps() const { return steps_; }
  double seconds() const { return double(steps_) * Time::kPhysicsStep; }
  // The frame's time as the match sees it: none while paused.
  float deltaTime() const { return paused_ ? 0.0f : Time::deltaTime(); }

  // `co_await MatchClock::Wait(clock, 3)`: resumes once the match has run 3 s more. The clock is
  // shared so that a wait outliving its match's controller simply never ends (its owner's
  // sequences end with the scene).
  static WaitAwaiter Wait(std::shared_ptr<const MatchClock> clock, float seconds);

 private:
  uint64_t steps_ = 0;
  bool paused_ = false;
};
