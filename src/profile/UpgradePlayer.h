#pragma once
// The menu's upgrade panel: the current head's three ability bars, and the one action button that
// buys the head when it is not owned and upgrades it (levels 1 to 10) when it is. It also creates
// every head's stored playing values the first time the menu runs.
#include <string>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class ElementPlayer;

class UpgradePlayer : public Component {
 public:
  static inline UpgradePlayer* instance = nullptr;

  // Scene data, by head id - 1: the base table.
  std::vector<int> point_speed, point_shoot, point_jump;  // base ability points
  std::vector<float> arr_shoot, arr_angle_shoot;          // base shot strength and angle
  // Base run speed and jump strength, derived from the base points when the values are created.
  std::vector<float> arr_speed, arr_jump;
  std::vector<int> arr_money_upgrade;  // price of the upgrade from level L, at L - 1
  std::vector<int> price_buy_head;     // purchase price, by head id - 1

  int m_lvHead = 1;  // level of the current head, refreshed every frame
  int id_buy = 0;    // the head the buy state offers
  Ref<ElementPlayer> obj_buy_player;  // the roster button last tapped in the menu

  // Set by the scene.
  Label* txt_speed = nullptr;
  Label* txt_shoot = nullptr;
  Label* txt_jump = nullptr;
  Image* img_speed = nullptr;
  Image* img_shoot = nullptr;
  Image* img_jump = nullptr;
  Button* btn_upgrade = nullptr;
  Label* txt_money_upgrade = nullptr;
  GameObject* obj_coin = nullptr;
  std::string spr_upgrade;   // the upgrade state's picture
  std::string spr_maxlevel;  // the picture of both the maximum and the buy state

  // The action button's tap: buys or upgrades the current head.
  void ButtonUpgradePlayer();

  // Shows the head's ability bars and labels, and the menu's level and power labels.
  void ShowHeadValues(int headId);
  // Puts the action button into the state that fits the head: buy, upgrade or maximum.
  void ShowActionFor(int headId, bool owned);
  // The head's power figure: the mean of its three stored ability points, rounded down.
  int Power(int headId) const;

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  void CreatePlayerValues();
  void Upgrade(int money, int headId);
  void CountUpgradeAtMaximum();
  void Buy(int money);

  void SetBuyState(int headId);
  void SetUpgradeState(int level);
  void SetMaxState();
  bool InUpgradeState() const;
  int UpgradePrice(int level) const;
  int StoredPoints(const std::string& key, const std::vector<int>& base, int headId) const;
};
