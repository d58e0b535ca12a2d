/*
 * Keeps the World Cup's groups, points, first pot and bracket in the settings store, one integer
 * key per table cell. Loading and saving build the same keys from row and column, so both sides
 * must change together or saved progress is lost.
 */
#include "competitions/WorldCupRecord.h"

#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

using Rules = WorldCupRules;
using SU = StringUtils;

namespace {

// Head 1 uses index 0. The added bracket is part of the stored key and must stay for old points to
// be found.
std::string PointsKey(int head) { return SU::Key(WorldCupRecord::kPoints, head - 1) + "]"; }

}  // namespace

// Stage 5 gives the eight matches of entry 0 and stage 7 the two of entry 2; other stages give
// null, which callers must check.
const WorldCupRecord::KnockOutRound* WorldCupRecord::RoundOfStage(int stage) {
  static const KnockOutRound kRounds[] = {{8, kPlayOffSides, kPlayOffGoals, 0},
                                          {4, kQuarterFinalSides, kQuarterFinalGoals, 1},
                                          {2, kSemiFinalSides, kSemiFinalGoals, 1}};
  return stage >= 5 && stage <= 7 ? &kRounds[stage - 5] : nullptr;
}

Rules::GroupTable WorldCupRecord::LoadGroups(int def) {
  Rules::GroupTable groups{};
  for (int r = 0; r < Rules::kRows; ++r)
    for (int c = 0; c < Rules::kGroups; ++c) groups[size_t(r)][size_t(c)] = Prefs().GetInt(SU::Key2(kGroups, r, c), def);
  return groups;
}

void WorldCupRecord::SaveGroups(const Rules::GroupTable& groups) {
  for (int r = 0; r < Rules::kRows; ++r)
    for (int c = 0; c < Rules::kGroups; ++c) Prefs().SetInt(SU::Key2(kGroups, r, c), groups[size_t(r)][size_t(c)]);
}

Rules::Points WorldCupRecord::LoadPoints() {
  Rules::Points points;
  for (int head = 1; head <= Rules::kHeads; ++head) points.Add(head, Prefs().GetInt(PointsKey(head)));
  return points;
}

// A head that Valid rejects writes nothing.
void WorldCupRecord::SavePoints(int head, const Rules::Points& points) {
  if (Rules::Valid(head)) Prefs().SetInt(PointsKey(head), points.Of(head));
}

void WorldCupRecord::ClearPoints() {
  for (int head = 1; head <= Rules::kHeads; ++head) Prefs().SetInt(PointsKey(head), 0);
}

Rules::Pot WorldCupRecord::LoadPot1() {
  Rules::Pot pot1{};
  for (int i = 0; i < Rules::kPotSize; ++i) pot1[size_t(i)] = Prefs().GetInt(SU::Key(SU::str_list_top_1, i));
  return pot1;
}

void WorldCupRecord::SavePot1(const Rules::Pot& pot1) {
  for (int i = 0; i < Rules::kPotSize; ++i) Prefs().SetInt(SU::Key(SU::str_list_top_1, i), pot1[size_t(i)]);
}

Rules::Bracket WorldCupRecord::LoadBracket(const std::string& base, int matches, int def) {
  Rules::Bracket table;
  for (int r = 0; r < 2; ++r)
    for (int m = 0; m < matches; ++m) table[size_t(r)].push_back(Prefs().GetInt(SU::Key2(base, r, m), def));
  return table;
}

// The match count comes from row 0, so row 1 must be at least as long; an empty table writes
// nothing.
void WorldCupRecord::SaveBracket(const std::string& base, const Rules::Bracket& table) {
  for (size_t m = 0; m < table[0].size(); ++m) SaveMatch(base, table, m);
}

void WorldCupRecord::SaveMatch(const std::string& base, const Rules::Bracket& table, size_t match) {
  for (int r = 0; r < 2; ++r) Prefs().SetInt(SU::Key2(base, r, int(match)), table[size_t(r)][match]);
}

Rules::Bracket WorldCupRecord::SidesOfRound(const KnockOutRound& round) {
  // Compares addresses, not text: only a round whose sides refer to kPlayOffSides itself is worked
  // out from the groups.
  if (&round.sides == &kPlayOffSides) return Rules::LastSixteen(LoadGroups(0));
  return LoadBracket(round.sides, round.matches, round.sideDefault);
}
