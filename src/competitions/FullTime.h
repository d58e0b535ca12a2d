#pragma once
// The results screen after every match: shows both sides and the score, pays the coins of the
// match, counts the win, draw or loss, grants experience and user levels, sets the match
// achievements and routes back to the main menu.
#include <string>
#include <vector>

#include "competitions/WorldCupRules.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class FullTime : public Component {
 public:
  static inline FullTime* instance = nullptr;
  // The stake of a pretend online match, set by the online lobby.
  static inline int fakeOfflineReward = 0;
  // The player quit the online match from the in-match menu.
  static inline bool hasLeftOnline = false;
  // The stake of the online match just played was already given back (the opponent left in play):
  // the results screen settles nothing more for it.
  static inline bool stakeRefunded = false;
  // Names and heads of the last online match, filled by the online match view.
  static inline std::string online_player_left_name, online_player_left_name1;
  static inline std::string online_player_right_name, online_player_right_name1;
  static inline int online_player_left_head = 0, online_player_right_head = 0;

  // Win coins before the opponent's rank is counted, and per head id the opponent ranks above.
  static constexpr int kWinReward = 300, kWinRewardPerRank = 30;
  static constexpr int kDrawReward = 150;
  // A survival run pays a base and a sum per stage cleared.
  static constexpr int kSurvivalReward = 150, kSurvivalRewardPerStage = 50;

  int amountMoneyMatch = 0;  // the coins this match pays
  int isMatchStage = 1;      // the World Cup stage counter of this match
  int teamPlayer = 0;        // the player's World Cup team
  WorldCupRules::GroupTable ValueTeam{};
  WorldCupRules::Points ScoreTeam;

  // Set by the scene.
  Label* text_resultGoal = nullptr;
  Label* text_AmoutMoneyMatch = nullptr;
  GameObject* objMoneyMatch = nullptr;
  Label* text_TeamNameLeft = nullptr;
  Label* text_TeamNameRight = nullptr;
  Label* money = nullptr;  // the coin balance
  Image* img_Result = nullptr;
  std::vector<std::string> sp_YouWin, sp_YouDraw, sp_YouLose;
  Image* head_Left = nullptr;
  Image* head_Right = nullptr;
  Image* body_Left = nullptr;
  Image* body_Right = nullptr;
  Image* stadium = nullptr;
  GameObject* obj_result = nullptr;
  GameObject* buttonHome = nullptr;
  // The double-reward offer: the button, its video mark and caption, and the notice shown when no
  // video can be played.
  GameObject* txt_full_time = nullptr;  // the caption over the score
  // A friendly between two people on this device: the winner by side in the banner's place, and
  // a note in the coins' place.
  Label* txt_friendly_result = nullptr;
  Label* txt_friendly_note = nullptr;
  GameObject* btnx2 = nullptr;
  GameObject* btnWatchVideo = nullptr;
  Label* textWatchVideo = nullptr;
  Label* txt_cantloadvideo = nullptr;
  GameObject* btn_continue = nullptr;
  // The end of a survival run: the stages cleared and the control that pays the run, then the
  // controls that start the next run.
  GameObject* obj_survival = nullptr;
  Label* txt_survival_stages = nullptr;
  GameObject* btn_collect_survival = nullptr;
  GameObject* btn_replay = nullptr;
  GameObject* btn_continue_survival = nullptr;
  // The second player of each side in a two-against-two online match.
  GameObject* secondPlayerLeft = nullptr;
  GameObject* secondPlayerRight = nullptr;
  Label* secondPlayerLeftText = nullptr;
  Label* secondPlayerRightText = nullptr;

  // Settles an offline match: coins, record, experience and level.
  void SetupScoreStage();
  // The World Cup's bookkeeping: the knock-out result, and the group table sorted by points.
  void SetupWinOrLoseWC();
  void ListSortScore();

  void ButtonHome();
  void ButtonX2Money();
  void ButtonContinious();
  // Pays the survival run (150 + 50 per stage cleared) and sets up a fresh one.
  void ButtonNoContinueSurvival();
  // A fresh run with the same head, ball and stadium.
  void ButtonReplay();
  // A fresh run from the head choice.
  void ButtonYesContinueSurvival();

  // The coins a win pays against opponent head `teamAI` with player head `teamPlayer`.
  static int WinReward(int teamAI, int teamPlayer);

  // An online match as this device's player finished it, read once from the room on entry.
  enum class OnlineOutcome { Win, Draw, Lose };
  struct OnlineResult {
    int leftGoals = 0, rightGoals = 0;
    int roomCost = 0;  // the stake each player paid
    OnlineOutcome outcome = OnlineOutcome::Draw;
  };
  // Side 0 wins with more left goals or a right side that gave up, side 1 the other way round;
  // equal goals with nobody giving up are a draw.
  static OnlineOutcome OutcomeForSide(int side, int leftGoals, int rightGoals, bool leftSurrender,
                                      bool rightSurrender);
  // What the match room says now; without a room (the connection went) the match's own final
  // score stands and there is no stake to settle.
  static OnlineResult ReadOnlineResult();
  const OnlineResult& onlineResult() const { return online_; }

  static void BuildScene();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // The match's result: its banner, its sides and what it paid.
  void ShowResult();
  // The player's coins, every frame and from the start.
  void ShowCoins();
  void OnDestroy() override;

  void OfferRating();
  void ShowSurvivalRun();
  void ShowFriendly();
  void SetMatchAchievements();
  void PlayResultAndCountOpponent();
  void ShowSides();
  void ShowSide(int headId, Label* name, Image* head, Image* body);
  void ShowBanner(const std::vector<std::string>& pictures);
  void GainUserLevel();
  void AdjustGroupPoints(int playerGain, int opponentLoss);
  void ShowOnlineResult();
  void ShowOnlineSide(const std::string& name, int headId, Label* label, Image* head, Image* body);
  void SettleOnline();

  OnlineResult online_;
  bool settled_ = false;  // Continue has paid this match
};
