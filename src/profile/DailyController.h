#pragma once
// The daily-reward calendar on the main menu: fourteen days claimed one per calendar day, coins
// growing by day, a head as the prize of day 7 and day 14 (their coins when every candidate head is
// owned), the claim, the double claim after a rewarded video, and the card that presents a head
// won.
#include <functional>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class DailyLoginBonus;

class DailyController : public Component {
 public:
  static inline DailyController* instance = nullptr;
  static constexpr int kDays = 14;
  static constexpr int kHeadDay7 = 6, kHeadDay14 = 13;  // day indices with a head as the prize

  int number_daily = 0;                       // today's index 0..13
  int number_coint_reward = 0;                // today's coins
  std::vector<int> lst_open_daily_6;          // heads 21..30 not owned yet
  std::vector<int> lst_open_daily_13;         // heads 31..46 not owned yet
  DailyLoginBonus* obj_btn_getnow = nullptr;  // today's item
  float targetRotation = 0;

  // Set by the scene.
  GameObject* cont = nullptr;  // the day items' container
  std::function<DailyLoginBonus&(GameObject& parent)> prf_dailyreward;
  Button* btn_getprize = nullptr;    // claims the day's prize
  Button* btn_getprize_2 = nullptr;  // claims it doubled after a rewarded video
  GameObject* obj_getx2 = nullptr;   // the double claim's group, not offered on head days
  // The head card and its layer: a backdrop darkened behind the card, the card's shine and its OK
  // button.
  GameObject* obj_open_head = nullptr;
  Image* img_open_head_backdrop = nullptr;
  GameObject* card_head = nullptr;
  GameObject* eff_card_shine = nullptr;
  GameObject* btn_card_ok = nullptr;
  Image* img_head = nullptr;
  Image* img_star = nullptr;
  Label* txt_name = nullptr;
  Label* txt_power = nullptr;
  GameObject* obj_coin_taget = nullptr;    // the menu's coin count: the advert gift flies there
  GameObject* obj_coin_taget_2 = nullptr;  // the panel's coin count: claims fly there
  GameObject* obj_cant_ads = nullptr;      // shown when the video cannot be played
  GameObject* raylight_1 = nullptr;
  GameObject* raylight_2 = nullptr;
  GameObject* btnMenu = nullptr;  // the menu's buttons, shown again once the panel closes

  // The coins of day index d: 1000 + 100 d. A head day without candidates pays these too.
  static int CoinPrize(int d) { return 1000 + 100 * d; }

  void ButtonGetPrize();
  void ButtonGetPrizeX2();
  // The completed double-coins video pays through here.
  void GetPrizeX2();
  void ButtonOK();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void ResetCandidates();
  std::vector<int>* CandidatesOf(int d);
  bool IsHeadDay(int d);
  void ShowDay(DailyLoginBonus& item, int d);
  void MarkTodayClaimed();
  // Gives today's head when today is a head day with a candidate left; returns it, or 0.
  int GiveHead();
  void AdvanceDay();
  void PayCoins(int coins);

  Sequence waitClosePanel();
  Sequence waitOpenHead(int head);

  std::vector<DailyLoginBonus*> days_;
};
