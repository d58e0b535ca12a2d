#pragma once
// Plays a recorded match back in the match scene's look: the simulation runs the match from its
// command log, one step per physics step, and this component places the ball and the characters
// from its state, drives their animators and plays the sounds of its events. When the log is
// played out it shows the final whistle, prints the score line and ends the run.
#include <optional>
#include <vector>

#include "match/MatchPresenter.h"
#include "platform/SceneObjects.h"
#include "platform/UI.h"
#include "sim/MatchSim.h"
#include "sim/Replay.h"

class ReplayViewer : public Component {
 public:
  // The replay the scene "Replay" plays, set before it is loaded.
  static inline std::optional<sim::Replay> replay;

  MatchPresenter presenter;

 private:
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void Present();
  Sequence EndOfReplay();

  std::optional<sim::MatchSim> match_;
  size_t next_ = 0;  // the next step of the log
  bool over_ = false;
};

// The scene "Replay".
void BuildReplayScene();
