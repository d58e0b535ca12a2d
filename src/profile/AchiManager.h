#pragma once
// The achievement panel of the main menu: one row per achievement with its mission and coin
// prize, the number of prizes collected and of prizes waiting (shown on the badge of the menu's
// achievement button). The states are read once, when the menu starts.
#include <functional>
#include <string>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class AchiElement;

class AchiManager : public Component {
 public:
  static inline AchiManager* instance = nullptr;
  // The stored state of an achievement: "is_achievement" + n.
  static constexpr int kLocked = 0, kReached = 1, kCollected = 2;

  // Set by the scene: the missions and prizes by achievement number, the list and its row
  // template, the counters and the pictures of locked and reached rows.
  std::vector<std::string> str_mission;
  std::vector<int> number_reward;
  GameObject* content_achi_scroll = nullptr;
  std::function<AchiElement&(GameObject& parent)> prf_achi;
  Label* txt_number_achieved = nullptr;       // prizes collected
  Label* txt_number_open_get_achi = nullptr;  // prizes waiting; its parent is the badge
  std::string spr_tab_gray, spr_tab_while;
  std::string spr_achi_gray, spr_achi_while;
  std::string spr_getprize_gray, spr_getprize_while;

  std::vector<int> lst_is_getAchi;  // the states read at start

  // One more prize collected and one fewer waiting, from the numbers the counters show.
  void CountCollected();
  void FlyCoins(Image& from);
  void PayCoins(int coins);

  // The whole number a label shows; 0 when it shows none.
  static int NumberOf(const Label& label);

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void ShowCounters(int collected, int waiting);
  void ShowRow(AchiElement& row, int state);
};
