#pragma once
// One button of a roster: a head in its tier frame and, while the head is not owned, a lock over
// the darkened picture. A tap plays the head's voice and offers the head to the screen shown.
#include <string>

#include "platform/SceneObjects.h"
#include "platform/UI.h"

class ElementPlayer : public Component {
 public:
  // Set by the roster when it creates the button.
  GameObject* lock_player = nullptr;
  Image* img_head = nullptr;
  Image* img_legend = nullptr;  // the tier frame, which is the button's own picture
  int id = 0;  // head id, 1..46
  std::string audioPlayer;

  bool locked() const { return lock_player->activeSelf(); }
  // Hides the lock and shows the head and its frame in full colour.
  void ShowUnlocked();
  // A tap on a locked head where it cannot be chosen: the lock pulses and "LOCKED" rises off it.
  void ShowLockedFeedback();

  void ButtonSelectPlayer();

 private:
  void SelectInWorldCup();
  void SelectInMenu();
  void SelectInSetupStadium();
  void SelectInFriendMatch();
};
