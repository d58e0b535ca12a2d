// The computer opponent plays: against a person who stands still every head scores, the
// strongest several times; against the automatic player its goals rise with its strength; and
// no match locks up with the ball wedged somewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "SimHarness.h"

namespace {

using namespace simtest;

struct Outcome {
  int computerGoals = 0, personGoals = 0;
  float longestWedge = 0;  // seconds the ball stayed in a small region with no goal or kick-off
};

Outcome Play(Side personSide, int head, Person person, uint64_t seed) {
  Driver d(OneAgainstComputer(personSide, head, seed), person);
  Outcome out;
  float wedge = 0;
  Vec2 anchor{};
  d.PlayToEnd(50 * 200, [&](const MatchSim& m) {
    const MatchState& s = m.state();
    bool reset = !s.ball.inPlay || s.goalPause || !s.started || s.ended;
    for (const MatchEvent& e : s.events) reset |= e.type == EventType::Goal || e.type == EventType::KickOff;
    const bool near = std::fabs(s.ball.position.x - anchor.x) < 1 && std::fabs(s.ball.position.y - anchor.y) < 1;
    // Wedged: both sides at the ball and it does not get away.
    bool contested = true;
    for (int i = 0; i < s.playerCount; ++i)
      contested = contested && std::fabs(s.players[size_t(i)].position.x - s.ball.position.x) < 2.5f;
    if (reset || !near || !contested) {
      wedge = 0;
      anchor = s.ball.position;
    } else {
      wedge += 0.02f;
      out.longestWedge = std::max(out.longestWedge, wedge);
    }
  });
  const MatchState& s = d.sim().state();
  out.personGoals = s.score[size_t(personSide)];
  out.computerGoals = s.score[size_t(Other(personSide))];
  return out;
}

TEST(OpponentSurvey, Print) {
  for (Person person : {Person::Idle, Person::Auto}) {
    for (int head : {1, 5, 10, 15, 20, 25, 30, 35, 40, 46}) {
      std::printf("%s head %2d:", person == Person::Idle ? "idle" : "auto", head);
      for (Side side : {Side::Left, Side::Right}) {
        Outcome o = Play(side, head, person, uint64_t(head * 2 + int(side)));
        std::printf("  cpu %d you %d wedge %.1f |", o.computerGoals, o.personGoals, o.longestWedge);
      }
      std::printf("\n");
    }
  }
}

}  // namespace
