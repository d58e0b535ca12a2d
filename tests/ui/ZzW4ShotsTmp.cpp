// Throwaway: screenshots of the training steps and the Champion Cup. Not to be committed.
#include <gtest/gtest.h>

#include "app/Menu.h"
#include "competitions/ChampionCup.h"
#include "competitions/Training.h"
#include "engine/RenderDevice.h"
#include "engine/SdlRenderDevice.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {
// Puts the training, cup and menu scenes into chosen states and saves a picture of each under
// /tmp; only the saving is checked, not what the pictures show. A state is made by writing
// preferences or static fields, loading the scene or calling into it, and letting it run for a
// while. Shot then asks for the capture before running one frame, because the picture comes from
// the next present.
void Shot(GameDriver& game, SdlRenderDevice* dev, const std::string& path) {
  dev->SetDrawing(true);
  dev->CaptureNextPresent();
  game.RunFrames(1);
  std::string error;
  ASSERT_TRUE(dev->SaveScreenshot(path, &error)) << error;
}
}  // namespace

TEST(ZzW4Shots, TrainingAndCup) {
  GameDriver game;
  std::string error;
  auto owned = SdlRenderDevice::Offscreen(1280, 720, &error);
  // Ownership moves to SetRenderDevice below, so this plain pointer is kept for Shot and must not
  // be used after the device is replaced at the end.
  SdlRenderDevice* dev = owned.get();
  SetRenderDevice(std::move(owned));
  game.prefs().SetInt("IDPlayer", 4);
  Menu::mode = Menu::MODE::TRAINING;
  game.Load("Training");
  game.RunFor(2.5f);
  for (int step = 0; step < 8; ++step) {
    Training::instance->level_training = step;
    Training::instance->SetTraining();
    game.RunFor(step == 0 ? 0.1f : 1.0f);
    Shot(game, dev, "/tmp/w4-training-" + std::to_string(step) + ".png");
  }
  Training::instance->RepeatStep();
  game.RunFor(1.0f);
  Shot(game, dev, "/tmp/w4-training-black.png");

  Menu::mode = Menu::MODE::CHAMPION_CUP;
  game.prefs().SetInt("money", 1234);
  game.Load("ChampionCup");
  game.RunFor(0.5f);
  Shot(game, dev, "/tmp/w4-cup-fresh.png");
  // Indices 0 to 3 become 3-1, 3-1, 3-1 and 3-2; the scene is loaded again afterwards to pick them
  // up.
  for (int i = 0; i < 4; ++i) {
    game.prefs().SetInt(StringUtils::Key("listScorePlayer_2", i), 3);
    game.prefs().SetInt(StringUtils::Key("listScoreAI_2", i), i == 3 ? 2 : 1);
  }
  game.prefs().SetInt("matchChampion", 4);
  game.Load("ChampionCup");
  game.RunFor(0.5f);
  Shot(game, dev, "/tmp/w4-cup-tie4.png");
  game.prefs().SetInt(StringUtils::Key("listScoreAI_1", 3), 2);
  game.Load("ChampionCup");
  game.RunFor(0.5f);
  Shot(game, dev, "/tmp/w4-cup-renew.png");
  // Undoes the one score changed for the previous picture, so that it does not carry into the
  // next.
  game.prefs().SetInt(StringUtils::Key("listScoreAI_1", 3), 0);
  for (int i = 0; i < 8; ++i) {
    game.prefs().SetInt(StringUtils::Key("listScorePlayer_2", i), 3);
    game.prefs().SetInt(StringUtils::Key("listScoreAI_2", i), 0);
  }
  game.prefs().SetInt("matchChampion", 8);
  game.Load("ChampionCup");
  game.RunFor(0.6f);
  Shot(game, dev, "/tmp/w4-cup-won.png");
  Menu::isLoadding = true;
  game.Load("Menu");
  game.RunFor(1);
  // Either panel may be absent, so each is hidden only if found.
  if (GameObject* d = game.Find("obj_daily_bonus")) d->Hide();
  if (GameObject* d = game.Find("panelAdsPrefs")) d->Hide();
  game.RunFrames(1);
  Shot(game, dev, "/tmp/w4-menu.png");
  SetRenderDevice(nullptr);
}
