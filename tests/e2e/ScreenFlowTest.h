#pragma once
// A fixture for tests that go through the game's screens the way a player does.
#include <gtest/gtest.h>

#include "platform/SceneManager.h"
#include "support/GameDriver.h"

class ScreenFlowTest : public ::testing::Test {
 protected:
  GameDriver game;

  bool In(const char* scene) const { return Scenes().activeScene() == scene; }

  // Runs until the scene is active, then one frame more so its controls have started.
  void ReachScene(const char* scene, float timeout) {
    ASSERT_TRUE(game.RunUntil([&] { return In(scene); }, timeout)) << "never reached " << scene;
    game.RunFrames(1);
  }

  void Tap(const char* control) {
    ASSERT_TRUE(game.Tap(control)) << "no " << control << " in " << Scenes().activeScene();
    game.RunFrames(1);
  }
};
