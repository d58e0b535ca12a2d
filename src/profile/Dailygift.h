#pragma once
// The advert gift of the coin panel: a rewarded video pays 350 coins, 10 more for every gift taken
// before, then the button rests for `Minutes` minutes behind a countdown. It also flies coin
// pictures to a coin count for every screen part of the menu that pays coins.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "platform/SceneObjects.h"
#include "platform/Time.h"
#include "platform/UI.h"

class Dailygift : public Component {
 public:
  static inline Dailygift* instance = nullptr;

  // Set by the scene.
  Button* btn_dailygift = nullptr;
  Label* txt_time_daily = nullptr;  // the countdown
  Label* txt_coin_reward = nullptr;
  Label* txt_cantloadvideo = nullptr;   // shown by the adverts when no video can be played
  GameObject* ani = nullptr;            // the part of the button that pulses while it waits for a tap
  GameObject* obj_fly_layer = nullptr;  // a top-most layer over the whole screen for flying coins
  int Minutes = 1;                      // the rest after a gift
  std::string MM, SS;

  // The coins of the next gift after `taken` gifts.
  static int GiftCoins(int taken) { return int(std::min<int64_t>(350 + 10 * int64_t(std::max(taken, 0)), INT_MAX)); }

  void ButtonDailyGift();
  // The completed gift video pays through here: the time, the coins and the count at once.
  void GetGift();
  // Coins burst from `from` and fly to `to` in t seconds, after `delay`. Only a picture: whoever
  // calls it pays the coins.
  void MoveCoin(GameObject& from, float t, GameObject& to, float delay);

 private:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

  void SetAttention(bool on);
  Sequence waitMoveCoin(ObjectRef from, float t, ObjectRef to, float delay);
  void FlyOneCoin(Vec2 from, Vec2 to, float t);

  bool attention_ = false;
};
