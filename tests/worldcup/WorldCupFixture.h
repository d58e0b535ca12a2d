#pragma once
// Plays the World Cup headless through its screens: the menu's button, the team choice, the
// group and bracket panels, the match set-up, short matches decided through the match
// controller's own scoring, and the results screen's way back to the menu. Adverts are kept out
// of the way so every tap lands on the screen under test.
#include <gtest/gtest.h>

#include <string>

#include "app/Menu.h"
#include "competitions/WCController.h"
#include "competitions/WorldCupRecord.h"
#include "engine/HouseAdProvider.h"
#include "match/GameController.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

class WorldCupFixture : public ::testing::Test {
 protected:
  using Rules = WorldCupRules;
  using Record = WorldCupRecord;
  using SU = StringUtils;

  GameDriver game;

  void SetUp() override { HouseAdProvider::Get().SetFill(false); }
  void TearDown() override { HouseAdProvider::Get().SetFill(true); }

  bool In(const char* scene) const { return Scenes().activeScene() == scene; }
  int Pref(const std::string& key, int def = 0) const { return game.prefs().GetInt(key, def); }
  bool Shown(GameObject* obj) const { return obj && obj->activeInHierarchy(); }
  WCController& wc() const { return *WCController::instance; }

  // Runs until the scene is active, then one frame more so its controls have started.
  void Reach(const char* scene, float timeout) {
    ASSERT_TRUE(game.RunUntil([&] { return In(scene); }, timeout)) << "never reached " << scene;
    game.RunFrames(1);
  }

  void Tap(const std::string& control) {
    ASSERT_TRUE(game.Tap(control)) << "no " << control << " in " << Scenes().activeScene();
    game.RunFrames(1);
  }

  // The menu after its start-up bar, then the World Cup screen through its button.
  void OpenFromMenu() {
    game.Load("Menu");
    game.RunFor(6);
    ASSERT_TRUE(In("Menu"));
    Tap("btn_worldcup");
    Reach("WorldCup", 3);
  }

  // A confirmed head and the start control: the draw and matchday 1.
  void ChooseTeam(int head) {
    Tap("Head" + std::to_string(head));
    Tap("btn_select");
    Tap("btn_start");
  }

  // From a Next control of the World Cup screen to the results screen of a short match that the
  // player wins or loses by one goal.
  void PlayMatch(const std::string& next, bool win) {
    Tap(next);
    Reach("SetupStadium", 3);
    // A ball and a stadium other than the ones in use, whose select controls are hidden.
    Tap("btn_ball" + std::to_string((Pref(SU::id_ball) + 1) % 8));
    Tap("btn_stadium" + std::to_string((Pref(SU::id_stadium) + 1) % 6));
    Tap("btn_start");
    Reach("Game", 10);
    GameController& match = *GameController::Instance;
    match.matchTime = 2;
    ASSERT_TRUE(game.RunUntil([&] { return match.start_game; }, 10));
    match.ScoredAgainst(win);
    Reach("FullTime", 30);
  }

  // The results screen's Continue (past the rate prompt of some visits), then the menu's World
  // Cup button.
  void BackToWorldCup() {
    if (game.Find("btn_rate_cancel")) Tap("btn_rate_cancel");
    Tap("btn_continue");
    Reach("Menu", 5);
    Tap("btn_worldcup");
    Reach("WorldCup", 3);
  }

  // The opponent that the stored tables give the player at the coming stage.
  int StoredOpponent(const std::string& sides, int matches) const {
    return Rules::OpponentOf(Record::LoadBracket(sides, matches, 1), Pref(SU::value_team_player_wc));
  }
};
