#pragma once
// The local player's own character, moved at once by its commands: a copy of the match runs on
// this device ahead of the room server, stepped with the player's commands as they are pressed.
// The room's states are older than that copy by about the round trip, so each one is compared
// with where the copy had the character that long ago; a difference is eased out over a few
// steps (a large one, such as a kick-off the copy did not see, is taken at once and only the
// drawing eases). The ball and the other players are put where the room has them (moved on by
// their speed over the round trip), so the own character meets them about where it will.
// The own fire charge follows the room's: the copy's clock does not stop where the room's does
// (a golden goal's wait), and a fire shot the copy takes but the room does not (the ball out of
// reach there) spends only the copy's charge.
// The items are the room's too: the copy never uses one itself (the room may refuse a press, and
// its item buttons open at a time of its own), it takes every player's size, ice and used items
// from the room's states. A pressed item's button waits for the room's answer: gone once the room
// has used the item, back if the room's states show no use a round trip after the press.
#include <cstddef>
#include <deque>
#include <span>

#include "online/RoomSnapshot.h"
#include "sim/MatchSim.h"

class LocalPrediction {
 public:
  static constexpr float kDeadband = 0.05f;  // differences below this are the network's noise
  static constexpr float kSnap = 1.5f;       // differences above this are taken at once
  static constexpr float kEase = 0.3f;       // share of a small difference corrected per state
  static constexpr float kDrawDecay = 0.8f;  // share of the drawing's offset left after a step
  static constexpr size_t kHistory = 50;     // one second of steps
  static constexpr float kFullCharge = 15;   // seconds of charge that make the fire shot available
  // The copy's fire charge stays this far below full until the room says the shot is ready.
  static constexpr float kChargeHold = 0.2f;
  // How long past the round trip a pressed item's button waits for the room to show its use.
  static constexpr float kItemHold = 0.2f;
  enum Item { kX2 = 0, kIce = 1 };

  // `config`: the room's players in its order; `own`: this device's player index.
  LocalPrediction(const sim::MatchConfig& config, int own);

  // One 0.02-s step: the own command, and the run each other player shows (by player index).
  void Step(const sim::PlayerCommand& own, std::span<const int8_t> othersRun);
  // A room state arrived. `roundTrip`: seconds from a command's sending to the state that shows
  // it; `ballVx/ballVy`: the ball's speed in the room's latest states.
  void Reconcile(const RoomSnapshot& server, double roundTrip, float ballVx = 0, float ballVy = 0);

  // Where to draw the own character's feet: the copy's, plus what of a correction is still easing.
  sim::Vec2 DrawnFeet() const;
  // The last difference measured between the room and the copy (for tests and tuning).
  float lastError() const { return lastError_; }
  // Whether the own item's button is to show: the room has not used the item, and no press of it
  // is still on its way to the room and back.
  bool ItemLeft(Item item) const;
  int own() const { return own_; }
  const sim::MatchState& state() const { return sim_.state(); }
  sim::MatchSim& sim() { return sim_; }

 private:
  sim::MatchSim sim_;
  int own_;
  std::deque<sim::Vec2> history_;  // the own feet after each step, newest last
  sim::Vec2 drawOffset_;
  int stepsSinceFire_ = 1 << 20;   // steps since the copy last spent a full fire charge
  float lastError_ = 0;
  double ahead_ = 0;                          // the last round trip the room's states came with
  int stepsSincePress_[2] = {1 << 20, 1 << 20};  // steps since each item was last pressed
  bool roomUsed_[2] = {false, false};         // the room has used the own item
};
