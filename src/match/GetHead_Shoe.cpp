/*
 * Chooses the heads of both sides from the match mode and puts their pictures, shoes and names on
 * the renderers and labels the scene wired. On start the ids from TeamsForMode are stored first,
 * since the picture step reads teamAI; shoes, names and pictures follow. Names come from
 * NamesForMode, a separate table with defaults of its own, so a mode added to one needs a decision
 * in the other. Catalogue art is read through SelectTeam::Instance; without it the pictures stay
 * as they are and the names are empty.
 */
#include "match/GetHead_Shoe.h"

#include "app/GameContent.h"
#include "app/Loadding.h"
#include "app/SelectTeam.h"
#include "competitions/ChampionCup.h"
#include "competitions/FriendMatchController.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

static StaticReset resetGetHeadShoe([] { GetHead_Shoe::instance = nullptr; });

namespace {

using MODE = Menu::MODE;
using SU = StringUtils;

int Pref(const std::string& key, int def) { return Prefs().GetInt(key, def); }

// The survival run's current opponent.
int SurvivalOpponent() {
  const int match = Pref(SU::match_survival, 0);
  const auto& list = SelectTeam::lst_id_ai;
  // A run count outside the list gives 0, which ById treats as no head: with 5 opponents, match 4
  // takes the last and match 5 gives 0.
  return match >= 0 && match < int(list.size()) ? list[match] : 0;
}

// A catalogue entry for a head id; null for an id outside it (an id of 0 stands for "no head").
const Sprite* ById(const std::vector<Sprite>& catalogue, int headId) {
  // Ids count from 1 and the vector from 0: in a catalogue of 3, id 3 gives element 2 and id 4
  // gives null.
  return headId >= 1 && headId <= int(catalogue.size()) ? &catalogue[headId - 1] : nullptr;
}

void Show(SpriteRenderer* picture, const Sprite* sprite) {
  if (picture && sprite) picture->sprite = sprite->art;
}

// A side's name label and, where it has one, its head picture.
void ShowSide(Label* label, Image* picture, int headId) {
  // The label is written even for an unknown head and then becomes empty, while the picture below
  // keeps its old sprite.
  if (label) label->text = GetHead_Shoe::HeadName(headId);
  const Sprite* head = SelectTeam::Instance ? ById(SelectTeam::Instance->AI_Head, headId) : nullptr;
  if (picture && head) picture->sprite = head->art;
}

// A friend match's other side: the computer's head, or player 2's in a match for two.
const std::string& SecondSideKey() {
  return FriendMatchController::TwoPlayerMatch() ? SU::id_player2 : SU::value_team_ai_friendmatch;
}

}  // namespace

GetHead_Shoe::HeadIds GetHead_Shoe::TeamsForMode(MODE mode) {
  switch (mode) {
    case MODE::WORLDCUP: return {Pref(SU::value_team_player_wc, 0), Pref(SU::value_team_ai_wc, 0)};
    case MODE::FRIENDMATCH: return {Pref(SU::id_player, 0), Pref(SecondSideKey(), 0)};
    case MODE::SIRVIVAL: return {Pref(SU::id_player, 0), SurvivalOpponent()};
    case MODE::LEAGUE: return {Pref(SU::id_player, 0), Pref(SU::str_value_team_ai_league, 0)};
    // The stored number is one above the head id: 5 means head 4, and an unset one gives 1 - 1 =
    // 0, no head.
    case MODE::DAILY_CHALLENGE: return {Pref(SU::id_player, 0), Pref(SU::str_nunber_daily_challenge, 1) - 1};
    case MODE::FAKE_ONLINE_MODE: return {Loadding::teamPlayer, Loadding::teamAI};
    case MODE::CHAMPION_CUP: return {Pref(SU::id_player, 0), ChampionCup::CurrentOpponent()};
    default: return {};
  }
}

