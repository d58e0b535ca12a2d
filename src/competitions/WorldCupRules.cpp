/*
 * Draws the groups, pairs the matchdays, awards points and carries the knock-out bracket from
 * round to round, all on tables the caller passes in. Pairings needs the same pot 1 that
 * DrawGroups was given, because the group table holds no pots and PotOf has to work them out
 * again. TakePlayerMatch must run before SimulateGroupMatches to keep the player's match out of
 * the simulation. OutOfGroups and LastSixteen read rows as final places, so SortGroups comes
 * before them.
 */
#include "competitions/WorldCupRules.h"

#include <algorithm>
#include <utility>

#include "platform/Random.h"

namespace {

using Rules = WorldCupRules;

// Heads 1 to 22 compete for pot 1; the other three pots are fixed.
constexpr int kPot1Candidates = 22;
// Pots 2 to 4 follow in blocks of eight: 23 to 30, 31 to 38 and 39 to 46. PotOf spells out the
// same limits, so both must change together.
constexpr int kFirstFixedHead = 23;

// Takes a uniformly drawn entry out of the list.
int TakeRandom(std::vector<int>& list) {
  // The list must not be empty; DrawGroups takes exactly eight heads from pots of eight.
  const size_t i = size_t(RandomInt(0, int(list.size()) - 1));
  const int head = list[i];
  list.erase(list.begin() + std::ptrdiff_t(i));
  return head;
}

// The team of pot `pot` in group g, or 0 when the group holds none (a damaged profile).
int TeamOfPot(const Rules::GroupTable& groups, const Rules::Pot& pot1, int g, int pot) {
  for (int r = 0; r < Rules::kRows; ++r)
    if (Rules::PotOf(groups[size_t(r)][size_t(g)], pot1) == pot) return groups[size_t(r)][size_t(g)];
  return 0;
}

}  // namespace

Rules::Pot WorldCupRules::DrawPot1(int player) {
  std::vector<int> list;
  for (int head = 1; head <= kPot1Candidates; ++head) list.push_back(head);
  // Only the player's entry can refuse removal and more than eight are left here, so the loop
  // ends. The survivors stay in ascending order.
  while (list.size() > size_t(kPotSize)) {
    const size_t i = size_t(RandomInt(0, int(list.size()) - 1));
    if (list[i] != player) list.erase(list.begin() + std::ptrdiff_t(i));
  }
  Pot pot1{};
  std::copy(list.begin(), list.end(), pot1.begin());
  return pot1;
}

Rules::GroupTable WorldCupRules::DrawGroups(const Pot& pot1) {
  std::array<std::vector<int>, kRows> pots;
  pots[0].assign(pot1.begin(), pot1.end());
  for (int p = 1; p < kRows; ++p)
    for (int i = 0; i < kPotSize; ++i) pots[size_t(p)].push_back(kFirstFixedHead + (p - 1) * kPotSize + i);
  GroupTable groups{};
  for (int g = 0; g < kGroups; ++g)
    for (int r = 0; r < kRows; ++r) groups[size_t(r)][size_t(g)] = TakeRandom(pots[size_t(r)]);
  return groups;
}

int WorldCupRules::PotOf(int head, const Pot& pot1) {
  if (std::find(pot1.begin(), pot1.end(), head) != pot1.end()) return 1;
  if (head >= 23 && head <= 30) return 2;
  if (head >= 31 && head <= 38) return 3;
  // Whatever is neither in pot 1 nor within 23 to 38 lands here, an id of 0 included.
  return 4;
}

Rules::Matchday WorldCupRules::Pairings(const GroupTable& groups, const Pot& pot1, int stage) {
  // Per matchday: the pots of the first eight matches, then of the last eight.
  static constexpr int kPots[3][2][2] = {{{1, 2}, {3, 4}}, {{1, 3}, {2, 4}}, {{1, 4}, {2, 3}}};
  Matchday day;
  if (stage < 1 || stage > 3) return day;
  for (const auto& pots : kPots[stage - 1]) {
    // A match's index is eight times the pot pair plus the group: on matchday 2, index 10 is pots
    // 2 and 4 of group C.
    for (int g = 0; g < kGroups; ++g) {
      day.ValuePlayer1.push_back(TeamOfPot(groups, pot1, g, pots[0]));
      day.ValuePlayer2.push_back(TeamOfPot(groups, pot1, g, pots[1]));
      day.TopPlayer1.push_back(pots[0]);
      day.TopPlayer2.push_back(pots[1]);
    }
  }
  return day;
}

int WorldCupRules::TakePlayerMatch(Matchday& day, int player) {
  for (size_t i = 0; i < day.ValuePlayer1.size(); ++i) {
    const int a = day.ValuePlayer1[i], b = day.ValuePlayer2[i];
    if (a != player && b != player) continue;
    // The same index leaves all four lists to keep them parallel; a and b are copies because the
    // erase moves the next match into index i.
    for (std::vector<int>* list : {&day.ValuePlayer1, &day.ValuePlayer2, &day.TopPlayer1, &day.TopPlayer2})
      list->erase(list->begin() + std::ptrdiff_t(i));
    return a == player ? b : a;
  }
  return 0;
}

