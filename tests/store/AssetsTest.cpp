// Finding content, art and sound files, hand-made ones before generated ones.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/Assets.h"

namespace fs = std::filesystem;

namespace {

// Points the process-wide asset roots at a temporary tree for one test. The old roots are saved
// first and put back in TearDown, or later tests would go on searching this tree.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Assets();
    for (const char* sub :
         {"source/content", "source/art", "source/sound", "gen/art", "gen/sound"}) {
      fs::create_directories(dir.path() / sub);
    }
    SetAssetRoots({dir.File("source"), dir.File("gen")});
  }
  void TearDown() override { SetAssetRoots(saved); }

  void Touch(const std::string& relative) { WriteWholeFile(dir.path() / relative, relative); }

  AssetRoots saved;
  TempDir dir;
};

TEST_F(AssetsTest, ReadsContentFiles) {
  WriteWholeFile(dir.path() / "source/content/heads.json", "[1, 2]");
  WriteWholeFile(dir.path() / "source/content/empty.json", "");
  std::string error;
  // A file with no bytes is a successful read of an empty text, unlike a missing file, whose
  // result tests false.
  EXPECT_EQ(ReadContentFile("heads.json", &error), "[1, 2]");
  EXPECT_EQ(ReadContentFile("empty.json", &error), "");
  EXPECT_EQ(error, "");
}

TEST_F(AssetsTest, MissingContentNamesTheFile) {
  // A folder with the right name must fail just as an absent file does.
  fs::create_directory(dir.path() / "source/content/folder.json");
  for (const char* name : {"missing.json", "folder.json"}) {
    std::string error;
    EXPECT_FALSE(ReadContentFile(name, &error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST_F(AssetsTest, HandMadeFilesWinOverGenerated) {
  Touch("source/art/ball_1.png");
  Touch("gen/art/ball_1.png");
  Touch("gen/art/ball_2.png");
  Touch("gen/sound/goal.wav");
  Touch("source/sound/goal.ogg");
  Touch("gen/sound/kick.ogg");
  Touch("gen/sound/kick.wav");
  // The finders run while this table is built, so the files must exist before it. The root counts
  // before the extension: goal.ogg from source beats goal.wav from gen. Within one root, wav beats
  // ogg, as kick shows.
  const struct {
    std::string found, expected;
  } cases[] = {
      {FindArtFile("ball_1"), dir.File("source/art/ball_1.png")},
      {FindArtFile("ball_2"), dir.File("gen/art/ball_2.png")},
      {FindArtFile("ball_3"), ""},
      {FindSoundFile("goal"), dir.File("source/sound/goal.ogg")},
      {FindSoundFile("kick"), dir.File("gen/sound/kick.wav")},
      {FindSoundFile("whistle"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, c.expected);
}

}  // namespace
