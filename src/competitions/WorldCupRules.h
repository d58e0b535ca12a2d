#pragma once
// The World Cup's rules as plain functions of its tables: the draw from the four pots, the
// matchday pairings, the quick simulation of the computer's group matches, the group sort, the
// knock-out bracket and the simulated knock-out matches. The screens and the match keep the
// tables in the profile store (WorldCupRecord); nothing here reads or writes it.
#include <array>
#include <functional>
#include <vector>

class WorldCupRules {
 public:
  static constexpr int kGroups = 8, kRows = 4, kHeads = 46, kPotSize = 8;

  // Head ids by [row][group]; row 0 is first in its group.
  using GroupTable = std::array<std::array<int, kGroups>, kRows>;
  using Pot = std::array<int, kPotSize>;
  // A knock-out round by [side][match]: side 0 is the first-listed of each match.
  using Bracket = std::array<std::vector<int>, 2>;

  // Group points by head id. Ids outside 1..46 (a damaged profile) have no points and gain none.
  struct Points {
    std::array<int, kHeads> byHead{};
    int Of(int head) const { return Valid(head) ? byHead[size_t(head - 1)] : 0; }
    void Add(int head, int points) {
      if (Valid(head)) byHead[size_t(head - 1)] += points;
    }
  };

  // The computer matches of one matchday as four parallel lists: both sides and their pots.
  struct Matchday {
    std::vector<int> ValuePlayer1, ValuePlayer2, TopPlayer1, TopPlayer2;
  };

  static bool Valid(int head) { return head >= 1 && head <= kHeads; }

  // Pot 1's eight, drawn from heads 1 to 22; the player's team is never dropped.
  static Pot DrawPot1(int player);
  // Each group takes one team of each pot, group by group; a drawn team leaves its pot.
  static GroupTable DrawGroups(const Pot& pot1);
  static int PotOf(int head, const Pot& pot1);

  // All 16 matches of matchday `stage` (1 to 3); no matches for any other stage.
  static Matchday Pairings(const GroupTable& groups, const Pot& pot1, int stage);
  // Takes the player's match out of the lists and returns its other team, or 0 when the player
  // plays no match that day.
  static int TakePlayerMatch(Matchday& day, int player);
  // One draw of 0..9 per match: 0 and 1 draw, otherwise the side from the higher pot wins.
  static void SimulateGroupMatches(const Matchday& day, Points& points);

  // An exchange sort of each group by points; equal points never swap with each other.
  static void SortGroups(GroupTable& groups, const Points& points);
  // Third or fourth in a group: out after the last matchday.
  static bool OutOfGroups(const GroupTable& groups, int player);

  // A1-B2, C1-D2, A2-B1, C2-D1, then the same for groups E to H.
  static Bracket LastSixteen(const GroupTable& groups);
  // The second-listed side goes on only with strictly more goals.
  static int Winner(const Bracket& sides, const Bracket& goals, size_t match);
  static std::vector<int> Winners(const Bracket& sides, const Bracket& goals);
  // Winners 2k and 2k + 1 meet in match k of the next round.
  static Bracket NextRound(const std::vector<int>& winners);
  // The other side of the player's match, or 0 when the player is not in the round.
  static int OpponentOf(const Bracket& sides, int player);

  // The better-rated side scores 4 to 8 and the other 0 to 4; equal ratings favour the first.
  static std::array<int, 2> SimulatedScore(int star0, int star1);
  // Simulates every match of the round that involves neither the player nor its opponent.
  static void SimulateKnockOut(const Bracket& sides, Bracket& goals, int player, int opponent,
                               const std::function<int(int)>& starOf);
  // An abandoned match counts as lost 0-3: writes the player's column and returns it, or -1 when
  // the player is not in the round.
  static int Forfeit(const Bracket& sides, Bracket& goals, int player);
};
