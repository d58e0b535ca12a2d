#pragma once
// The main menu's process-wide state: the game mode of everything that follows and the training
// flag. The menu screen itself is built on this class.
#include "platform/SceneObjects.h"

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
  };

  static inline Menu* instance = nullptr;
  static inline MODE mode = MODE::WORLDCUP;
  static inline bool isLoadding = false;  // the start-up loading bar has run in this process
  static inline bool isTraining = false;  // the training course is in charge
};
