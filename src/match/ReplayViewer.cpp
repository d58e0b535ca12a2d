/*
 * Runs a recorded match through the simulation and shows it: physics steps feed the log to the
 * match, frames only draw the latest state. BuildReplayScene hands the presenter its ball,
 * characters and score board before OnStart creates the match from the replay's config. With no
 * replay set, match_ stays empty and nothing is played.
 */
#include "match/ReplayViewer.h"

#include <cstdio>
#include <utility>

#include "app/KeptObjects.h"
#include "app/UIBuilder.h"
#include "match/Ball.h"
#include "match/GameController.h"
#include "match/GameScene.h"
#include "platform/Device.h"

namespace {

constexpr float kEndPause = 3;  // seconds the final picture stays after the log

}  // namespace

void ReplayViewer::OnStart() {
  if (!replay) return;
  match_.emplace(replay->config);
  presenter.Dress(replay->config);
  Present();
}

// The match's clock is the physics step: one step of the log per step of the scene.
void ReplayViewer::OnPhysicsStep() {
  if (!match_ || over_) return;
  if (next_ >= replay->steps.size()) {
    // After a log of 100 steps next_ is 100 here, and Between gets one last call for the position
    // behind the final step. over_ keeps the ending from starting twice.
    replay->Between(next_, *match_);
    over_ = true;
    StartSequence(EndOfReplay());
    return;
  }
  replay->Between(next_, *match_);
  match_->Step(replay->steps[next_++]);
  // Played per step, not per frame, so that two steps within one frame both have their events
  // heard.
  presenter.PlayEvents(match_->state());
}

void ReplayViewer::OnFrame() { Present(); }

void ReplayViewer::Present() {
  if (!match_) return;
  presenter.Present(match_->state());
}

Sequence ReplayViewer::EndOfReplay() {
  co_await Wait(kEndPause);
  std::printf("%s\n", GameController::ScoreLine(*match_).c_str());
  std::fflush(stdout);
  Device::Quit();
}

void BuildReplayScene() {
  EnsureKeptObjects();
  GameSceneParts parts;
  BuildField(parts);
  if (parts.ball) {
    parts.ball->SetEnabled(false);  // only the ball's picture and effects
    parts.ballObject->Hide();
  }
  if (ReplayViewer::replay)
    ShowGoalsAndObstacle(parts, ReplayViewer::replay->config.goalVariant, ReplayViewer::replay->config.obstacle);
  GameObject& viewerObj = CreateObject("ReplayViewer");
  ReplayViewer& viewer = viewerObj.AddComponent<ReplayViewer>();
  viewer.presenter.ball = parts.ball;
  if (ReplayViewer::replay) viewer.presenter.BuildCharacters(ReplayViewer::replay->config);
  GameObject& canvas = ui::MakeCanvas("Canvas");
  viewer.presenter.board = BuildScoreBoard(canvas);
}
