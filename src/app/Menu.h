#pragma once
// The main menu: the start-up loading bar on the first start of a process, the player's head,
// coins, level and record, the sound and music toggles, the coin panel and one button per game
// mode. It also holds the process-wide game mode of everything that follows and the training flag.
#include <string>
#include <string_view>
#include <vector>

#include "competitions/WorldCupRules.h"
#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class Menu : public Component {
 public:
  enum class MODE {
    WORLDCUP = 0,
    FRIENDMATCH = 1,
    TRAINING = 2,
    SIRVIVAL = 3,
    LEAGUE = 4,
    DAILY_CHALLENGE = 5,
    ONLINE_MODE = 6,
    FAKE_ONLINE_MODE = 7,
    CHAMPION_CUP = 8,  // the ladder's second legs
  };

  static inline Menu* instance = nullptr;
  static inline MODE mode = MODE::WORLDCUP;
  static inline bool isLoadding = false;  // the start-up loading bar has run in this process
  static inline bool isTraining = false;  // the training course is in charge

  // Set by the scene. The daily-reward and daily-challenge panels' references stay null until
  // those panels are built.
  Label* textMoney = nullptr;
  Label* txt_money_dailygift = nullptr;  // the coin label of the daily-reward panel
  Label* txt_level_user = nullptr;
  Image* img_level_user = nullptr;  // the level bar, filled by the experience gathered
  Label* txt_win = nullptr;
  Label* txt_draw = nullptr;
  Label* txt_lose = nullptr;
  Label* txt_win_rate = nullptr;
  Label* txt_power = nullptr;       // written by the roster and the upgrade panel
  Label* txt_level_head = nullptr;  // likewise
  Image* img_player = nullptr;
  Image* img_body = nullptr;
  Image* img_shoe = nullptr;
  Image* img_star = nullptr;
  Label* name_player = nullptr;
  GameObject* eff_player = nullptr;  // the glow behind the player's head

  Image* soundImg = nullptr;
  Image* musicImg = nullptr;
  std::string soundSprite, muteSoundSprite, musicSprite, muteMusicSprite;

  GameObject* panelLoadding = nullptr;  // the start-up loading screen
  Image* img_Loadding = nullptr;        // its bar
  GameObject* eff_loadding = nullptr;   // the marker riding the bar
  float loadingBarWidth = 0;            // reference units the marker travels
  GameObject* panelLoadScene = nullptr;  // shown for a moment after the bar is full
  GameObject* panelShop = nullptr;       // the coin panel

  // The World Cup as the menu finds it: an abandoned match and the stage, read at start.
  int disMatch = 0;
  int isMatchStage = 1;
  WorldCupRules::GroupTable ValueTeam{};
  WorldCupRules::Points ScoreTeam;
  GameObject* panelAdsPrefs = nullptr;   // the advert consent panel
  Label* txt_money_shop = nullptr;       // its coin count
  GameObject* obj_daily_challenge = nullptr;  // the daily-challenge panel; while open, mode buttons rest
  GameObject* obj_daily_bonus = nullptr;      // the daily-reward calendar, offered when a claim is due
  GameObject* btnMenu = nullptr;              // the mode buttons, hidden while the calendar is offered
  GameObject* pn_achievement = nullptr;       // the achievement panel
  GameObject* money = nullptr;                // the coin display
  Image* img_bg = nullptr;
  std::vector<std::string> sp_BGMenu;  // backgrounds: [0] while loading, [2] the menu

  float time_start_loading = 0;

  // Mode buttons: each sets the mode and loads the mode's first scene.
  void ButtonWorldCup();
  void ButtonFriendMatch();
  void ButtonTraining();
  void ButtonSurvival();
  void ButtonLeague();
  void ButtonOnline();
  void ButtonChampionCup();
  // The first scene of each mode a menu button starts; modes without a scene yet have none.
  static std::string_view FirstScene(MODE m);
  // Whether the mode's button is live: its first scene exists and the mode can be played.
  static bool IsModeAvailable(MODE m);

  void ButtonAddCoins();
  void ButtonOpenShop();
  void ButtonCloseShop();
  void ButtonAchievements();
  void ButtonCloseAchievements();
  void ButtonSound();
  void ButtonMusic();
  // Shows the coin panel without a sound (the control that asked for it already played one).
  void OpenShop();

  // "33%" for one win, draw and loss; " - " before the first match.
  static std::string WinRateText(int wins, int draws, int losses);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  // The coins, the level and the match record: every frame, and from the start.
  void ShowCoinsAndRecord();
  void OnDestroy() override;

  Sequence waitStartLoading();
  void ApplySoundSettings();
  void FinishLoading();
  // The daily-reward calendar is due from 00:00 of the day after the stored claim date. The
  // start-up test counts the time since that date, a re-entry counts whole calendar days.
  static bool DailyBonusDue(bool atStartUp);
  void OfferDailyBonus(bool atStartUp);
  void UpdateLevelBar();
  void ShowPlayer();
  // An abandoned World Cup knock-out match counts as lost 0-3.
  void ForfeitWorldCupMatch();
  // Starts a mode; `advert` asks for a paced interstitial on the way.
  void StartMode(MODE m, bool guarded, bool advert);
};
