#pragma once
// One match as a value: its own physics world, its clock in steps of 0.02 s, its own seeded
// random generator and its state. Commands go in once per step, one per player; the state and
// the step's events come out. Nothing in it is shared with another match, so a process can run
// as many as it likes side by side, and the same config, seed and commands always give the same
// match, bit for bit.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "MatchConfig.h"
#include "MatchState.h"
#include "PlayerCommand.h"

namespace sim {

inline constexpr float kStep = 0.02f;
inline constexpr int kStepsPerSecond = 50;

class MatchSim {
 public:
  explicit MatchSim(const MatchConfig& config);
  ~MatchSim();
  MatchSim(MatchSim&&) noexcept;
  MatchSim& operator=(MatchSim&&) noexcept;

  // One step of 0.02 s with one command per player (missing ones count as no input). While the
  // golden goal or a save-me offer is pending no time passes: the step changes nothing.
  void Step(std::span<const PlayerCommand> commands);
  // Starts the golden goal offered at the end of a drawn match with the golden-goal rule.
  void StartGoldenGoal();
  // Answers the save-me offer of a survival match: taken, one life comes back and the match goes
  // on; declined, the match ends.
  void AnswerSaveMe(bool accept);
  // The pause panel's restart: 0-0, everyone back on their kick-off spot (a frozen character
  // stays where it is), the ball on the centre spot, the clock going on from the time shown. A
  // kick-off still due after a goal comes as it would have. Nothing once the match has ended.
  void Restart();
  // A goal for `scorer` as if the ball had crossed the line (tests and tools set matches up this
  // way; replays keep it). Neither this nor Restart does anything while the golden goal or a
  // save-me offer waits for its answer.
  void AwardGoal(Side scorer);

  // Set-up by hand, for tests, tools and the training course: a ball or a character moved to a
  // place (and the ball given a velocity) before the next step.
  void PlaceBall(Vec2 position, Vec2 velocity);
  void PlaceCharacter(int player, Vec2 feet);
  // A character put where another copy of the match has it, moving as it moves there (a client
  // that runs the match ahead of the room server eases its copy into the server's this way).
  void SetCharacterMotion(int player, Vec2 feet, Vec2 velocity);
  // A person's fire charge (seconds, 0..15) set to what another copy of the match says.
  void SetFireCharge(int player, float seconds);
  // A person's items set to what another copy of the match says: double size (with the body's
  // size) and frozen, and whether each item has been used. No events and no timers: that copy
  // says when they end too.
  void SetItems(int player, bool big, bool frozen, bool x2Used, bool iceUsed);

  const MatchState& state() const;
  const MatchConfig& config() const;
  // A hash of everything that decides the rest of the match: bodies, timers, flags, the random
  // generator. Two matches with the same hash at a step play on identically.
  uint64_t Hash() const;

  // Where the next Step reads and writes: the start of each cache line of the match's own fields,
  // its world's bookkeeping and scratch memory, its bodies, fixtures, shapes, contacts and the
  // broad phase's tree, at most out.size() of them; returns how many. A server that steps many
  // matches in turn keeps this from one step and asks the processor to load those lines a little
  // before the next one, instead of waiting on each miss of a pointer chase in turn.
  size_t Footprint(std::span<const void*> out) const;

  // The side the persons play on (the side of the first person; the left one when none plays).
  Side personSide() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sim
