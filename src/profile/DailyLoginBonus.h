#pragma once
// One day of the daily-reward calendar: its day label, coin prize, tick, and for the two head days
// the head picture with a question mark over it until the head is won. The calendar decides which
// look a day takes; the item only knows how to show it.
#include <string>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class DailyLoginBonus : public Component {
 public:
  // Set by the template that builds the item.
  Label* txt_day = nullptr;
  Label* txt_numbercoin_reward = nullptr;
  GameObject* obj_ok = nullptr;  // the tick of a claimed day
  Image* obj_head = nullptr;     // the head prize; its first child is the question mark
  std::string spr_ok_daily;      // the item picture of claimed days and today
  Image* img_coin = nullptr;
  Button* button = nullptr;  // only today's item takes taps

  // "Day " + (d + 1) in white with the tick, not tappable; a claimed head day shows its head (a
  // sprite name) in full colour, a claimed coin day (or a head day whose prize was coins) the tick
  // alone.
  void ShowClaimed(int d, const std::string& wonHead = {});
  // "Claim now " in green, the prize in yellow, tappable.
  void ShowToday(int coins);
  // "Day " + (d + 1), not tappable.
  void ShowFuture(int d);
  // A head day before its claim: the prize head as a dark shape under the question mark, in place
  // of the coins.
  void ShowHeadPrize(const std::string& silhouette);
  // The head just won on today's item, in full colour without the question mark.
  void ShowWonHead(const std::string& head);

 private:
  GameObject* QuestionMark() const { return obj_head->gameObject().GetChild(0); }
  void HideCoins();
};
