#include "competitions/LeagueController.h"

#include "app/SoundManager.h"
#include "competitions/ButtonLeagueElement.h"
#include "competitions/LevelMapCamera.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/StringUtils.h"

using SU = StringUtils;

static StaticReset resetLeague([] {
  LeagueController::instance = nullptr;
  LeagueController::mode_league = 0;
  LeagueController::number_level_league = 0;
});

namespace {

// A tier of heads, first to last, then the same again.
std::vector<int> Twice(int first, int last) {
  std::vector<int> ids;
  for (int round = 0; round < 2; ++round)
    for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// Achievement flags are raised once; presenting and paying them is the achievements panel's job.
void SetAchievement(int id) {
  const std::string key = SU::Key(SU::str_is_achievement, id);
  if (Prefs().GetInt(key) == 0) Prefs().SetInt(key, 1);
}

// A closed league's control ignores taps, shows its first child (the lock) and is greyed out.
void ShowLocked(Button& button, bool locked) {
  button.interactable = !locked;
  button.gameObject().GetChild(0)->SetActive(locked);
  if (locked) button.gameObject().GetComponent<Image>()->color = {0.25f, 0.25f, 0.25f, 0.8f};
}

constexpr Color kLockedNumber{0.55f, 0.55f, 0.55f, 1};

}  // namespace

const std::vector<int> LeagueController::lst_id_league_C = Twice(1, 10);
const std::vector<int> LeagueController::lst_id_league_B = Twice(11, 20);
const std::vector<int> LeagueController::lst_id_league_A = Twice(21, 30);
const std::vector<int> LeagueController::lst_id_league_SUPER = Twice(31, 38);
const std::vector<int> LeagueController::lst_id_league_LEGEN = Twice(39, 46);

const LeagueController::League* LeagueController::Find(int index) {
  static const League leagues[kLeagueCount] = {
      {"AMATEUR LEAGUE", 20, 0, lst_id_league_C},
      {"SEMI-PRO LEAGUE", 20, 20, lst_id_league_B},
      {"PROFESSIONAL LEAGUE", 20, 40, lst_id_league_A},
      {"SUPER LEAGUE", 16, 56, lst_id_league_SUPER},
      {"LEGENDARY LEAGUE", 16, 72, lst_id_league_LEGEN},
  };
  return index >= 0 && index < kLeagueCount ? &leagues[index] : nullptr;
}

void LeagueController::OnCreate() {
  if (!instance) instance = this;
}

void LeagueController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- Opening the league screen ----

void LeagueController::OnStart() {
  mode_league = Prefs().GetInt(SU::str_mode_league, 0);
  for (const std::vector<Button*>* list : {&lst_btn_league, &lst_btn_league2})
    for (size_t b = 0; b < list->size(); ++b) ShowLocked(*(*list)[b], int(b) > mode_league);
  Prefs().SetInt(SU::str_mode_league, mode_league);
  // Once every league is won the screen opens on the list alone, with no map built.
  ShowLeague(mode_league);
}

void LeagueController::ShowLeague(int league) {
  const League* shown = Find(league);
  if (!shown) return;
  txt_name_league->text = shown->title;
  GrenarateLevelLeague(shown->levels, league);
}

// ---- Choosing a league ----

void LeagueController::ButtonModeLeague(int md) {
  main_camera->PlaceAt(main_camera->cameraPos());
  LevelsMap->Show();
  LeagueCanvas->Hide();
  if (md == mode_league) return;  // that map is already built
  mode_league = md;
  ShowLeague(md);
}

void LeagueController::ButtonBackFromMap() {
  LevelsMap->Hide();
  LeagueCanvas->Show();
}

void LeagueController::ButtonBackLeague() {
  Sounds().Play(Sounds().buttonClick);
  Scenes().Load("Menu");
}

// ---- Building the level map ----

void LeagueController::GrenarateLevelLeague(int total_number_level, int mode) {
  // The map's badge names the league whose levels it shows.
  for (size_t b = 0; b < lst_btn_league2.size(); ++b) lst_btn_league2[b]->gameObject().SetActive(int(b) == mode);

  // The buttons of the map built before, shown or not.
  for (GameObject* obj : AllObjects())
    if (obj->tag == "ButtonSelectLeague") Destroy(obj);

  const std::string key = SU::Key(SU::str_level_open, mode);
  level_open = Prefs().GetInt(key, 1);
  Prefs().SetInt(key, level_open);

  const League& league = *Find(mode);
  for (int i = 1; i <= total_number_level && i <= int(level_points.size()); ++i) {
    GameObject& anchor = *level_points[size_t(i - 1)];
    GameObject& level = Spawn(obj_level, anchor.transform.position(), {}, &anchor);
    ButtonLeagueElement& element = *level.GetComponent<ButtonLeagueElement>();
    element.level_number = i;
    element.txt_number_level->text = std::to_string(league.numberOffset + i);

    Image& picture = *level.GetComponent<Image>();
    level.GetComponent<Button>()->interactable = i <= level_open;
    if (i == level_open) {
      picture.sprite = spr_level_unlock;
    } else if (i < level_open) {
      picture.sprite = spr_level_complete;
    } else {
      picture.sprite = spr_level_lock;
      element.txt_number_level->color = kLockedNumber;
    }
  }
}

// ---- Progression ----

void LeagueController::Progression() {
  SettingsStore& p = Prefs();
  const League* league = Find(mode_league);
  // Only a win at the top of the ladder opens anything: replays and lower leagues pay the match alone.
  if (!league || mode_league != p.GetInt(SU::str_mode_league, 0)) return;
  const std::string key = SU::Key(SU::str_level_open, mode_league);
  const int e = number_level_league;
  if (e != p.GetInt(key, 1)) return;

  if (e < league->levels) {
    p.SetInt(key, e + 1);
    return;
  }
  p.SetInt(key, 21);
  const int f = p.GetInt(SU::str_mode_league, 0);
  p.SetInt(SU::str_mode_league, f + 1);
  Coins::Add(f == kLeagueCount - 1 ? kLastLeagueReward : kLeagueReward);
  SetAchievement(12 + f);
}
