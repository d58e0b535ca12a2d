// Notices about the profile in the window. A full disk while the game runs: progress is kept in memory and saved again and again until it
// fits, the player is told in the window meanwhile, and quitting with it still unsaved says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ProfileNotice.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"
#include "support/SmallDisk.h"

namespace {

using SU = StringUtils;

bool NoticeShown(GameDriver& game) {
  GameObject* strip = game.Find("pn_profile_notice");
  return strip && strip->activeInHierarchy();
}

}  // namespace

TEST(FullDisk, ProgressWaitsForSpaceWithANoticeAndQuittingUnsavedSaysSo) {
  SmallDisk disk;
  if (!disk.available()) GTEST_SKIP() << "needs root to mount a small file system";
  GameDriver::Options options;
  options.folder = disk.File("");
  GameDriver game(options);
  game.Load("Gallery");
  game.prefs().SetInt(SU::str_money, 777);
  game.RunFrames(1);
  ASSERT_EQ(game.SavedProfile()->GetInt(SU::str_money), 777);
  EXPECT_FALSE(NoticeShown(game));

  // A match pays while the disk is full.
  disk.Fill();
  game.prefs().SetInt(SU::str_money, 927);
  game.prefs().SetString("padding", std::string(20000, 'p'));  // more than any page left over
  game.RunFor(0.5f);
  EXPECT_EQ(game.prefs().SaveProblem(), "the disk is full");
  EXPECT_FALSE(NoticeShown(game)) << "a moment's failure is not worth a notice";
  game.RunFor(1);
  ASSERT_TRUE(NoticeShown(game));
  EXPECT_EQ(game.LabelText("txt_profile_notice"), ProfileNotice::SaveFailureText("the disk is full"));
  EXPECT_NE(game.LabelText("txt_profile_notice").find("cannot be saved"), std::string::npos);

  // Space comes back: the next frame saves everything and the notice goes.
  disk.Free();
  game.RunFrames(2);
  EXPECT_EQ(game.prefs().SaveProblem(), "");
  EXPECT_FALSE(NoticeShown(game));
  EXPECT_EQ(game.SavedProfile()->GetInt(SU::str_money), 927);

  // Full again, and the player quits: one more try, then one line saying the progress is lost.
  disk.Fill();
  game.prefs().SetInt(SU::str_money, 1077);
  game.prefs().SetString("padding", std::string(20000, 'q'));
  game.RunFrames(2);
  EXPECT_EQ(game.prefs().SaveProblem(), "the disk is full");
  std::string error;
  EXPECT_FALSE(game.Quit(&error));
  EXPECT_NE(error.find("could not be saved"), std::string::npos) << error;
  EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  disk.Free();
}

TEST(FullDisk, QuittingWithEverythingSavedReportsSuccess) {
  GameDriver game;
  game.Load("Gallery");
  game.prefs().SetInt(SU::str_money, 5);
  std::string error;
  EXPECT_TRUE(game.Quit(&error));
  EXPECT_EQ(error, "");
}

// A damaged profile moved aside at start-up is told in the window as well, for a while.
TEST(ProfileNoticeTest, AProfileMovedAsideIsToldInTheWindow) {
  std::string folder = (std::filesystem::temp_directory_path() / "brovanta-notice-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::ofstream(folder + "/profile.db") << "this is not a profile at all";
  {
    GameDriver::Options options;
    options.folder = folder;
    GameDriver game(options);
    game.Load("Gallery");
    game.RunFrames(1);
    ASSERT_TRUE(NoticeShown(game));
    const std::string text = game.LabelText("txt_profile_notice");
    EXPECT_NE(text.find("could not be used"), std::string::npos) << text;
    EXPECT_NE(text.find(".corrupt-"), std::string::npos) << text;
    game.Load("Menu");  // it stays over every screen
    game.RunFor(5);
    EXPECT_TRUE(NoticeShown(game));
    game.RunFor(ProfileNotice::kStartNoticeSeconds);
    EXPECT_FALSE(NoticeShown(game));
  }
  std::filesystem::remove_all(folder);
}
