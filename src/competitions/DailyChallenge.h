#pragma once
// The daily challenge of the main menu: once a day a head challenges the player for a stake. The
// player places the bet (the stake leaves the coins) and plays one match against the challenger;
// the results screen pays twice the stake for a win and the stake back for a draw. Challengers
// come in head order, one per placed bet, so the stake grows from challenge to challenge.
#include <string>

#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class DailyChallenge : public Component {
 public:
  static inline DailyChallenge* instance = nullptr;
  // The stake of the challenge on offer, 0 until the pop-up was prepared in this run. Only memory
  // holds it, so a bet is settled in the run that placed it.
  static inline int reward_daily_challenge = 0;

  static int Stake(int challenger) { return 250 * challenger + 250; }

  // Set by the scene.
  GameObject* obj_daily_challenge = nullptr;  // the pop-up
  Image* img_head = nullptr;
  Image* img_body = nullptr;
  Image* img_shoe = nullptr;
  Label* txt_messenger = nullptr;
  Label* txt_coin_placeabet = nullptr;
  Label* txt_reward = nullptr;
  GameObject* obj_btn_start = nullptr;  // its first child's picture says what a press does
  GameObject* obj_btn_cancel = nullptr;
  GameObject* obj_coin_reward = nullptr;  // where the stake's coins fly
  GameObject* obj_btn_challenge = nullptr;  // the menu control that reopens the pop-up
  GameObject* obj_stake = nullptr;          // the stake on offer, with its caption and coin
  Label* txt_terms = nullptr;               // what the bet costs and what the match pays, in words
  GameObject* obj_daily_bonus = nullptr;    // the daily-reward calendar, which goes first
  std::string spr_Start;

  void ButtonDailyChallenge();
  void ButtonCancel();
  void ButtonStart();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnFrame() override;

  void OfferChallenge(int challenger);
  void ShowTerms(bool betPlaced);
  void PlaceBet();
  Sequence Addcoin(float t, int money);

  bool stakePending_ = false;  // the bet is placed and its stake not taken yet
  bool waitingForCalendar_ = false;  // offered while the calendar was open: shown once it closes
};