void WorldCupRules::SimulateGroupMatches(const Matchday& day, Points& points) {
  for (size_t i = 0; i < day.ValuePlayer1.size(); ++i) {
    // Two of the ten values, so one match in five is drawn.
    if (RandomInt(0, 9) <= 1) {
      points.Add(day.ValuePlayer1[i], 1);
      points.Add(day.ValuePlayer2[i], 1);
    } else if (day.TopPlayer1[i] >= day.TopPlayer2[i]) {
      points.Add(day.ValuePlayer1[i], 3);
    } else {
      points.Add(day.ValuePlayer2[i], 3);
    }
  }
}

void WorldCupRules::SortGroups(GroupTable& groups, const Points& points) {
  for (int c = 0; c < kGroups; ++c)
    for (int j = 0; j < kRows - 1; ++j)
      for (int k = j + 1; k < kRows; ++k) {
        int& a = groups[size_t(j)][size_t(c)];
        int& b = groups[size_t(k)][size_t(c)];
        // Equal teams can still change order through a third: with points 1, 1, 3 the first and
        // last swap, which puts the first team below the second.
        if (points.Of(a) < points.Of(b)) std::swap(a, b);
      }
}

bool WorldCupRules::OutOfGroups(const GroupTable& groups, int player) {
  for (int r = 2; r < kRows; ++r)
    for (int head : groups[size_t(r)])
      if (head == player) return true;
  return false;
}

// Group A's two teams sit in matches 0 and 2, so after NextRound has paired the winners they can
// meet again in the semi-final at the earliest.
Rules::Bracket WorldCupRules::LastSixteen(const GroupTable& groups) {
  // Per match: {group, row} of the first side and of the second.
  static constexpr int kSeats[8][2][2] = {{{0, 0}, {1, 1}}, {{2, 0}, {3, 1}}, {{0, 1}, {1, 0}}, {{2, 1}, {3, 0}},
                                          {{4, 0}, {5, 1}}, {{6, 0}, {7, 1}}, {{4, 1}, {5, 0}}, {{6, 1}, {7, 0}}};
  Bracket sides;
  for (const auto& seat : kSeats)
    for (size_t s = 0; s < 2; ++s) sides[s].push_back(groups[size_t(seat[s][1])][size_t(seat[s][0])]);
  return sides;
}

int WorldCupRules::Winner(const Bracket& sides, const Bracket& goals, size_t match) {
  return goals[1][match] > goals[0][match] ? sides[1][match] : sides[0][match];
}

std::vector<int> WorldCupRules::Winners(const Bracket& sides, const Bracket& goals) {
  std::vector<int> winners;
  for (size_t m = 0; m < sides[0].size(); ++m) winners.push_back(Winner(sides, goals, m));
  return winners;
}

Rules::Bracket WorldCupRules::NextRound(const std::vector<int>& winners) {
  Bracket next;
  // A last winner without a partner is left out; one winner or none gives an empty round.
  for (size_t k = 0; k + 1 < winners.size(); k += 2) {
    next[0].push_back(winners[k]);
    next[1].push_back(winners[k + 1]);
  }
  return next;
}

int WorldCupRules::OpponentOf(const Bracket& sides, int player) {
  for (size_t m = 0; m < sides[0].size(); ++m) {
    if (sides[0][m] == player) return sides[1][m];
    if (sides[1][m] == player) return sides[0][m];
  }
  return 0;
}

// Both ranges include 4, so 4-4 can come up; Winner then sends the first-listed side on.
std::array<int, 2> WorldCupRules::SimulatedScore(int star0, int star1) {
  if (star0 < star1) {
    const int first = RandomInt(0, 4);
    return {first, RandomInt(4, 8)};
  }
  const int first = RandomInt(4, 8);
  return {first, RandomInt(0, 4)};
}

void WorldCupRules::SimulateKnockOut(const Bracket& sides, Bracket& goals, int player, int opponent,
                                     const std::function<int(int)>& starOf) {
  // Scores are assigned, not appended, so goals must already have a column for each match; skipped
  // matches keep what they held.
  for (size_t m = 0; m < sides[0].size(); ++m) {
    const int a = sides[0][m], b = sides[1][m];
    if (a == player || a == opponent || b == player || b == opponent) continue;
    const std::array<int, 2> score = SimulatedScore(starOf(a), starOf(b));
    goals[0][m] = score[0];
    goals[1][m] = score[1];
  }
}

int WorldCupRules::Forfeit(const Bracket& sides, Bracket& goals, int player) {
  for (size_t m = 0; m < sides[0].size(); ++m) {
    if (sides[0][m] != player && sides[1][m] != player) continue;
    // A player listed second loses 3-0 in the table, one listed first 0-3; either way Winner picks
    // the opponent.
    const size_t lost = sides[0][m] == player ? 0 : 1;
    goals[lost][m] = 0;
    goals[1 - lost][m] = 3;
    return int(m);
  }
  return -1;
}
