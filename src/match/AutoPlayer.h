#pragma once
// Plays the person's character like a simple human would, for unattended matches and tests: it
// runs to the ball keeping on its own goal's side of it, jumps for high balls close by, shoots
// when the ball is in reach (the fire shot when charged) and uses both items once they are ready;
// a survival save-me offer it declines.
// The decisions are the match simulation's automatic player's; this component acts on them only
// through the character's controls, never on positions or the ball.
#include <optional>

#include "platform/SceneObjects.h"
#include "sim/AutoPilot.h"

class Character2DController;

class AutoPlayer : public Component {
 public:
  // On the match simulation: decides from the match's state before each step and presses the
  // character's controls, whose presses make the step's command.
  void PressFor(const sim::MatchState& state, int self);

  // Off where someone else presses the item buttons (a test that presses them itself would race
  // this player for the moment an item opens).
  bool usesItems = true;

 private:
  void Act(const sim::PlayerCommand& cmd);
  void OnStart() override;
  void OnFrame() override;

  void Run(int direction);  // -1, 0 or +1, pressing and releasing the run controls

  Character2DController* character_ = nullptr;
  std::optional<sim::AutoPilot> simPilot_;
  int running_ = 0;
  ObjectRef held_;  // the shoot or fire button pressed last frame
};
