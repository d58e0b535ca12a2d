/*
 * Runs the World Cup screen from numbers kept in the settings store. OnStart loads the choice,
 * stage, result and tables, then opens the team choice, the group panel or OpenKnockOut, which
 * rebuilds the bracket. There each round's winners feed the next, so the order is SetupUIPlayOff,
 * WinPlayOff, GetValueTeamRoundOf8, SetUITeamR8_FirtOff, SetupWinR8, SetupBK. Tables are indexed
 * by row or side first and by group or match second; the two-dimensional label arrays are the
 * other way round. The Next buttons turn to a later panel or load SetupStadium for the coming
 * match.
 */
#include "competitions/WCController.h"

#include <algorithm>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "app/UIBuilder.h"
#include "competitions/SetupMatchWC.h"
#include "competitions/WorldCupRecord.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

using SU = StringUtils;
using Record = WorldCupRecord;

namespace {

constexpr Color kPlayerTeam{0.22f, 0.9f, 0.37f};

void Click() { Sounds().Play(Sounds().buttonClick); }

// Heads are numbered from 1, so head 1 reads entry 0. The clamp moves a number outside the list to
// its nearest end: 0 also reads entry 0.
std::string TeamName(int head) {
  const auto& heads = SelectTeam::Instance->AI_Head;
  return GameContent::DisplayName(heads[size_t(std::clamp(head, 1, int(heads.size())) - 1)].name);
}

void SetText(Label* label, const std::string& text) {
  if (label) label->text = text;
}

// A null label is skipped, which lets SetupBK call ShowTeam for the finalists without a goals
// label.
void Mark(Label* label, bool player) {
  if (label) label->color = player ? kPlayerTeam : Color::White();
}

// The button's current picture serves as the confirmed flag, so changing that sprite elsewhere
// also changes what the next press does.
bool ShowsCancel(const Button& button, const Sprite& cancel) {
  return button.gameObject().GetComponent<Image>()->sprite == cancel.art;
}

}  // namespace

// The first controller registers itself and a later one leaves it in place; OnDestroy clears the
// pointer only for the controller it points to.
void WCController::OnCreate() {
  if (!instance) instance = this;
}

void WCController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// ---- Opening the screen ----

void WCController::OnStart() {
  Menu::isTraining = false;
  str_difficul_wc = Prefs().GetString(SU::str_mode_wc, "NORMAL");
  txt_difficul->text = str_difficul_wc;
  if (SoundManager::MusicOn()) {
    Sounds().musicBG->mute = false;
    Sounds().matchLost->Stop();
    Sounds().matchWon->Stop();
  }
  // Fills ValueTeam before OpenKnockOut, which works out the last sixteen from it. GoalsPlayOff
  // below must be loaded by then too.
  GetValueTeam();
  wcPlayer = Prefs().GetInt(SU::value_team_player_wc, 1);
  GoalsPlayOff = Record::LoadBracket(Record::kPlayOffGoals, 8, 0);
  isSelectTeamWC = Prefs().GetInt(Record::kSelectTeam);
  winOrLose = Prefs().GetInt(Record::kWinOrLose);
  isStage1 = Prefs().GetInt(Record::kStage, 1);

  if (isSelectTeamWC != 0) {
    reset->gameObject().Show();
    pn_selecteam->Hide();
    if (isStage1 < 4) {
      for (GameObject* panel : {panelGetPrizeCup, panelPlayOff, panelQuarterFinal, panelCup}) panel->Hide();
      panelStage->Show();
    } else {
      OpenKnockOut();
    }
  } else {
    reset->gameObject().Hide();
    for (GameObject* panel : {panelGetPrizeCup, panelPlayOff, panelQuarterFinal, panelCup, panelStage}) panel->Hide();
    pn_selecteam->Show();
    StartWaiting();
  }
  // Writes the number back, so the default 1 is stored as well when no team was saved.
  Prefs().SetInt(SU::value_team_player_wc, wcPlayer);
  textMoney->text = std::to_string(Prefs().GetInt(SU::str_money));
}

// The team number is read again each frame, so a choice stored while the screen is open reaches
// the colours without a call from outside. Before the draw nothing else is refreshed.
void WCController::OnFrame() {
  wcPlayer = Prefs().GetInt(SU::value_team_player_wc, 1);
  if (isSelectTeamWC == 0) return;
  reset->gameObject().Show();
  LoadColorTeamPlayer();
}

// Ends once the label's object is hidden, but tests that only before each round of three texts, so
// it can go on writing for up to about 1.05 seconds (3 times 0.35) afterwards.
Sequence WCController::SetupWaiting(Label& label) {
  while (label.gameObject().activeSelf()) {
    for (const char* text : {"Select below.", "Select below..", "Select below..."}) {
      co_await Wait(0.35f);
      label.text = text;
    }
  }
}

