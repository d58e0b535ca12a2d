/*
 * Opens the Gallery scene in a fresh game for each test and checks it from outside, through object
 * names, label texts and the audio play log.
 */
#include <gtest/gtest.h>

#include "support/GameDriver.h"
#include "app/Gallery.h"
#include "engine/AudioSystem.h"

TEST(Gallery, TappingAHeadPlaysItsVoiceAndShowsItsName) {
  GameDriver game;
  game.Load("Gallery");
  game.RunFrames(2);
  ASSERT_TRUE(game.Tap("Head3"));
  game.RunFrames(1);
  bool played = false;
  // The flag is or-ed over the whole log, so other sounds may be logged too, but clip and source
  // must match within one entry.
  for (const auto& p : AudioSystem::Get().playLog()) played |= p.clip == "voice_03" && p.source == "playerClick";
  EXPECT_TRUE(played);
  EXPECT_EQ(game.LabelText("txt_selected"), game.LabelText("Head3/txt_name"));
  EXPECT_FALSE(game.LabelText("txt_selected").empty());
}

TEST(Gallery, ShowsEveryHeadBallShoeAndStadium) {
  GameDriver game;
  game.Load("Gallery");
  game.RunFrames(1);
  // Head ids run from 1 to 46, while balls, shoes and stadiums are numbered from 0.
  for (int id = 1; id <= 46; ++id) EXPECT_NE(FindByName("Head" + std::to_string(id)), nullptr) << id;
  for (int i = 0; i < 8; ++i) EXPECT_NE(FindByName("ball" + std::to_string(i)), nullptr) << i;
  for (int i = 0; i < 9; ++i) EXPECT_NE(FindByName("shoe" + std::to_string(i)), nullptr) << i;
  for (int i = 0; i < 6; ++i) EXPECT_NE(FindByName("stadium" + std::to_string(i)), nullptr) << i;
}
