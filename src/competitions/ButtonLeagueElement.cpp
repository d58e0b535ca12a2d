/*
 * Handles a press on a league level: publishes the level, stores its opponent, then opens the
 * stadium set-up.
 */
#include "competitions/ButtonLeagueElement.h"

#include "app/SoundManager.h"
#include "competitions/LeagueController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

void ButtonLeagueElement::ButtonLeague() {
  Sounds().Play(Sounds().buttonClick);
  LeagueController::number_level_league = level_number;
  // Level 1 reads opponents[0]; if no league is found, the stored opponent stays.
  if (const LeagueController::League* league = LeagueController::Find(LeagueController::mode_league))
    Prefs().SetInt(StringUtils::str_value_team_ai_league, league->opponents[size_t(level_number - 1)]);
  Scenes().Load("SetupStadium");
}
