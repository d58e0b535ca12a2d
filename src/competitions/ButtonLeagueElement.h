#pragma once
// One level button of the league map: its level (1-based) and the number it shows.
#include "platform/SceneObjects.h"
#include "platform/UI.h"

class ButtonLeagueElement : public Component {
 public:
  int level_number = 1;
  Label* txt_number_level = nullptr;  // set by the template

  // Starts the level: its opponent is stored for the match set-up and the versus screen.
  void ButtonLeague();
};