// The earlier loop is stopped first; otherwise two loops would write to the same label out of
// step.
void WCController::StartWaiting() {
  StopSequence(waitingSequence_);
  waitingSequence_ = StartSequence(SetupWaiting(*txt_select_below));
}

// ---- Team choice and the draw ----

void WCController::ButtonCantSelectPlayer() {
  Click();
  if (ShowsCancel(*btn_select, spr_cancel)) {
    // Must come before StartWaiting below, because the text loop ends at once if its label is
    // hidden.
    txt_select_below->gameObject().Show();
    img_player->transform().parent()->Hide();
    ui::ShowButtonPicture(*btn_select, spr_select.art, "SELECT");
    btn_select->gameObject().Hide();
    btn_start->gameObject().Hide();
    txt_name_player->text = "Select Player";
    ui::SetAttention(btn_select->gameObject(), true);
    StartWaiting();
    return;
  }
  ui::ShowButtonPicture(*btn_select, spr_cancel.art, "CANCEL");
  btn_start->gameObject().Show();
  ui::SetAttention(btn_select->gameObject(), false);
}

void WCController::ButtonNextSelectTeam() {
  Click();
  reset->gameObject().Show();
  for (GameObject* panel : {panelGetPrizeCup, panelPlayOff, panelQuarterFinal, panelCup, pn_selecteam})
    panel->Hide();
  isSelectTeamWC = 1;
  Prefs().SetInt(Record::kSelectTeam, 1);
  // A new tournament starts before its first matchday, whatever an earlier one left behind.
  isStage1 = 1;
  Prefs().SetInt(Record::kStage, 1);
  InstanceValueTeam();
  LoadColorTeamPlayer();
  // SetupMatchWC has its own stage number, so that is put back to 1 before it sets up the matches.
  // Without an instance the step is skipped.
  if (SetupMatchWC* setup = SetupMatchWC::instance) {
    setup->isStage1 = 1;
    setup->SetupMatchStage();
  }
  panelStage->Show();
}

// GetValueTeam at the end reads groups and points back from the store, so the groups must be saved
// and the old points cleared before it.
void WCController::InstanceValueTeam() {
  wcPlayer = Prefs().GetInt(SU::value_team_player_wc, 1);
  list_top_1 = Rules::DrawPot1(wcPlayer);
  Record::SavePot1(list_top_1);
  ValueTeam = Rules::DrawGroups(list_top_1);
  Record::SaveGroups(ValueTeam);
  Record::ClearPoints();
  ScoreTeam = {};
  GetValueTeam();
}

// A group cell with nothing stored becomes head 1. The indices swap between table and labels:
// ValueTeam[2][0] goes to Name_Group[0][2], the third row of group A.
void WCController::GetValueTeam() {
  ValueTeam = Record::LoadGroups(1);
  ScoreTeam = Record::LoadPoints();
  for (size_t g = 0; g < Rules::kGroups; ++g)
    for (size_t r = 0; r < Rules::kRows; ++r) {
      const int head = ValueTeam[r][g];
      SetText(Name_Group[g][r], TeamName(head));
      SetText(Score_Group[g][r], std::to_string(ScoreTeam.Of(head)));
    }
}

// Repaints the other teams too, so a row that was marked for an earlier choice goes back to white.
void WCController::LoadColorTeamPlayer() {
  for (size_t g = 0; g < Rules::kGroups; ++g)
    for (size_t r = 0; r < Rules::kRows; ++r) {
      const bool player = ValueTeam[r][g] == wcPlayer;
      if (player) SetText(Name_Group[g][r], TeamName(wcPlayer));
      Mark(Name_Group[g][r], player);
      Mark(Score_Group[g][r], player);
    }
}

// ---- Difficulty, group panel, back and reset ----

void WCController::ButtonMode() {
  Click();
  obj_diff->SetActive(!obj_diff->activeSelf());
}

void WCController::SelectDiffcult(const std::string& mode) {
  Click();
  obj_diff->Hide();
  str_difficul_wc = mode;
  txt_difficul->text = mode;
  Prefs().SetString(SU::str_mode_wc, mode);
}

void WCController::ButtonNextStage() {
  Click();
  // A lost tournament blocks this button only up to stage 3; from stage 4 it just turns to the
  // bracket.
  if (isStage1 > 3) {
    panelPlayOff->Show();
    panelStage->Hide();
  } else if (winOrLose == 0) {
    Scenes().Load("SetupStadium");
  } else {
    ShowEliminated({panelStage, panelPlayOff});
  }
}

void WCController::ShowEliminated(std::initializer_list<GameObject*> hidden) {
  panelLoseWC->Show();
  for (GameObject* panel : hidden) panel->Hide();
}

