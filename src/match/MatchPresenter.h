#pragma once
// Shows a running match simulation in the match scene's look: the ball and every character's rig
// placed from the state each frame, their animators and item effects driven from it, and the
// sounds and effects of a step's events. It decides nothing; whoever steps the sim calls it.
#include <vector>

#include "match/CharacterRig.h"
#include "match/GameScene.h"
#include "sim/MatchConfig.h"
#include "sim/MatchState.h"

class Ball;

class MatchPresenter {
 public:
  Ball* ball = nullptr;
  std::vector<CharacterRig> characters;  // in the config's player order
  ScoreBoard board;                      // optional: the clock, the goals and both sides' heads

  // Builds one rig per player of the config, without physics: moved by nothing but this presenter.
  void BuildCharacters(const sim::MatchConfig& config);
  // Puts each player's head, body and shoe pictures on its rig. The catalogue fills its pictures
  // when it starts, after the scene was built, so this runs from a component's start.
  void Dress(const sim::MatchConfig& config);

  // Puts the ball chosen on the stadium screen on the ball.
  void DressBall();

  // Every frame: the ball, the characters and their shadows where the state has them, and the
  // score board's clock and goals (a survival stage has no clock: "---").
  void Present(const sim::MatchState& state);
  // The pieces of Present, for what shows a ball and characters that are not a match's (the
  // training course): the ball with its shadow and flame, and one character's rig.
  void PresentBall(const sim::BallState& ball);
  void PresentCharacter(CharacterRig& rig, const sim::CharacterState& character);
  // After every step: the sounds and effects of its events.
  void PlayEvents(const sim::MatchState& state);
  // A paused match holds its characters' poses and the ball's trail and flame where they are.
  void SetPaused(bool paused);

 private:
  bool onFire_ = false;
  bool firstGoalDecides_ = false;
};
