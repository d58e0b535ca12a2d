#pragma once
// The room's command messages for the local player's commands: the held run becomes
// "start_move_left"/"stop_move_left" and "start_move_right"/"stop_move_right" as it changes, and
// each press its own message ("jump", "shoot_ball", "shoot_fire", "use_x2", "use_ice").
#include <string>
#include <vector>

#include "sim/PlayerCommand.h"

class CommandMessages {
 public:
  // The messages for one step's command, in the order the room should act on them.
  std::vector<std::string> For(const sim::PlayerCommand& command);
  // What the room was last told the run is.
  int run() const { return run_; }

 private:
  int run_ = 0;
};