void WCController::ButtonBack() {
  Click();
  Scenes().Load("Menu");
}

void WCController::ButtonReset() {
  Click();
  panelReset->Show();
}

void WCController::ButtonNoReset() {
  Click();
  panelReset->Hide();
}

void WCController::ButtonYes() {
  Click();
  SettingsStore& p = Prefs();
  p.SetInt(Record::kStage, 1);
  p.SetInt(Record::kWinOrLose, 0);
  p.SetInt(Record::kSelectTeam, 0);
  p.SetInt(SU::value_team_player_wc, 1);
  p.SetInt(Record::kChampion, 0);
  Record::ClearPoints();
  // Loading the scene makes OnStart read the values stored above, and kSelectTeam 0 brings back
  // the team choice.
  Scenes().Load("WorldCup");
}

// ---- The knock-out stage ----

void WCController::OpenKnockOut() {
  SetupUIPlayOff();
  panelLoseWC->Hide();
  panelStage->Hide();
  const bool out = winOrLose != 0;
  switch (isStage1) {
    case 4:
      panelPlayOff->Show();
      break;
    case 5:
      panelPlayOff->Show();
      WinPlayOff();
      GetValueTeamRoundOf8();
      break;
    case 6:
      panelQuarterFinal->Show();
      panelPlayOff->Hide();
      WinPlayOff();
      GetValueTeamRoundOf8();
      SetUITeamR8_FirtOff();
      SetupWinR8();
      break;
    case 7:
      // At stage 7 a knocked-out player sees the quarter-final panel in place of the cup panel.
      panelQuarterFinal->SetActive(out);
      panelCup->SetActive(!out);
      WinPlayOff();
      GetValueTeamRoundOf8();
      SetUITeamR8_FirtOff();
      SetupWinR8();
      SetupBK();
      break;
    default:
      // Stage 8 alone is not enough for the prize: without the champion flag it shows the
      // elimination panel, as does a stage with no case above.
      if (isStage1 == 8 && Prefs().GetInt(Record::kChampion) == 1) {
        panelGetPrizeCup->Show();
        StartSequence(GetEffectChampion());
        reset->interactable = false;
      } else {
        ShowEliminated({panelPlayOff, panelQuarterFinal, panelCup, panelStage});
      }
      break;
  }
}

void WCController::ShowTeam(Label* name, Label* goals, int head) const {
  SetText(name, TeamName(head));
  Mark(name, head == wcPlayer);
  Mark(goals, head == wcPlayer);
}

// The sides are worked out from the groups each time and then saved. Goals are written only from
// stage 5, since at stage 4 these matches are still to be played.
void WCController::SetupUIPlayOff() {
  ValueTeamPlayOff = Rules::LastSixteen(ValueTeam);
  Record::SaveBracket(Record::kPlayOffSides, ValueTeamPlayOff);
  for (size_t m = 0; m < 8; ++m)
    for (size_t r = 0; r < 2; ++r) {
      ShowTeam(Name_[m][r], Goals_[m][r], ValueTeamPlayOff[r][m]);
      if (isStage1 >= 5) SetText(Goals_[m][r], std::to_string(GoalsPlayOff[r][m]));
    }
}

void WCController::WinPlayOff() {
  listWinR16 = Rules::Winners(ValueTeamPlayOff, GoalsPlayOff);
  for (size_t m = 0; m < listWinR16.size(); ++m) {
    const int winner = listWinR16[m];
    ShowTeam(NameWinPlayOff[m], GoalsWinPlayOff[m], winner);
    // Finds the winner's row to pick its goals: with sides 5 and 12 and goals 1 and 2, winner 12
    // gives row 1 and shows 2.
    const size_t side = winner == ValueTeamPlayOff[1][m] ? 1 : 0;
    SetText(GoalsWinPlayOff[m], std::to_string(GoalsPlayOff[side][m]));
  }
}

void WCController::GetValueTeamRoundOf8() {
  ValueTeamFirtOff = Rules::NextRound(listWinR16);
  Record::SaveBracket(Record::kQuarterFinalSides, ValueTeamFirtOff);
  // A result of 0 leaves the stored opponent as it was.
  if (const int opponent = Rules::OpponentOf(ValueTeamFirtOff, wcPlayer)) Prefs().SetInt(SU::value_team_ai_wc, opponent);
}

