/*
 * Checks the objects that outlive a scene: the SelectTeam catalogue and the SoundManager. Loading
 * the Gallery brings both up, and the tests then reach them through their static Instance
 * pointers. They cover the catalogue's contents, the survival of the same objects across loads,
 * and how the sound and music settings act on playback.
 */
#include <gtest/gtest.h>

#include "support/GameDriver.h"
#include "app/KeptObjects.h"
#include "app/SelectTeam.h"
#include "app/SoundManager.h"
#include "engine/AudioSystem.h"
#include "platform/Device.h"
#include "platform/SceneManager.h"

namespace {

// Objects already marked destroyed are left out, as they may still be listed.
int CountObjectsNamed(const std::string& name) {
  int n = 0;
  for (GameObject* o : AllObjects()) n += o->name == name && !o->destroyed();
  return n;
}

int PlaysOf(const std::string& clip) {
  int n = 0;
  for (const auto& p : AudioSystem::Get().playLog()) n += p.clip == clip;
  return n;
}

}  // namespace

TEST(KeptObjects, CatalogueStartsWithEveryHeadAndAsksForSixtyFrames) {
  GameDriver game;
  // Set to something other than 60 first, so that the 60 read at the end must come from the start
  // of the kept objects.
  Application::SetTargetFrameRate(30);
  game.Load("Gallery");
  game.RunFrames(1);
  ASSERT_NE(SelectTeam::Instance, nullptr);
  const SelectTeam& cat = *SelectTeam::Instance;
  EXPECT_EQ(cat.AI_Head.size(), 46u);
  EXPECT_EQ(cat.sp_Body.size(), 46u);
  EXPECT_EQ(cat.allPlayerAudios.size(), 46u);
  EXPECT_GE(cat.sp_shoe.size(), 9u);
  EXPECT_GE(cat.sp_ball.size(), 8u);
  EXPECT_GE(cat.sp_Stadiums.size(), 6u);
  // Compared with the pictures and not with a fixed number, so a new stadium needs a sound as
  // well.
  EXPECT_EQ(cat.allStadiumAudios.size(), cat.sp_Stadiums.size());
  EXPECT_EQ(cat.sp_Legend.size(), 5u);
  EXPECT_EQ(cat.star.size(), 10u);
  ASSERT_EQ(SelectTeam::lst_id_ai.size(), 46u);
  // Ids start at 1 and list positions at 0: position 0 holds id 1 and position 45 holds id 46.
  for (int i = 0; i < 46; ++i) EXPECT_EQ(SelectTeam::lst_id_ai[size_t(i)], i + 1);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  // A head's picture name is its grade, a separator and its display name.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(cat.AI_Head[45].name[0])));
}

TEST(KeptObjects, SurviveSceneLoadsAndASecondCopyRemovesItself) {
  GameDriver game;
  game.Load("Gallery");
  game.RunFrames(1);
  // The addresses are kept to tell a surviving object from a new one of the same kind.
  SelectTeam* cat = SelectTeam::Instance;
  SoundManager* sounds = SoundManager::Instance;
  game.Load("Gallery");
  game.RunFrames(1);
  EXPECT_EQ(SelectTeam::Instance, cat);
  EXPECT_EQ(SoundManager::Instance, sounds);

  CreateKeptObjects();  // what a start-up scene does when it is entered again
  // The extra copies get one frame to remove themselves before the objects are counted.
  game.RunFrames(1);
  EXPECT_EQ(SelectTeam::Instance, cat);
  EXPECT_EQ(SoundManager::Instance, sounds);
  EXPECT_EQ(CountObjectsNamed("SelectTeam"), 1);
  EXPECT_EQ(CountObjectsNamed("SoundManager"), 1);
}

TEST(KeptObjects, SoundEffectsFollowTheSoundSettingAndMusicTheMusicSetting) {
  GameDriver game;
  game.Load("Gallery");
  game.RunFrames(1);
  SoundManager& sm = Sounds();

  sm.Play(sm.buttonClick);  // a fresh profile has sound on
  EXPECT_EQ(PlaysOf("click"), 1);
  game.prefs().SetInt("sound", 0);
  sm.Play(sm.buttonClick);
  sm.PlayClip(sm.playerClick, "voice_03");
  // The log is never cleared here, so a count still at 1 means the second click was refused.
  EXPECT_EQ(PlaysOf("click"), 1);
  EXPECT_EQ(PlaysOf("voice_03"), 0);

  // Effects look at their setting on every play, but the music's mute flag is brought up to date
  // by this call, so it is repeated after the setting changes.
  sm.ApplyMusicSetting();
  EXPECT_FALSE(sm.musicBG->mute);
  game.prefs().SetInt("music", 0);
  sm.ApplyMusicSetting();
  EXPECT_TRUE(sm.musicBG->mute);
}
