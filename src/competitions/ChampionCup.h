#pragma once
// The Champion Cup: a ladder of eight two-legged ties against computer opponents. The first leg
// of each tie comes already played (the opponent has scored 0 to 2, the player none); the player
// plays the second leg, and the total of both legs decides. The screen shows the past, current
// and future ties, starts the current tie's match, offers a new ladder after a lost tie and
// shows the cup with fireworks once the ladder is won; the cup's prize is paid once per ladder.
#include <array>
#include <string>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class ChampionCup : public Component {
 public:
  static inline ChampionCup* instance = nullptr;

  static constexpr int kTies = 8;
  static constexpr int kMarkers = kTies + 1;
  static constexpr std::array<int, 16> kOpponentPool{29, 28, 26, 14, 31, 24, 5, 27, 9, 6, 25, 4, 1, 12, 11, 3};

  // Profile keys; the indexed ones take the tie number.
  struct Keys {
    static inline const std::string setupRoundChampionCup = "setupRoundChampionCup";
    static inline const std::string matchChampion = "matchChampion";
    static inline const std::string listAIRound = "listAIRound";
    static inline const std::string listScoreAI_1 = "listScoreAI_1";
    static inline const std::string listScorePlayer_1 = "listScorePlayer_1";
    static inline const std::string listScoreAI_2 = "listScoreAI_2";
    static inline const std::string listScorePlayer_2 = "listScorePlayer_2";
    static inline const std::string prizeChampionCup = "prizeChampionCup";  // 1 once this ladder's prize is paid
  };

  // The opponent of the tie being played, for the versus screen and the match.
  static int CurrentOpponent();
  // The results screen's step: records the second leg of the current tie and moves on to the
  // next tie when the player's total is not below the opponent's.
  static void RecordSecondLeg(int goals, int goalsConceded);
  // Whether tie i was lost on the total of both legs, and whether the ladder ended on a lost tie.
  static bool TieLost(int i);
  static bool LadderLost();

  // Per tie, set by the scene.
  struct Tie {
    Image* head_AI = nullptr;
    Image* body_AI = nullptr;
    Image* shoe_AI = nullptr;
    GameObject* listGameobjectAI = nullptr;  // the opponent's pictures
    GameObject* hidePlayer = nullptr;        // the cover of a future tie
    Label* textScoreAI_1 = nullptr;
    Label* textScorePlayer_1 = nullptr;
    Label* textScoreAI_2 = nullptr;
    Label* textScorePlayer_2 = nullptr;
    Label* textTotalAI = nullptr;
    Label* textTotalPlayer = nullptr;
    Label* winOrLose = nullptr;
    Label* dauGach = nullptr;
    Label* textLose1 = nullptr;
  };
  std::array<Tie, kTies> ties;
  std::vector<int> listAIRound;  // the opponents in tie order
  std::array<Image*, kMarkers> img_target{};
  std::array<std::string, 2> sp_target;  // not reached yet, reached
  std::string sp_target_current, sp_target_lost;  // where the player stands; after a lost tie
  ScrollList* content = nullptr;          // the scrolling ladder
  Label* txt_Money = nullptr;
  GameObject* btnStart = nullptr;  // hidden once the ladder is finished
  GameObject* panelRenew = nullptr;
  GameObject* panelCup = nullptr;
  Template effect_Fireword;

  void SetupAIRound();
  void ButtonStart();
  void ButtonBack();
  void ButtonRenew();
  void ButtonGetPrize();
  Sequence GetEffectFireword();

  static void BuildScene();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // The player's coins, every frame and from the start.
  void ShowCoins();
  void OnDestroy() override;

  void ShowTie(int i, int current, bool ladderLost);
};
