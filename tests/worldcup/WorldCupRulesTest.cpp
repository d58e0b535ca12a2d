// The World Cup's rules on their own tables: the draw, the matchday pairings, the computer's
// group matches, the exchange sort, the bracket and the simulated knock-out matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "competitions/WorldCupRules.h"
#include "platform/Random.h"

namespace {

using Rules = WorldCupRules;

// Group g holds heads 1 + g (pot 1), 23 + g, 31 + g and 39 + g in pot order.
Rules::GroupTable PotOrderTable() {
  // Row r holds pot r + 1 and column g is one group. The four number ranges do not overlap, so a
  // head alone tells its pot and group: 33 is 31 + 2, pot 3 of the third group.
  Rules::GroupTable t{};
  for (int g = 0; g < 8; ++g) {
    t[0][size_t(g)] = 1 + g;
    t[1][size_t(g)] = 23 + g;
    t[2][size_t(g)] = 31 + g;
    t[3][size_t(g)] = 39 + g;
  }
  return t;
}

constexpr Rules::Pot kPot1{1, 2, 3, 4, 5, 6, 7, 8};

TEST(WorldCupDraw, EveryTeamSitsInItsPotAndThePlayerIsNeverDropped) {
  // These are the edges of the pots: 1 and 22 bound the heads that can be drawn into pot 1, 9 lies
  // between them, and the rest are the first and last heads of the other three pots.
  for (const int player : {1, 9, 22, 23, 30, 31, 38, 39, 46}) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE("player " + std::to_string(player) + ", seed " + std::to_string(seed));
      SeedRandom(seed);
      const Rules::Pot pot1 = Rules::DrawPot1(player);
      const std::set<int> pot1Set(pot1.begin(), pot1.end());
      // A set drops duplicates, so eight entries mean eight different heads.
      ASSERT_EQ(pot1Set.size(), 8u);
      EXPECT_GE(*pot1Set.begin(), 1);
      EXPECT_LE(*pot1Set.rbegin(), 22);
      // Pot 1 has eight places for 22 heads, so a player up to 22 could miss the draw by chance
      // and must be in it under every seed; a player above 22 must not be.
      EXPECT_EQ(pot1Set.count(player) == 1, player <= 22);

      const Rules::GroupTable groups = Rules::DrawGroups(pot1);
      std::set<int> seen;
      for (int r = 0; r < 4; ++r)
        for (int head : groups[size_t(r)]) {
          EXPECT_EQ(Rules::PotOf(head, pot1), r + 1) << "head " << head << " in row " << r;
          seen.insert(head);
        }
      // Four rows of eight without a repeat.
      EXPECT_EQ(seen.size(), 32u);
      EXPECT_EQ(seen.count(player), 1u);
    }
  }
}

TEST(WorldCupMatchday, PairsThePotsOfEachGroupInListOrder) {
  struct Case {
    int stage;
    int first[2], last[2];  // pots of the first eight matches, then of the last eight
  };
  // On matchday 2 the first group has pot 1 against pot 3 as match 0, heads 1 and 31, and pot 2
  // against pot 4 as match 8, heads 23 and 39.
  const Case cases[] = {{1, {1, 2}, {3, 4}}, {2, {1, 3}, {2, 4}}, {3, {1, 4}, {2, 3}}};
  // The sort has moved teams away from their pot rows: pairings follow the pots, not the rows.
  Rules::GroupTable groups = PotOrderTable();
  // The first group now has head 39 in row 0 and head 1 in row 3, yet match 0 of matchday 1 must
  // still be 1 against 23.
  std::swap(groups[0][0], groups[3][0]);
  // Indexed by pot number, which starts at 1, so the leading 0 is never read.
  const int firstOfPot[] = {0, 1, 23, 31, 39};
  for (const Case& c : cases) {
    SCOPED_TRACE("matchday " + std::to_string(c.stage));
    const Rules::Matchday day = Rules::Pairings(groups, kPot1, c.stage);
    ASSERT_EQ(day.ValuePlayer1.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
      const int g = int(i % 8);
      const int* pots = i < 8 ? c.first : c.last;
      EXPECT_EQ(day.ValuePlayer1[i], firstOfPot[pots[0]] + g);
      EXPECT_EQ(day.ValuePlayer2[i], firstOfPot[pots[1]] + g);
      EXPECT_EQ(day.TopPlayer1[i], pots[0]);
      EXPECT_EQ(day.TopPlayer2[i], pots[1]);
    }
  }
  // There are three matchdays; a stage past them gives empty lists.
  EXPECT_TRUE(Rules::Pairings(groups, kPot1, 4).ValuePlayer1.empty());
}

