/*
 * Remembers the run direction between calls, so a held run yields messages only on the step where
 * it changes.
 */
#include "online/CommandMessages.h"

std::vector<std::string> CommandMessages::For(const sim::PlayerCommand& c) {
  std::vector<std::string> out;
  const int run = c.run < 0 ? -1 : c.run > 0 ? 1 : 0;
  // Turning from left (-1) straight to right (1) gives "stop_move_left", then "start_move_right".
  if (run != run_) {
    if (run_ < 0) out.push_back("stop_move_left");
    if (run_ > 0) out.push_back("stop_move_right");
    if (run < 0) out.push_back("start_move_left");
    if (run > 0) out.push_back("start_move_right");
    run_ = run;
  }
  if (c.jump) out.push_back("jump");
  if (c.kick) out.push_back("shoot_ball");
  if (c.fire) out.push_back("shoot_fire");
  if (c.x2) out.push_back("use_x2");
  if (c.ice) out.push_back("use_ice");
  return out;
}
