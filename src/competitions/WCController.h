#pragma once
// The World Cup screen: the choice of a team and a difficulty, the draw into eight groups, the
// group panel with the next matchday, and the knock-out bracket stage by stage up to the champion
// panel. Its whole state lives in the profile store (WorldCupRecord).
#include <array>
#include <string>
#include <vector>

#include "competitions/WorldCupRules.h"
#include "platform/Graphic.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class WCController : public Component {
 public:
  using Rules = WorldCupRules;
  template <size_t N>
  using Labels = std::array<Label*, N>;

  static inline WCController* instance = nullptr;
  static inline std::string str_difficul_wc = "NORMAL";  // "HARD" places obstacles on the pitch

  // Read when the screen opens.
  int wcPlayer = 1;
  int isSelectTeamWC = 0;
  int winOrLose = 0;
  int isStage1 = 1;
  Rules::GroupTable ValueTeam{};
  Rules::Points ScoreTeam;
  Rules::Pot list_top_1{};
  Rules::Bracket ValueTeamPlayOff, GoalsPlayOff, ValueTeamFirtOff, GoalsFirtOff, ValueTeamQuarterFinals,
      GoalsQuarterFinals;
  std::vector<int> listWinR16, listWinR8;
  std::array<int, 2> listWinR4{};

  // Set by the scene. The team choice: its head display (img_player's parent) and controls.
  GameObject* pn_selecteam = nullptr;
  Label* txt_name_player = nullptr;
  Image* img_player = nullptr;
  Image* img_body = nullptr;
  Image* img_star = nullptr;
  Label* txt_select_below = nullptr;
  Button* btn_select = nullptr;
  Sprite spr_select;  // named "btnSelect"
  Sprite spr_cancel;  // named "btnCancel": the team is confirmed
  Button* btn_start = nullptr;
  GameObject* obj_diff = nullptr;
  Label* txt_difficul = nullptr;
  Button* reset = nullptr;
  Label* textMoney = nullptr;

  GameObject *panelStage = nullptr, *panelPlayOff = nullptr, *panelQuarterFinal = nullptr, *panelCup = nullptr,
             *panelLoseWC = nullptr, *panelGetPrizeCup = nullptr, *panelReset = nullptr;

  // The group panel: per group A to H (Name_A … Name_H, Score_A … Score_H) one label per row.
  std::array<Labels<4>, 8> Name_Group{}, Score_Group{};
  // The last sixteen: per match both sides and goals, and the winner.
  std::array<Labels<2>, 8> Name_{}, Goals_{};
  Labels<8> NameWinPlayOff{}, GoalsWinPlayOff{};
  // The quarter-finals, then the four semi-finalists with their semi-final goals.
  std::array<Labels<2>, 4> Name_TK_{}, Goals_TK_{}, Goals_FirtOff_{};
  Labels<4> Name_Win_TK{}, Goals_Win_TK{};
  Label* nameLeft = nullptr;
  Label* nameRight = nullptr;
  Template effectChampion;

  static void BuildScene();

  Sequence SetupWaiting(Label& label);
  void ButtonCantSelectPlayer();
  void ButtonNextSelectTeam();
  void ButtonMode();
  void SelectDiffcult(const std::string& mode);
  void InstanceValueTeam();
  void GetValueTeam();
  void LoadColorTeamPlayer();
  void ButtonNextStage();
  void ButtonBack();
  void ButtonReset();
  void ButtonNoReset();
  void ButtonYes();

  // The knock-out stage.
  void SetupUIPlayOff();
  void WinPlayOff();
  void GetValueTeamRoundOf8();
  void SetUITeamR8_FirtOff();
  void SetupWinR8();
  void SetupBK();
  Sequence GetEffectChampion();
  void ButtonNextPlayOff();
  void ButtonBackPlayOff();
  void ButtonNextQuarterFinal();
  void ButtonBackQuarterFinal();
  void ButtonNextCup();
  void ButtonBackCup();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void OpenKnockOut();
  void ShowEliminated(std::initializer_list<GameObject*> hidden);
  void StartWaiting();
  void ShowTeam(Label* name, Label* goals, int head) const;

  int waitingSequence_ = 0;
};
