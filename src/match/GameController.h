#pragma once
// Runs one match on the match simulation: builds its config as the match opens, steps it with the
// person's and the computer's commands, shows its score, clock, golden-goal and save-me panels,
// counts goals for the profile and the survival run, records the replay, and hands over to the
// results scene. Online it only keeps the HUD's flags and the pause for the online view.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/MatchClock.h"
#include "match/MatchPresenter.h"
#include "sim/MatchSim.h"
#include "sim/Replay.h"

#include "platform/Graphic.h"
#include "platform/Rendering.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class Character2DController;
class OnlineMatchView;

class GameController : public Component {
 public:
  static inline GameController* Instance = nullptr;  // cleared when its object is destroyed
  static inline int goals = 0;          // the human side's goals in the current or last match
  static inline int goalsConceded = 0;  // the computer side's
  static inline int int_SaveMe = 0;
  // Where the match is saved as a replay when it ends (empty: not saved).
  static inline std::string recordPath;
  bool computerStandsStill = false;  // tools and tests: the computer's character does nothing
  sim::PlayerCommand computerPresses;  // tools and tests: presses added to the computer's next command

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
  ObjectRef ball, player, playerComputer;
  Character2DController* playerController = nullptr;
  // A friend match for two on this device: player 2's character (on the opponent's side) and
  // its item buttons (children as in `item`); no computer plays.
  Character2DController* secondController = nullptr;
  ObjectRef secondItem;
  Label* text_GoalsLeft = nullptr;
  Label* text_GoalsRight = nullptr;
  Vec3 posCenter{0, 1.5f, 0};  // the ball's kick-off point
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

  // On the simulation: the match, its state and the replay recorded so far (null before start).
  // Online, the state is that of the copy of the room's match that moves the own character.
  sim::MatchSim* sim() { return match_ ? &*match_ : nullptr; }
  const sim::MatchState* state() const;
  const sim::Replay& replay() const { return replay_; }
  int personIndex() const;
  // A person's character's index in the config's player order (player 2's in a match for two).
  int IndexOf(const Character2DController& c) const { return &c == secondController ? secondIndex_ : personIndex_; }
  bool twoPlayers() const { return secondIndex_ >= 0; }
  OnlineMatchView* online = nullptr;  // the online match view (set by the scene in ONLINE_MODE)
  MatchPresenter presenter;  // the ball and the characters' rigs, in the config's player order
  int goalVariant = 0, obstacle = -1;  // as drawn when the match opened

  // The match's own time: it runs while the match is not paused (see MatchClock).
  const std::shared_ptr<const MatchClock>& matchClock() const { return clockShared_; }
  // The pause menu: holds the match (its steps, its clock, the characters' and the ball's
  // animation) or lets it go on where it stopped.
  void PauseMatch(bool paused);
  bool MatchPaused() const { return matchClock_->paused(); }

  void ScoredAgainst(bool netOfAIPlayer);
  void RestartMatch();
  void Surrender();
  void ButtonYesGoldGoal();

  // The save-me panel of a survival run: decline, or watch a rewarded video for one more life.
  void ButtonExitSaveMe();
  void ButtonWatchAds();
  // Paid by a watched rewarded video: one life back, and the stage carries on.
  void SaveMe();

  // True when the human plays on the left half.
  static bool HumanOnLeft();
  // "final score: 3-1 (you 3, computer 1)": left and right as the score labels show them.
  static std::string ScoreLine(int left, int right, bool humanOnLeft, bool twoPeople = false);
  static std::string ScoreLine(const sim::MatchSim& match);  // a recorded or replayed match's line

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
  void CountLifetimeGoal();
  void UpdateScoreLabels();
  void SetScoreLabels(const std::string& left, const std::string& right);
  void SetClockLabel(const std::string& text);
  void SetDisMatch(int value);

  Sequence waitLoadFullTime();
  Sequence NextSurvival();

  std::shared_ptr<MatchClock> matchClock_ = std::make_shared<MatchClock>();
  std::shared_ptr<const MatchClock> clockShared_ = matchClock_;

  // The match on the simulation.
  void OnPhysicsStep() override;
  void StartOnSim();
  void AfterSimChange();  // score, clock, panels and the end, after a step or an action
  void SaveRecord();
  void Relength();
  void StepMatch(bool surrender);
  float shownTime_ = 0;  // the match length or time left last written to matchTime
  void ShowItemsFill();
  std::optional<sim::MatchSim> match_;
  sim::Replay replay_;
  int personIndex_ = 0, computerIndex_ = 1, secondIndex_ = -1;
  std::array<int, 2> knownScore_{};
  bool surrenderNext_ = false, kickedOff_ = false, ended_ = false, itemsShown_ = false;
  uint32_t startedStep_ = 0;  // the step from which the computer may run
};
