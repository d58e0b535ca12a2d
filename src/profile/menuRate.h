#pragma once
// The rate prompt of the results screen: five stars, a rate button and a decline button. Four or
// five stars (or the rate button) open the game's store page; any star ends the prompt for good.
#include <string>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/Time.h"

class menuRate : public Component {
 public:
  static inline menuRate* instance = nullptr;
  // The profile key of the prompt's state: 0 until the player taps a star, then kRated. The
  // prompt opens only while it reads 0.
  static constexpr const char* kRateOk = "rateOk";
  static constexpr int kRated = -1;

  // Set by the scene.
  GameObject* panelRate = nullptr;
  std::vector<GameObject*> starYellow;  // the lit star pictures, [0] for the first star
  std::string storeUrl;                 // the game's store page

  int startGame = 0;  // "rateOk" as read at start

  void StarRate(int id);  // id 1..5
  void ButtonOk();
  void ButtonCancel();

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  Sequence waitRate();
  Sequence waitClose();
  void Close();
};
