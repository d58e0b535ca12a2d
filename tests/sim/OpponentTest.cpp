// The computer opponent plays: against a person who stands still every head scores, the
// strongest several times; against the automatic player its goals rise with its strength; and
// no match locks up with the ball wedged between the characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "SimHarness.h"

namespace {

using namespace simtest;

struct Outcome {
  int computerGoals = 0, personGoals = 0;
  float longestWedge = 0;  // seconds the ball stayed pinned between the characters
  Vec2 wedgeAt{};
  float longestStay = 0;   // seconds the ball stayed in one small part of the pitch, whoever was near
};

// Wedged: the ball stays inside a half-unit box with both sides next to it, and no goal or
// kick-off frees it.
constexpr float kWedgeBox = 0.5f, kNextToIt = 2.5f;
// Stuck anywhere: the ball stays inside a box about a goal's size (on a goal's roof, say).
constexpr Vec2 kStayBox{2, 3};
constexpr float kLongestStay = 10;  // seconds

Outcome Play(Side personSide, int head, Person person, uint64_t seed) {
  Driver d(OneAgainstComputer(personSide, head, seed), person);
  Outcome out;
  float wedge = 0, stay = 0;
  Vec2 anchor{}, stayAnchor{};
  d.PlayToEnd(50 * 200, [&](const MatchSim& m) {
    const MatchState& s = m.state();
    bool free = !s.ball.inPlay || s.goalPause || !s.started || s.ended;
    for (const MatchEvent& e : s.events) free |= e.type == EventType::Goal || e.type == EventType::KickOff;
    const bool stays = std::fabs(s.ball.position.x - stayAnchor.x) < kStayBox.x / 2 &&
                       std::fabs(s.ball.position.y - stayAnchor.y) < kStayBox.y / 2;
    if (free || !stays) {
      stay = 0;
      stayAnchor = s.ball.position;
    } else {
      out.longestStay = std::max(out.longestStay, stay += 0.02f);
    }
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

// How long the ball may stay wedged: a few seconds. Against a person who never moves the computer
// can still, now and then, pin the ball against that person's body with its shots until a bounce
// or its fire shot gets it away (about one match in fifty for over 3 s, hardly ever for over
// 20 s); against the automatic player hardly ever. These bounds hold it there.
constexpr float kLongestWedge = 3, kLongestWedgeOnAStandingPerson = 20, kNoMatchWedgedFor = 10;  // seconds

TEST(Opponent, AgainstAPersonWhoStandsStillEveryHeadScoresAndTheStrongestSeveralTimes) {
  int strongGoals = 0, strongMatches = 0, matches = 0, wedged = 0, pinned = 0;
  for (int head = 1; head <= 46; ++head) {
    int goals = 0;
    for (int match = 0; match < 4; ++match) {
      const Side side = match % 2 ? Side::Right : Side::Left;
      const Outcome o = Play(side, head, Person::Idle, uint64_t(head * 4 + match));
      goals += o.computerGoals;
      EXPECT_EQ(o.personGoals <= 2, true) << Where(side, head);  // the ball may bounce off a standing person
      ++matches;
      if (o.longestWedge > kLongestWedge) ++wedged;
      if (o.longestWedge > kLongestWedgeOnAStandingPerson) ++pinned;
      if (head >= 39) strongGoals += o.computerGoals, ++strongMatches;
    }
    EXPECT_GE(goals, 2) << "head " << head << " scored " << goals << " goals in its four matches";
  }
  EXPECT_GE(float(strongGoals) / float(strongMatches), 2.0f) << "the strongest heads score several goals a match";
  EXPECT_LE(wedged * 20, matches) << wedged << " of " << matches << " matches had the ball wedged for over "
                                  << kLongestWedge << " s";
  EXPECT_LE(pinned * 60, matches) << pinned << " of " << matches << " matches had the ball pinned for over "
                                  << kLongestWedgeOnAStandingPerson << " s";
  std::printf("standing person: %d of %d matches with the ball wedged over %.0f s, %d over %.0f s\n", wedged, matches,
              kLongestWedge, pinned, kLongestWedgeOnAStandingPerson);
}

TEST(Opponent, AgainstTheAutomaticPlayerGoalsRiseWithTheHeadsStrength) {
  int weak = 0, strong = 0, wedged = 0, matches = 0, stuck = 0;
  for (int head = 1; head <= 46; ++head) {
    const bool weakest = head <= 15, strongest = head >= 32;
    if (!weakest && !strongest) continue;
    for (uint64_t seed = 1; seed <= 3; ++seed)
      for (Side side : {Side::Left, Side::Right}) {
        const Outcome o = Play(side, head, Person::Auto, seed * 100 + uint64_t(head));
        (weakest ? weak : strong) += o.computerGoals;
        ++matches;
        if (o.longestWedge > kLongestWedge) ++wedged;
        if (o.longestStay > kLongestStay) ++stuck;
        EXPECT_LE(o.longestWedge, kNoMatchWedgedFor)
            << Where(side, head) << ", seed " << seed << ": wedged at (" << o.wedgeAt.x << ", " << o.wedgeAt.y << ")";
      }
  }
  EXPECT_LE(wedged * 90, matches) << wedged << " of " << matches << " matches had the ball wedged for over "
                                  << kLongestWedge << " s";
  // A ball that stays in one place for over 10 s (on a goal's roof, say) is rare: about one match
  // in forty.
  EXPECT_LE(stuck * 30, matches) << stuck << " of " << matches << " matches had the ball stay in one place for over "
                                << kLongestStay << " s";
  std::printf("automatic player: %d of %d matches with the ball wedged over %.0f s, %d with it in one place over %.0f s\n",
              wedged, matches, kLongestWedge, stuck, kLongestStay);
  // 90 matches on each side of the comparison.
  EXPECT_GE(strong, 2 * weak + 10) << "weakest third " << weak << " goals, strongest third " << strong;
}

}  // namespace