// Takes the sides from the store, so GetValueTeamRoundOf8 must have saved them. Missing goals
// count as 0, and the same goals go to two sets of labels.
void WCController::SetUITeamR8_FirtOff() {
  GoalsFirtOff = Record::LoadBracket(Record::kQuarterFinalGoals, 4, 0);
  ValueTeamFirtOff = Record::LoadBracket(Record::kQuarterFinalSides, 4, 1);
  for (size_t q = 0; q < 4; ++q)
    for (size_t r = 0; r < 2; ++r) {
      ShowTeam(Name_TK_[q][r], Goals_TK_[q][r], ValueTeamFirtOff[r][q]);
      SetText(Goals_TK_[q][r], std::to_string(GoalsFirtOff[r][q]));
      SetText(Goals_FirtOff_[q][r], std::to_string(GoalsFirtOff[r][q]));
    }
}

// Pairs the quarter-final winners for the semi-finals and saves the pairs, which SetupBK loads
// again. The goals labels get only their colour here; SetupBK writes their text.
void WCController::SetupWinR8() {
  GoalsFirtOff = Record::LoadBracket(Record::kQuarterFinalGoals, 4, 0);
  listWinR8 = Rules::Winners(ValueTeamFirtOff, GoalsFirtOff);
  ValueTeamQuarterFinals = Rules::NextRound(listWinR8);
  Record::SaveBracket(Record::kSemiFinalSides, ValueTeamQuarterFinals);
  if (const int opponent = Rules::OpponentOf(ValueTeamQuarterFinals, wcPlayer))
    Prefs().SetInt(SU::value_team_ai_wc, opponent);
  for (size_t k = 0; k < listWinR8.size(); ++k) ShowTeam(Name_Win_TK[k], Goals_Win_TK[k], listWinR8[k]);
}

// Label k takes side k % 2 of semi-final k / 2, so label 3 shows row 1 of match 1. This relies on
// SetupWinR8 having filled the names in the same order.
void WCController::SetupBK() {
  GoalsQuarterFinals = Record::LoadBracket(Record::kSemiFinalGoals, 2, 0);
  ValueTeamQuarterFinals = Record::LoadBracket(Record::kSemiFinalSides, 2, 1);
  // The semi-finalists in order: both sides of semi-final 0, then of semi-final 1.
  for (size_t k = 0; k < 4; ++k) SetText(Goals_Win_TK[k], std::to_string(GoalsQuarterFinals[k % 2][k / 2]));
  const std::vector<int> finalists = Rules::Winners(ValueTeamQuarterFinals, GoalsQuarterFinals);
  listWinR4 = {finalists[0], finalists[1]};
  // The opponent in the final is the other finalist; if the player is neither, the stored opponent
  // stays.
  if (listWinR4[0] == wcPlayer) Prefs().SetInt(SU::value_team_ai_wc, listWinR4[1]);
  if (listWinR4[1] == wcPlayer) Prefs().SetInt(SU::value_team_ai_wc, listWinR4[0]);
  ShowTeam(nameLeft, nullptr, listWinR4[0]);
  ShowTeam(nameRight, nullptr, listWinR4[1]);
  for (int i = 0; i < 2; ++i) Prefs().SetInt(SU::Key(Record::kFinalists, i), listWinR4[size_t(i)]);
}

Sequence WCController::GetEffectChampion() {
  co_await Wait(0.25f);
  Spawn(effectChampion, {0, 4, 0});
}

void WCController::ButtonNextPlayOff() {
  Click();
  // From stage 6 this button only turns the page, whatever the result; at stages 4 and 5 the next
  // match starts from here.
  if (isStage1 > 5) {
    SetUITeamR8_FirtOff();
    panelPlayOff->Hide();
    panelQuarterFinal->Show();
  } else if (winOrLose == 0) {
    Scenes().Load("SetupStadium");
  } else {
    ShowEliminated({panelStage, panelPlayOff});
  }
}

void WCController::ButtonBackPlayOff() {
  Click();
  panelStage->Show();
  panelPlayOff->Hide();
  panelQuarterFinal->Hide();
}

void WCController::ButtonNextQuarterFinal() {
  Click();
  // The result is tested before the stage, unlike in ButtonNextPlayOff, so at stage 7 a
  // knocked-out player gets the elimination panel and not the cup panel.
  if (winOrLose != 0) {
    ShowEliminated({panelStage, panelPlayOff, panelQuarterFinal});
  } else if (isStage1 > 6) {
    panelQuarterFinal->Hide();
    panelCup->Show();
  } else {
    Scenes().Load("SetupStadium");
  }
}

void WCController::ButtonBackQuarterFinal() {
  Click();
  panelPlayOff->Show();
  panelQuarterFinal->Hide();
}

void WCController::ButtonNextCup() {
  Click();
  // After a defeat the press gives only the click sound.
  if (winOrLose == 0) Scenes().Load("SetupStadium");
}

void WCController::ButtonBackCup() {
  Click();
  panelCup->Hide();
  panelQuarterFinal->Show();
}
