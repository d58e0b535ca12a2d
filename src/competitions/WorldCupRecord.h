#pragma once
// Where the World Cup keeps its tables in the profile store, so the tournament survives leaving
// the screen and restarting the game. Two-index keys are written "valueTeam[2,5]".
#include <string>

#include "competitions/WorldCupRules.h"

class WorldCupRecord {
 public:
  using Rules = WorldCupRules;

  static inline const std::string kStage = "isStage1";
  static inline const std::string kWinOrLose = "WinOrLose";
  static inline const std::string kChampion = "champion";
  static inline const std::string kSelectTeam = "isSelectTeamWC";
  static inline const std::string kDisMatch = "disMatch";
  static inline const std::string kGroups = "valueTeam[";
  static inline const std::string kPoints = "scoreTeam[";
  static inline const std::string kPlayOffSides = "ValueTeamPlayOff[";
  static inline const std::string kPlayOffGoals = "GoalsPlayOff[";
  static inline const std::string kQuarterFinalSides = "ValueTeamFirtOff[";
  static inline const std::string kQuarterFinalGoals = "GoalsFirtOff[";
  static inline const std::string kSemiFinalSides = "ValueTeamQuarterFinals[";
  static inline const std::string kSemiFinalGoals = "GoalsQuarterFinals[";
  static inline const std::string kFinalists = "listWinR4";
  static inline const std::string kFinalGoals = "Number_Goals_CK";

  // The knock-out rounds that have computer matches: the last sixteen (stage 5), the
  // quarter-finals (6) and the semi-finals (7).
  struct KnockOutRound {
    int matches;
    const std::string& sides;
    const std::string& goals;
    int sideDefault;  // missing side cells read as this
  };
  // The round whose match stage `stage` plays, or null for any other stage.
  static const KnockOutRound* RoundOfStage(int stage);

  static Rules::GroupTable LoadGroups(int def);
  static void SaveGroups(const Rules::GroupTable& groups);
  static Rules::Points LoadPoints();
  static void SavePoints(int head, const Rules::Points& points);
  static void ClearPoints();
  static Rules::Pot LoadPot1();
  static void SavePot1(const Rules::Pot& pot1);

  static Rules::Bracket LoadBracket(const std::string& base, int matches, int def);
  static void SaveBracket(const std::string& base, const Rules::Bracket& table);
  static void SaveMatch(const std::string& base, const Rules::Bracket& table, size_t match);

  // The sides of a knock-out round as a match or the results screen sees them: the last sixteen
  // formed from the stored group table, the later rounds as stored.
  static Rules::Bracket SidesOfRound(const KnockOutRound& round);
};
