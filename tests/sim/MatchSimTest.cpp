// The match simulation on its own: the opening, goals and the clock, determinism and replays.
#include <gtest/gtest.h>

#include <cstdio>

#include "SimHarness.h"

namespace {

using namespace simtest;

TEST(MatchSimSmoke, AWholeMatchEnds) {
  for (Side side : {Side::Left, Side::Right}) {
    Driver d(OneAgainstComputer(side, 20, 7), Person::Auto);
    d.PlayToEnd();
    const MatchState& s = d.sim().state();
    EXPECT_TRUE(s.ended);
    std::printf("score %d-%d at step %u\n", s.score[0], s.score[1], s.step);
  }
}

}  // namespace
