#pragma once
// Plays a person's character like a simple person would, for unattended matches, tests and
// benchmarks: it runs to the ball keeping on its own goal's side of it, jumps for high balls
// close by, shoots when the ball is in reach (the fire shot when charged) and uses both items
// once they are ready. Its only output is the person's command.
#include "MatchState.h"
#include "PlayerCommand.h"

namespace sim {

class AutoPilot {
 public:
  explicit AutoPilot(int player) : player_(player) {}
  PlayerCommand Decide(const MatchState& state, float dt = 0.02f);

 private:
  int player_;
  float stuckX_ = 0, stuckTime_ = 0, retreatTime_ = 0;
  bool held_ = false;  // a shoot button was pressed last time: let go between kicks, as a thumb would
};

}  // namespace sim
