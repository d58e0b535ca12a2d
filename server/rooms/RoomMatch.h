#pragma once
// The match of one playing room: the players' commands go in, one 0.02-s step at a time, and the
// positions, item flags, score, clock and events come out. This is the one place where the room
// server meets the match simulation (sim::MatchSim).
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/Schema.h"
#include "rooms/RoomContent.h"

namespace rooms {

enum class Command {
  StartMoveLeft, StopMoveLeft, StartMoveRight, StopMoveRight, Jump, ShootBall, ShootFire, UseX2, UseIce
};
// "start_move_left" and the other command messages; false for any other type.
bool ParseCommand(const std::string& type, Command& out);

struct MatchPlayer {
  int head = 1;
  HeadValues values;
};

struct MatchSetup {
  int playerCount = 2;            // 2 (one against one) or 4 (two against two); player i is on side i % 2
  MatchPlayer players[4];
  int stadium = 0, ball = 0;
  float matchSeconds = 90;
  bool goldenGoal = false;        // a draw at time-up waits for the next goal (tournaments)
  uint64_t seed = 1;
};

struct MatchEvent {
  enum Type { ShotBall, HeadKick, ScoreGoal } type;
  int player = 0;  // the player index, for ShotBall and HeadKick
};

class RoomMatch {
 public:
  static constexpr float kStep = 0.02f;

  explicit RoomMatch(const MatchSetup& setup);
  ~RoomMatch();

  // Whether this build steps the real match simulation; the room logs it when it does not.
  static bool Simulates();

  void Apply(int player, Command command);
  // A side with nobody left gives the match up (the simulation scores it as a defeat).
  void Surrender(int side);
  void Step();
  // Writes the player and ball positions and flags, the score, the clock and the golden-goal flag
  // (WritePlay), and the server's constant collider figures.
  void WriteState(net::FlatState& state) const;
  // Writes only what changes in play: everything WriteState does but the constant figures.
  void WritePlay(net::FlatState& state) const;
  std::vector<MatchEvent> TakeEvents();
  // The cache lines the next Step reads and writes (this match's own and sim::MatchSim::Footprint),
  // at most out.size(); returns how many.
  size_t Footprint(std::span<const void*> out) const;

  bool Finished() const;
  // 0 left, 1 right, -1 a draw (only once Finished()).
  int Winner() const;
  float SecondsLeft() const;
  int Goals(int side) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rooms