GetHead_Shoe::HeadIds GetHead_Shoe::NamesForMode(MODE mode) {
  switch (mode) {
    case MODE::WORLDCUP: return {Pref(SU::value_team_player_wc, 1), Pref(SU::value_team_ai_wc, 1)};
    case MODE::FRIENDMATCH: return {Pref(SU::id_player, 1), Pref(SecondSideKey(), 1)};
    case MODE::TRAINING:
      return {Pref(SU::value_team_player_friendmatch, 1), Pref(SU::value_team_ai_friendmatch, 1)};
    case MODE::SIRVIVAL: return {Pref(SU::id_player, 0), SurvivalOpponent()};
    case MODE::LEAGUE: return {Pref(SU::id_player, 1), Pref(SU::str_value_team_ai_league, 1)};
    case MODE::DAILY_CHALLENGE: return {Pref(SU::id_player, 0), Pref(SU::str_nunber_daily_challenge, 1) - 1};
    case MODE::CHAMPION_CUP: return {Pref(SU::id_player, 1), ChampionCup::CurrentOpponent()};
    default: return {1, 1};
  }
}

// Keeps s unless it collides, then steps one down, or up from 0 so that the index never turns
// negative: r = s = 5 gives 4, r = s = 0 gives 1.
int GetHead_Shoe::OpponentShoe(int r, int s) {
  if (s != r) return s;
  return s == 0 ? 1 : s - 1;
}

std::string GetHead_Shoe::HeadName(int headId) {
  const Sprite* head = SelectTeam::Instance ? ById(SelectTeam::Instance->AI_Head, headId) : nullptr;
  return head ? GameContent::DisplayName(head->name) : std::string();
}

void GetHead_Shoe::OnCreate() {
  if (!instance) instance = this;
}

void GetHead_Shoe::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GetHead_Shoe::OnStart() {
  const HeadIds teams = TeamsForMode(Menu::mode);
  teamPlayer = teams.player;
  teamAI = teams.ai;
  SetShoes();
  SetNames();
  SetPictures();
}

void GetHead_Shoe::SetShoes() {
  randomShoePlayer = RandomInt(0, 8);
  const int s = RandomInt(0, 8);
  if (!SelectTeam::Instance) return;
  const std::vector<Sprite>& shoes = SelectTeam::Instance->sp_shoe;
  // An index past the end of the shoe list becomes null, and Show then leaves that shoe's picture
  // alone. Only the upper end needs this check.
  const auto at = [&](int i) { return i < int(shoes.size()) ? &shoes[i] : nullptr; };
  Show(shoePlayer, at(randomShoePlayer));
  Show(shoeAI, at(OpponentShoe(randomShoePlayer, s)));
}

void GetHead_Shoe::SetNames() {
  const HeadIds names = NamesForMode(Menu::mode);
  // The labels belong to screen sides, not to players, so the ids are swapped here: with human 3
  // and opponent 7, left is 3 when leftOrRight is 1, otherwise 7.
  const bool humanLeft = Loadding::leftOrRight == 1;
  const int left = humanLeft ? names.player : names.ai, right = humanLeft ? names.ai : names.player;
  switch (Menu::mode) {
    case MODE::SIRVIVAL:
      // Survival names the sides on labels of its own, shown in this mode only.
      ShowSide(txt_nameTeam_left_survival, img_headLeft, left);
      ShowSide(txt_nameTeam_right_survival, img_headRight, right);
      for (Label* name : {txt_nameTeam_left_survival, txt_nameTeam_right_survival})
        if (name) name->gameObject().Show();
      break;
    case MODE::FAKE_ONLINE_MODE:
      // This mode takes its ids straight from Loadding, because NamesForMode has no case for it
      // and would return 1 for both sides.
      ShowSide(nameTeamAI, img_headLeft, humanLeft ? Loadding::teamPlayer : Loadding::teamAI);
      ShowSide(nameTeamPlayer, img_headRight, humanLeft ? Loadding::teamAI : Loadding::teamPlayer);
      break;
    default:  // online matches overwrite both labels every frame with the room players' names
      ShowSide(nameTeamAI, img_headLeft, left);
      ShowSide(nameTeamPlayer, img_headRight, right);
      break;
  }
}

void GetHead_Shoe::SetPictures() {
  if (!SelectTeam::Instance) return;
  const SelectTeam& cat = *SelectTeam::Instance;
  const int human = Pref(SU::id_player, 1);
  Show(headPlayer, ById(cat.AI_Head, human));
  Show(bodyPlayer, ById(cat.sp_Body, human));
  if (Menu::mode == MODE::ONLINE_MODE) return;  // the room's heads are drawn by the online view
  // In a mode TeamsForMode doesn't list, such as training, teamAI is 0, so both lookups give null
  // and the opponent's present art stays.
  Show(headAI, ById(cat.AI_Head, teamAI));
  Show(bodyAI, ById(cat.sp_Body, teamAI));
}
