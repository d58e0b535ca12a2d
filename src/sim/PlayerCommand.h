#pragma once
// One player's input for one step: what a person's buttons, the computer's decisions, a network
// client or a replay hand to the match. Presses act on the step they arrive in.
#include <cstdint>

namespace sim {

struct PlayerCommand {
  int8_t run = 0;          // -1 left, 0 stand, +1 right (held)
  bool keepPace = false;   // the computer only: leave its running speed as it is this step
  bool jump = false;       // pressed this step
  bool kick = false;       // the shoot button pressed this step
  bool fire = false;       // the fire-shot button pressed this step
  bool x2 = false;         // the double-size item
  bool ice = false;        // the ice item
  bool surrender = false;  // give the match up (a 0-3 defeat)
  bool operator==(const PlayerCommand&) const = default;

  // Packed into one byte and back (a replay stores commands this way; surrender goes apart).
  uint8_t Pack() const;
  static PlayerCommand Unpack(uint8_t bits);
};

inline uint8_t PlayerCommand::Pack() const {
  const uint8_t r = run < 0 ? 1 : run > 0 ? 2 : 0;
  return uint8_t(r | (keepPace << 2) | (jump << 3) | (kick << 4) | (fire << 5) | (x2 << 6) | (ice << 7));
}

inline PlayerCommand PlayerCommand::Unpack(uint8_t b) {
  PlayerCommand c;
  c.run = int8_t((b & 3) == 1 ? -1 : (b & 3) == 2 ? 1 : 0);
  c.keepPace = b & 4;
  c.jump = b & 8;
  c.kick = b & 16;
  c.fire = b & 32;
  c.x2 = b & 64;
  c.ice = b & 128;
  return c;
}

}  // namespace sim
