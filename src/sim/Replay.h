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
//   u32  save-me answers (version 2), then per answer u32 step (given before that step), u8 accepted
//   trailer: i32 left score, i32 right score, u64 state hash after the last step
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MatchConfig.h"
#include "PlayerCommand.h"

namespace sim {

class MatchSim;

struct Replay {
  MatchConfig config;
  std::vector<std::vector<PlayerCommand>> steps;  // per step, one command per player
  struct SaveMeAnswer {
    uint32_t beforeStep = 0;  // given before this step (steps.size(): after the last one)
    bool accepted = false;
    bool operator==(const SaveMeAnswer&) const = default;
  };
  std::vector<SaveMeAnswer> saveMeAnswers;
  // As recorded.
  int leftScore = 0, rightScore = 0;
  uint64_t finalHash = 0;

  // Records one step: the commands handed to the sim.
  void Record(const std::vector<PlayerCommand>& commands) { steps.push_back(commands); }
  // Records the answer to a save-me offer, given before the next step.
  void RecordSaveMe(bool accepted) { saveMeAnswers.push_back({uint32_t(steps.size()), accepted}); }
  // What was done to the sim between steps before step `step` of the log: a pending golden goal
  // started (it was started at once when it was recorded) and the save-me answers of that moment.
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
  for (const SaveMeAnswer& a : saveMeAnswers)
    if (a.beforeStep == step) sim.AnswerSaveMe(a.accepted);
}

inline MatchSim Replay::Play() const {
  return Play([](const MatchSim&) {});
}

}  // namespace sim
