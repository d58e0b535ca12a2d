#pragma once
// The league campaign: five leagues of numbered levels, each level one match against a fixed
// opponent. The league screen shows the leagues and, for the chosen one, a map of level buttons;
// the results screen opens the next level (or league) after a win at the top of the ladder.
#include <string>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class LevelMapCamera;

class LeagueController : public Component {
 public:
  static inline LeagueController* instance = nullptr;
  static inline int mode_league = 0;          // the league shown on the map and played
  static inline int number_level_league = 0;  // the level (1-based) of the match being played

  // Opponents of levels 1, 2, …: each league's tier of heads, twice over.
  static const std::vector<int> lst_id_league_C, lst_id_league_B, lst_id_league_A, lst_id_league_SUPER,
      lst_id_league_LEGEN;

  struct League {
    std::string title;
    int levels;
    int numberOffset;  // level i shows numberOffset + i, so numbers run on across the leagues
    const std::vector<int>& opponents;
  };
  static constexpr int kLeagueCount = 5;
  // The league of an index, or nullptr outside 0 … 4.
  static const League* Find(int index);

  static constexpr int kLeagueReward = 1000, kLastLeagueReward = 5000;

  int level_open = 1;  // the highest open level of the league on the map

  // Set by the scene builder.
  std::vector<Button*> lst_btn_league;   // the league list
  std::vector<Button*> lst_btn_league2;  // the map's league badges
  Template obj_level;                    // a level button, carrying a ButtonLeagueElement
  std::vector<GameObject*> level_points; // where level i's button goes: anchor i - 1
  GameObject* LevelsMap = nullptr;
  GameObject* LeagueCanvas = nullptr;
  Label* txt_name_league = nullptr;
  LevelMapCamera* main_camera = nullptr;
  std::string spr_level_lock, spr_level_unlock, spr_level_complete;

  void GrenarateLevelLeague(int total_number_level, int mode);
  void ButtonModeLeague(int md);
  void ButtonBackFromMap();
  void ButtonBackLeague();

  // The results screen's step after a won league match.
  static void Progression();

  // Builds the scene "League".
  static void BuildScene();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ShowLeague(int league);
};
