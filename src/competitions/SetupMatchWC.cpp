/*
 * Works out who plays on the coming World Cup matchday, starting from the stored stage and teams.
 * OnStart reads the stage, and in World Cup mode with a team selected SetupMatchStage fills the
 * shared matchday list or, at stage 4, only finds the opponent. BuildMatchday hands the opponent
 * over through the settings store, so it has to run before wcAI is read back.
 */
#include "competitions/SetupMatchWC.h"

#include "app/Menu.h"
#include "competitions/WorldCupRecord.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

using SU = StringUtils;
using Rules = WorldCupRules;

static StaticReset resetSetupMatchWC([] {
  SetupMatchWC::instance = nullptr;
  SetupMatchWC::matchday = {};
});

void SetupMatchWC::OnCreate() {
  if (!instance) instance = this;
}

void SetupMatchWC::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SetupMatchWC::OnStart() {
  isStage1 = Prefs().GetInt(WorldCupRecord::kStage, 1);
  wcAI = Prefs().GetInt(SU::value_team_ai_wc, 1);
  if (Menu::mode == Menu::MODE::WORLDCUP && Prefs().GetInt(WorldCupRecord::kSelectTeam) != 0) SetupMatchStage();
}

void SetupMatchWC::OnFrame() { wcPlayer = Prefs().GetInt(SU::value_team_player_wc, 1); }

void SetupMatchWC::SetupMatchStage() {
  wcPlayer = Prefs().GetInt(SU::value_team_player_wc, 1);
  if (isStage1 >= 1 && isStage1 <= 3) {
    matchday = BuildMatchday(isStage1, 1);
    wcAI = Prefs().GetInt(SU::value_team_ai_wc, 1);
  } else if (isStage1 == 4) {
    const int opponent = Rules::OpponentOf(Rules::LastSixteen(WorldCupRecord::LoadGroups(1)), wcPlayer);
    // A result of 0 leaves both wcAI and the stored opponent as they were.
    if (opponent != 0) {
      wcAI = opponent;
      Prefs().SetInt(SU::value_team_ai_wc, wcAI);
    }
  }
}

Rules::Matchday SetupMatchWC::BuildMatchday(int stage, int groupDefault) {
  Rules::Matchday day =
      Rules::Pairings(WorldCupRecord::LoadGroups(groupDefault), WorldCupRecord::LoadPot1(), stage);
  // Takes the player's own match out of the day, so the returned lists hold computer matches only.
  const int opponent = Rules::TakePlayerMatch(day, Prefs().GetInt(SU::value_team_player_wc, 1));
  if (opponent != 0) Prefs().SetInt(SU::value_team_ai_wc, opponent);
  return day;
}
