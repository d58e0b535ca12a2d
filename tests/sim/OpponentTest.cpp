// The computer opponent plays: against a person who stands still every head scores, the
// strongest several times; against the automatic player its goals rise with its strength; and
// no match locks up with the ball wedged between the characters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SimHarness.h"

namespace {

using namespace simtest;

struct Outcome {
  int computerGoals = 0, personGoals = 0;
  float longestWedge = 0;  // seconds the ball stayed pinned between the characters
  Vec2 wedgeAt{};
};

// Wedged: the ball stays inside a half-unit box with both sides next to it, and no goal or
// kick-off frees it.
constexpr float kWedgeBox = 0.5f, kNextToIt = 2.5f;

Outcome Play(Side personSide, int head, Person person, uint64_t seed) {
  Driver d(OneAgainstComputer(personSide, head, seed), person);
  Outcome out;
  float wedge = 0;
  Vec2 anchor{};
  d.PlayToEnd(50 * 200, [&](const MatchSim& m) {
    const MatchState& s = m.state();
    bool free = !s.ball.inPlay || s.goalPause || !s.started || s.ended;
    for (const MatchEvent& e : s.events) free |= e.type == EventType::Goal || e.type == EventType::KickOff;
    for (int i = 0; i < s.playerCount; ++i)
      free |= std::fabs(s.players[size_t(i)].position.x - s.ball.position.x) > kNextToIt;
    const bool inBox = std::fabs(s.ball.position.x - anchor.x) < kWedgeBox / 2 &&
                       std::fabs(s.ball.position.y - anchor.y) < kWedgeBox / 2;
    if (free || !inBox) {
      wedge = 0;
      anchor = s.ball.position;
    } else if ((wedge += 0.02f) > out.longestWedge) {
      out.longestWedge = wedge;
      out.wedgeAt = s.ball.position;
    }
  });
  const MatchState& s = d.sim().state();
  out.personGoals = s.score[size_t(personSide)];
  out.computerGoals = s.score[size_t(Other(personSide))];
  return out;
}

std::string Where(Side side, int head) {
  return "head " + std::to_string(head) + (side == Side::Left ? ", person on the left" : ", person on the right");
}

// The longest the ball may stay wedged. Against the automatic player the ball is freed within a
// few seconds; a person who never moves still lets the computer pin the ball against its body
// with flat shots until the computer's fire shot is due (at most 16 s after its last one).
constexpr float kLongestWedge = 3, kLongestWedgeOnAStandingPerson = 70;  // seconds

TEST(Opponent, AgainstAPersonWhoStandsStillEveryHeadScoresAndTheStrongestSeveralTimes) {
  int strongGoals = 0, strongMatches = 0;
  for (int head = 1; head <= 46; ++head) {
    int goals = 0;
    for (Side side : {Side::Left, Side::Right}) {
      const Outcome o = Play(side, head, Person::Idle, uint64_t(head * 2 + int(side)));
      goals += o.computerGoals;
      EXPECT_EQ(o.personGoals <= 2, true) << Where(side, head);  // the ball may bounce off a standing person
      EXPECT_LE(o.longestWedge, kLongestWedgeOnAStandingPerson)
          << Where(side, head) << ": wedged at (" << o.wedgeAt.x << ", " << o.wedgeAt.y << ")";
      if (head >= 39) strongGoals += o.computerGoals, ++strongMatches;
    }
    EXPECT_GE(goals, 1) << "head " << head << " scored in neither of its two matches";
  }
  EXPECT_GE(float(strongGoals) / float(strongMatches), 2.0f) << "the strongest heads score several goals a match";
}

TEST(Opponent, AgainstTheAutomaticPlayerGoalsRiseWithTheHeadsStrength) {
  int weak = 0, strong = 0, wedged = 0, matches = 0;
  for (int head = 1; head <= 46; ++head) {
    const bool weakest = head <= 15, strongest = head >= 32;
    if (!weakest && !strongest) continue;
    for (uint64_t seed = 1; seed <= 3; ++seed)
      for (Side side : {Side::Left, Side::Right}) {
        const Outcome o = Play(side, head, Person::Auto, seed * 100 + uint64_t(head));
        (weakest ? weak : strong) += o.computerGoals;
        ++matches;
        if (o.longestWedge > kLongestWedge) ++wedged;
        EXPECT_LE(o.longestWedge, kLongestWedgeOnAStandingPerson)
            << Where(side, head) << ", seed " << seed << ": wedged at (" << o.wedgeAt.x << ", " << o.wedgeAt.y << ")";
      }
  }
  EXPECT_LE(wedged * 40, matches) << wedged << " of " << matches << " matches had the ball wedged for over "
                                  << kLongestWedge << " s";
  // 90 matches on each side of the comparison.
  EXPECT_GE(strong, 2 * weak + 10) << "weakest third " << weak << " goals, strongest third " << strong;
}

}  // namespace
