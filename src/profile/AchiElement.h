#pragma once
// One row of the achievement panel: its number, mission, prize and the button that collects the
// prize once the achievement is reached.
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class AchiElement : public Component {
 public:
  int id = 0;  // the achievement number 0..34

  // Set by the scene.
  Label* txt_index = nullptr;
  Label* txt_mission = nullptr;
  Label* txt_coin = nullptr;
  Label* txt_reward = nullptr;
  Image* img_coin = nullptr;
  Image* img_achi = nullptr;
  Image* img_tab = nullptr;
  GameObject* obj_getprize = nullptr;  // the prize button
  GameObject* obj_ok = nullptr;        // the tick of a collected prize

  // The prize button of a reached achievement: marks it collected and pays its coins.
  void ButtonGetPrizeAchi();
};
