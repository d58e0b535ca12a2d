#pragma once
// A recorded match: its config and the command log, one command per player per step. Played
// back through a MatchSim it gives the same match, bit for bit.
//
// File format (all numbers little-endian):
//   "BRVR"                      magic
//   u8   version (2; version 1, without the save-me fields, is read as well)
//   config:  u8 players; per player u8 side, u8 kind, i32 head, f32 speed, shoot, jump, angle,
//            f32 speedFactor, jumpFactor, u8 flags (1 x2 allowed, 2 ice allowed);
//            i32 goalVariant, obstacle, matchSeconds; u8 goldenGoal, firstGoalDecides;
//            i32 lives; i32 saveMeOffers (version 2); u8 computerItems, training; i32 levelUser; u64 seed
//   u32  steps
//   runs until `steps` steps are covered: u32 count, then one byte per player
//            (PlayerCommand::Pack) standing for `count` steps with the same commands
//   u32  surrenders, then per surrender u32 step, u8 player
//   u32  actions between steps (version 2), then per action u32 step (done before that step),
//        u8 what (ReplayAction)
//   trailer: i32 left score, i32 right score, u64 state hash after the last step
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MatchConfig.h"
#include "PlayerCommand.h"

namespace sim {

class MatchSim;

// What the game may do to a match between two steps, besides the players' commands.
enum class ReplayAction : uint8_t {
  SaveMeTaken = 0,
  SaveMeDeclined = 1,
  Restart = 2,
  GoalForLeft = 3,
  GoalForRight = 4,
};
inline constexpr uint8_t kReplayActions = 5;

struct Replay {
  MatchConfig config;
  std::vector<std::vector<PlayerCommand>> steps;  // per step, one command per player
  struct Action {
    uint32_t beforeStep = 0;  // done before this step (steps.size(): after the last one)
    ReplayAction what = ReplayAction::SaveMeTaken;
    bool operator==(const Action&) const = default;
  };
  std::vector<Action> actions;  // in the order they were done
  // As recorded.
  int leftScore = 0, rightScore = 0;
  uint64_t finalHash = 0;

  // Records one step: the commands handed to the sim.
  void Record(const std::vector<PlayerCommand>& commands) { steps.push_back(commands); }
  // Records what was done to the sim before the next step.
  void RecordAction(ReplayAction what) { actions.push_back({uint32_t(steps.size()), what}); }
  // Does to the sim what was done before step `step` of the log: a pending golden goal started
  // (it was started at once when it was recorded), then that moment's actions in their order.
  void Between(size_t step, MatchSim& sim) const;
  // Notes the outcome of the recorded match.
  void Finish(const MatchSim& sim);

  std::string Encode() const;
  // Empty with *error set when the bytes are not a replay this build can read.
  static std::optional<Replay> Decode(const std::string& bytes, std::string* error);

  bool Save(const std::string& path, std::string* error) const;
  static std::optional<Replay> Load(const std::string& path, std::string* error);

  // Plays the whole log through a new sim (starting a pending golden goal at once, as it was
  // started when it was recorded) and returns it at the end. `perStep`, when given, sees the sim
  // after every step.
  template <class F>
  MatchSim Play(F&& perStep) const;
  MatchSim Play() const;
};

}  // namespace sim

#include "MatchSim.h"

namespace sim {

template <class F>
MatchSim Replay::Play(F&& perStep) const {
  MatchSim sim(config);
  for (size_t i = 0; i < steps.size(); ++i) {
    Between(i, sim);
    sim.Step(steps[i]);
    perStep(sim);
  }
  Between(steps.size(), sim);
  return sim;
}

inline void Replay::Between(size_t step, MatchSim& sim) const {
  if (sim.state().goldenGoalPending) sim.StartGoldenGoal();
  for (const Action& a : actions) {
    if (a.beforeStep != step) continue;
    switch (a.what) {
      case ReplayAction::SaveMeTaken: sim.AnswerSaveMe(true); break;
      case ReplayAction::SaveMeDeclined: sim.AnswerSaveMe(false); break;
      case ReplayAction::Restart: sim.Restart(); break;
      case ReplayAction::GoalForLeft: sim.AwardGoal(Side::Left); break;
      case ReplayAction::GoalForRight: sim.AwardGoal(Side::Right); break;
    }
  }
}

inline MatchSim Replay::Play() const {
  return Play([](const MatchSim&) {});
}

}  // namespace sim