TEST(WorldCupMatchday, ThePlayersMatchLeavesTheComputerLists) {
  Rules::Matchday day = Rules::Pairings(PotOrderTable(), kPot1, 1);
  EXPECT_EQ(Rules::TakePlayerMatch(day, 33), 41);  // group C: pot 3 against pot 4
  ASSERT_EQ(day.ValuePlayer1.size(), 15u);
  // The four lists run in parallel, one index per match, so all of them must lose the same entry.
  for (const auto* list : {&day.ValuePlayer2, &day.TopPlayer1, &day.TopPlayer2}) EXPECT_EQ(list->size(), 15u);
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_NE(day.ValuePlayer1[i], 33);
    EXPECT_NE(day.ValuePlayer2[i], 33);
  }
  // The match is already gone, and 0 stands for no opponent found.
  EXPECT_EQ(Rules::TakePlayerMatch(day, 33), 0);
}

TEST(WorldCupMatchday, ComputerMatchesAreDrawnOrWonByTheHigherPot) {
  SeedRandom(7);
  Rules::Matchday day = Rules::Pairings(PotOrderTable(), kPot1, 2);
  Rules::TakePlayerMatch(day, 1);
  Rules::Points points;
  Rules::SimulateGroupMatches(day, points);
  int draws = 0;
  for (size_t i = 0; i < day.ValuePlayer1.size(); ++i) {
    const int a = points.Of(day.ValuePlayer1[i]), b = points.Of(day.ValuePlayer2[i]);
    // A team plays once per matchday, so its points total is the result of this one match. The
    // second side comes from the pot with the higher number, and it is the one that takes the
    // three points.
    EXPECT_TRUE((a == 1 && b == 1) || (a == 0 && b == 3)) << "match " << i << ": " << a << "-" << b;
    draws += a == 1;
  }
  EXPECT_EQ(points.Of(1) + points.Of(31), 0);  // the player's match is the match's own
  // Fifteen matches are left after the player's is taken out, so this asks for at least one that
  // was not drawn.
  EXPECT_LT(draws, 15);
}

