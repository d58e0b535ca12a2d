#pragma once
// Opens a set-up screen headless in a chosen mode and reads what it shows.
#include <gtest/gtest.h>

#include <string>

#include "app/Menu.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "support/GameDriver.h"

class SetupFixture : public ::testing::Test {
 protected:
  GameDriver game;

  void SetUp() override {
    // The mode screens that come with later work: empty scenes stand in, so leaving for them can be seen.
    for (const char* scene : {"WorldCup", "League"})
      if (!Scenes().IsRegistered(scene)) Scenes().Register(scene, [] { CreateObject("stand-in"); });
  }

  void Open(const char* scene, Menu::MODE mode) {
    Menu::mode = mode;
    game.Load(scene);
    game.RunFrames(2);
  }

  // Shown: the object and all its parents are active.
  bool Shown(const std::string& name) const { return game.Find(name) != nullptr; }

  void Tap(const std::string& name) {
    ASSERT_TRUE(game.Tap(name)) << name << " is not there";
    game.RunFrames(1);
  }

  std::string Scene() {
    game.RunFrames(1);
    return Scenes().activeScene();
  }

  std::string Picture(const std::string& name) const {
    GameObject* obj = game.Find(name);
    return obj && obj->GetComponent<Image>() ? obj->GetComponent<Image>()->sprite : "";
  }
};
