/*
 * Turns a wait in match seconds into a target step count, falling back to the ordinary ::Wait when
 * there is no clock.
 */
#include "match/MatchClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

WaitAwaiter MatchClock::Wait(std::shared_ptr<const MatchClock> clock, float seconds) {
  if (!clock) return ::Wait(seconds);
  // Whole steps, rounded: 3 s are exactly 150 of them.
  const uint64_t until = clock->steps() + uint64_t(std::max(0L, std::lround(seconds / Time::kPhysicsStep)));
  return WaitUntil([clock = std::move(clock), until] { return clock->steps() >= until; });
}
