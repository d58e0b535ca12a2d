#pragma once
// Opens the match scene headless with the sides, heads and mode a versus screen would set, and
// reaches the match's parts.
#include <gtest/gtest.h>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "match/Ball.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "platform/Physics2D.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "support/GameDriver.h"

struct MatchSetup {
  Menu::MODE mode = Menu::MODE::FRIENDMATCH;
  bool humanOnLeft = true;
  int player = 1;
  int opponent = 2;
};

class MatchFixture : public ::testing::Test {
 protected:
  GameDriver game;

  // Sets what the versus screen would set and loads "Game".
  void LoadMatch(MatchSetup setup = {}) {
    Menu::mode = setup.mode;
    Loadding::leftOrRight = setup.humanOnLeft ? 1 : 0;
    Loadding::teamPlayer = setup.player;
    Loadding::teamAI = setup.opponent;
    game.prefs().SetInt("IDPlayer", setup.player);
    game.prefs().SetInt("team_AI_friendMatch", setup.opponent);
    // A survival stage belongs to a run, which the match setup starts with three lives.
    if (setup.mode == Menu::MODE::SIRVIVAL && !game.prefs().HasKey("life_player_survival"))
      game.prefs().SetInt("life_player_survival", 3);
    game.Load("Game");
  }

  // Loads the match and runs it to kick-off: characters free to act, ball in play.
  void StartMatch(MatchSetup setup = {}) {
    LoadMatch(setup);
    game.RunFor(4.1f);
  }

  GameController& match() const { return *GameController::Instance; }
  Ball& ball() const { return *Ball::instance; }
  Vec3 ballPosition() const { return Ball::instance->transform().position(); }

  // The match's simulation.
  sim::MatchSim& sim() const { return *GameController::Instance->sim(); }
  const sim::MatchState& state() const { return sim().state(); }
  const sim::CharacterState& person() const { return state().players[size_t(match().personIndex())]; }
};
