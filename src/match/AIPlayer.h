#pragma once
// The computer opponent of the offline match. Its decisions, tables and re-tuning are the match
// simulation's (sim::OpponentBrain), which plays it from the match's state; what the game adds is
// the difficulty factor of the menu's mode, the player's level and win rate, set into the match's
// config when the match opens.
#include "app/Menu.h"
#include "sim/OpponentBrain.h"

class AIPlayer {
 public:
  // Factors on the running and jump speed.
  using Difficulty = sim::OpponentBrain::Difficulty;
  static Difficulty DifficultyFor(Menu::MODE mode, int levelUser, int win, int draw, int lose);
};