TEST(WorldCupGroups, TheExchangeSortMovesOnlyPastMorePoints) {
  struct Case {
    const char* what;
    int points[4];    // of the teams stored in rows 0..3
    int order[4];     // rows of the stored order, as they end up
  };
  // The orders follow from comparing each row with every later one and swapping when the later has
  // more points. For 3, 0, 3, 4 the last row swaps with the first, giving 4, 0, 3, 3; then row 1
  // swaps with row 2, giving 4, 3, 0, 3; then the last two swap. Level teams can therefore change
  // places, as a swap carries one past the other.
  const Case cases[] = {
      {"all level: the stored order stands", {3, 3, 3, 3}, {0, 1, 2, 3}},
      {"already sorted", {9, 4, 4, 1}, {0, 1, 2, 3}},
      {"level pair behind a leader keeps its order", {1, 1, 3, 0}, {2, 1, 0, 3}},
      {"last becomes first", {0, 1, 2, 6}, {3, 2, 1, 0}},
      {"level teams swapped past a team with more points", {3, 0, 3, 4}, {3, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rules::GroupTable groups = PotOrderTable();
    const Rules::GroupTable stored = groups;
    Rules::Points points;
    // Only the group in column 5 gets points, so column 0 can show that groups are sorted
    // separately.
    for (int r = 0; r < 4; ++r) points.Add(stored[size_t(r)][5], c.points[r]);
    Rules::SortGroups(groups, points);
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(groups[size_t(r)][5], stored[size_t(c.order[r])][5]) << "row " << r;
      EXPECT_EQ(groups[size_t(r)][0], stored[size_t(r)][0]);  // a group without points stays
    }
  }
}

TEST(WorldCupGroups, ThirdAndFourthAreOut) {
  // The table counts as sorted already: the row decides, not the pot or the points.
  const Rules::GroupTable groups = PotOrderTable();
  EXPECT_FALSE(Rules::OutOfGroups(groups, 3));   // row 0
  EXPECT_FALSE(Rules::OutOfGroups(groups, 25));  // row 1
  EXPECT_TRUE(Rules::OutOfGroups(groups, 33));   // row 2
  EXPECT_TRUE(Rules::OutOfGroups(groups, 46));   // row 3
}

TEST(WorldCupKnockOut, WinnersMeetRunnersUpOfTheNeighbouringGroup) {
  const Rules::Bracket sides = Rules::LastSixteen(PotOrderTable());
  // Group winners are heads 1..8, runners-up 23..30, for groups A..H.
  const int first[8] = {1, 3, 23, 25, 5, 7, 27, 29};
  // Matches 0 and 2 pair the first two groups crosswise, 1 against 24 and 23 against 2, so each
  // winner meets the other group's runner-up.
  const int second[8] = {24, 26, 2, 4, 28, 30, 6, 8};
  for (size_t m = 0; m < 8; ++m) {
    EXPECT_EQ(sides[0][m], first[m]) << "match " << m;
    EXPECT_EQ(sides[1][m], second[m]) << "match " << m;
  }
}

TEST(WorldCupKnockOut, LevelGoalsSendTheFirstSideOn) {
  const Rules::Bracket sides{std::vector<int>{10, 11, 12, 13}, std::vector<int>{20, 21, 22, 23}};
  // 4-4 and 0-0 send on the first sides, 10 and 12; 3-5 sends on 21 and 8-7 sends on 13.
  const Rules::Bracket goals{std::vector<int>{4, 3, 0, 8}, std::vector<int>{4, 5, 0, 7}};
  EXPECT_EQ(Rules::Winners(sides, goals), (std::vector<int>{10, 21, 12, 13}));
  const Rules::Bracket next = Rules::NextRound(Rules::Winners(sides, goals));
  // Neighbouring winners meet next: even positions become the first side and odd ones the second,
  // so 10 plays 21 and 12 plays 13.
  EXPECT_EQ(next[0], (std::vector<int>{10, 12}));
  EXPECT_EQ(next[1], (std::vector<int>{21, 13}));
  EXPECT_EQ(Rules::OpponentOf(next, 13), 12);
  EXPECT_EQ(Rules::OpponentOf(next, 20), 0);
}

TEST(WorldCupKnockOut, SimulatedScoresFavourTheBetterStarsAndSkipThePlayersMatch) {
  SeedRandom(3);
  for (int i = 0; i < 200; ++i) {
    // With equal stars the first side gets the stronger range. Both ranges include 4, so a 4-4 can
    // come up, and Winners then sends the first side on.
    const auto equal = Rules::SimulatedScore(5, 5);
    EXPECT_TRUE(equal[0] >= 4 && equal[0] <= 8 && equal[1] >= 0 && equal[1] <= 4);
    const auto weaker = Rules::SimulatedScore(2, 6);
    EXPECT_TRUE(weaker[0] >= 0 && weaker[0] <= 4 && weaker[1] >= 4 && weaker[1] <= 8);
  }
  const Rules::Bracket sides{std::vector<int>{1, 2, 3, 4}, std::vector<int>{5, 6, 7, 8}};
  // The -1 lies outside the simulated range, so an untouched match can be told from a played one.
  Rules::Bracket goals{std::vector<int>(4, -1), std::vector<int>(4, -1)};
  // Each head's number serves as its stars, which puts the second side four ahead in every match.
  // Head 6 is the player here, so match 1 has to stay unplayed.
  Rules::SimulateKnockOut(sides, goals, 6, 2, [](int head) { return head; });
  EXPECT_EQ(goals[0][1], -1);
  EXPECT_EQ(goals[1][1], -1);
  for (size_t m : {0u, 2u, 3u}) {
    EXPECT_LE(goals[0][m], 4);  // the first side has fewer stars in every match here
    EXPECT_GE(goals[1][m], 4);
  }
}

TEST(WorldCupKnockOut, AForfeitIsLostNilThree) {
  const Rules::Bracket sides{std::vector<int>{1, 2}, std::vector<int>{5, 6}};
  struct Case {
    int player, column;
    Rules::Bracket goals;
  };
  // Heads 2 and 6 meet in match 1, so a forfeit by either returns 1 and writes 0 for that side and
  // 3 for the other. Head 7 is in no match: the result is -1 and the goals stay as they were.
  const Case cases[] = {
      {2, 1, {std::vector<int>{9, 0}, std::vector<int>{9, 3}}},
      {6, 1, {std::vector<int>{9, 3}, std::vector<int>{9, 0}}},
      {7, -1, {std::vector<int>{9, 9}, std::vector<int>{9, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("player " + std::to_string(c.player));
    // The 9s are neither 0 nor 3, so any entry the forfeit writes stands out.
    Rules::Bracket goals{std::vector<int>{9, 9}, std::vector<int>{9, 9}};
    EXPECT_EQ(Rules::Forfeit(sides, goals, c.player), c.column);
    EXPECT_EQ(goals, c.goals);
  }
}

}  // namespace
