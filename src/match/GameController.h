#pragma once
// Runs one match: places both characters and the ball, plays the opening countdown, runs the
// clock, counts goals, pauses play after each goal and kicks off again, plays a golden goal after
// a drawn World Cup knock-out match, and hands over to the results scene.
#include <string>
#include <vector>

#include "platform/Graphic.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class Character2DController;
class AIPlayer;

class GameController : public Component {
 public:
  static inline GameController* Instance = nullptr;  // cleared when its object is destroyed
  static inline int goals = 0;          // the human side's goals in the current or last match
  static inline int goalsConceded = 0;  // the computer side's
  static inline int int_SaveMe = 0;

  // Match state.
  bool Scored = false;      // a goal pause is running
  bool EndMatch = false;    // the match is over
  bool start_game = false;  // the characters may act
  bool isMoveBoss = false;  // the computer opponent may run
  float timeKeepBall = 0;   // seconds since the countdown image was (re)started
  float matchTime = 90;     // match length, then the remaining time in whole seconds
  bool isShowPanelGoldGoal = false;
  int isMatchStage = 1;
  int disMatch = 0;

  // Set by the scene.
  ObjectRef ball, player, playerComputer, aiPlayer;
  Character2DController* playerController = nullptr;
  AIPlayer* aiController = nullptr;
  ObjectRef targetLeft, targetRight;
  Vec3 posCenter{0, 1.5f, 0};
  Label* text_GoalsLeft = nullptr;
  Label* text_GoalsRight = nullptr;
  ObjectRef btnSetting, panelGoldGoal, img_whistle;
  Image* img_timeKeepBall = nullptr;
  std::vector<std::string> time123;  // the four countdown pictures, in order
  ObjectRef stadium, staticGoal;
  std::vector<Template> targetGoal;  // 0: normal goals; 1 and 2: variants
  std::vector<Template> obsPlay;     // obstacle templates
  ObjectRef item;                    // child 0: the x2 button, child 1: the ice button
  ObjectRef obj_stage_survival, obj_time;
  Label* txt_stage = nullptr;
  ObjectRef img_life_player;  // the row of life icons: child i stands for life i + 1
  ObjectRef panelSaveMe, btn_watchvideo, cantLoadAds;

  void ScoredAgainst(bool netOfAIPlayer);
  void RestartMatch();
  void Surrender();
  void ButtonYesGoldGoal();
  void SetupPositionPlayer();

  // The save-me panel of a survival run: decline, or watch a rewarded video for one more life.
  void ButtonExitSaveMe();
  void ButtonWatchAds();
  // Paid by a watched rewarded video: one life back, and the stage carries on.
  void SaveMe();

  // True when the human plays on the left half.
  static bool HumanOnLeft();
  // "final score: 3-1 (you 3, computer 1)": left and right as the score labels show them.
  static std::string ScoreLine(int left, int right, bool humanOnLeft);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnDestroy() override;

  void PlaceGoals(size_t templateIndex);
  void CreatObs();
  void SetUpMode();
  void SetupWinOrLoseWC();
  void SetUpSurvivalStage();
  void AdvanceSurvivalStage();
  void LoseSurvivalLife();
  void GainStageExperience();
  void DimLives(int from);
  void StartGame();
  void Reset();
  void PutBallOnCentre();
  void GoldGoal();
  void FinalCelebration();
  void CountLifetimeGoal();
  void UpdateScoreLabels();
  void SetScoreLabels(const std::string& left, const std::string& right);
  void SetClockLabel(const std::string& text);
  void StartClock();
  void SetDisMatch(int value);

  bool HumanFrozen() const;
  bool OpponentFrozen() const;
  void SetHumanCelebrate(bool on);
  void SetOpponentCelebrate(bool on);
  void SetOpponentHeadShoot(bool on);

  Sequence SetPlayerTrue();
  Sequence waitStartGame();
  Sequence RunMatchTime();
  Sequence ContinueMatch(bool netOfAIPlayer);
  Sequence WaitGoldGoal();
  Sequence waitLoadFullTime();
  Sequence NextSurvival();

  int clock_ = 0;  // id of the running clock sequence
};
