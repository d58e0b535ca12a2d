#pragma once
// Plays whole matches on the simulation alone: the computer's commands from its decision rules,
// a person's from the automatic player or from nobody (a person who touches nothing).
#include <functional>
#include <optional>
#include <vector>

#include "sim/AutoPilot.h"
#include "sim/MatchSim.h"
#include "sim/OpponentBrain.h"
#include "sim/Replay.h"

namespace simtest {

using namespace sim;

enum class Person { Idle, Auto };

inline HeadValues RosterValues() { return {310, 11, 9.11f, 50}; }

inline MatchConfig OneAgainstComputer(Side personSide, int computerHead, uint64_t seed, int personHead = 1) {
  return MatchConfig::PersonAgainstComputer(personSide, personHead, RosterValues(), computerHead, seed);
}

// Drives every player of a sim for one step at a time and records what it handed over.
class Driver {
 public:
  Driver(const MatchConfig& config, Person person) : sim_(config), person_(person) {
    for (int i = 0; i < int(config.players.size()); ++i) pilots_.emplace_back(i);
    replay_.config = config;
  }

  std::vector<PlayerCommand> Commands() {
    const MatchState& s = sim_.state();
    std::vector<PlayerCommand> out(size_t(s.playerCount));
    for (int i = 0; i < s.playerCount; ++i) {
      if (s.players[size_t(i)].kind == PlayerKind::Computer)
        out[size_t(i)] = OpponentBrain::Decide(s, i, sim_.config());
      else if (person_ == Person::Auto)
        out[size_t(i)] = pilots_[size_t(i)].Decide(s);
    }
    return out;
  }

  void Step() {
    if (sim_.state().goldenGoalPending) sim_.StartGoldenGoal();
    std::vector<PlayerCommand> commands = Commands();
    sim_.Step(commands);
    replay_.Record(commands);
  }

  // Steps until the match has ended (or the limit), then a few seconds more.
  void PlayToEnd(int limitSteps = 50 * 200, const std::function<void(const MatchSim&)>& each = {}) {
    for (int i = 0; i < limitSteps && !sim_.state().ended; ++i) {
      Step();
      if (each) each(sim_);
    }
    replay_.Finish(sim_);
  }

  // The survival save-me offer answered, the pause panel's restart, a goal set up by hand: done
  // to the sim and recorded.
  void AnswerSaveMe(bool accept) {
    sim_.AnswerSaveMe(accept);
    replay_.RecordAction(accept ? ReplayAction::SaveMeTaken : ReplayAction::SaveMeDeclined);
  }
  void Restart() {
    sim_.Restart();
    replay_.RecordAction(ReplayAction::Restart);
  }
  void AwardGoal(Side scorer) {
    sim_.AwardGoal(scorer);
    replay_.RecordAction(scorer == Side::Left ? ReplayAction::GoalForLeft : ReplayAction::GoalForRight);
  }
  void Finish() { replay_.Finish(sim_); }

  MatchSim& sim() { return sim_; }
  const Replay& replay() const { return replay_; }

 private:
  MatchSim sim_;
  Person person_;
  std::vector<AutoPilot> pilots_;
  Replay replay_;
};

}  // namespace simtest
