// The league screen: closed leagues, the level map's numbers, pictures and locks, starting a
// level, and the map position kept across visits.
#include "league/LeagueFixture.h"
#include "platform/SettingsStore.h"

namespace {

using SU = StringUtils;

// Drives the league screen through the fixture's taps and drags and reads back buttons, medals and
// labels. A test that needs a certain ladder writes it to the prefs before Open(), because the
// screen is built from them, and a league's map appears once its card is tapped. The last tests
// follow a level into the stadium setup, the map's offset across a relaunch, and the way back to
// the menu.
class LeagueScreen : public LeagueFixture {};

TEST_F(LeagueScreen, LeaguesAboveTheHighestOpenOneAreClosed) {
  for (int highest : {0, 2, 5}) {
    SCOPED_TRACE("highest open league " + std::to_string(highest));
    game.prefs().SetInt(SU::str_mode_league, highest);
    Open();
    for (int b = 0; b < LeagueController::kLeagueCount; ++b) {
      GameObject& button = *game.Find("btn_league" + std::to_string(b));
      const bool closed = b > highest;
      EXPECT_EQ(Reacts(&button), !closed) << b;
      // Child 0 has to stay the first child of the card, since the lock is found by position and
      // not by name.
      EXPECT_EQ(button.GetChild(0)->activeSelf(), closed) << b;  // the lock
      if (closed) {
        EXPECT_EQ(button.GetComponent<Image>()->color, (Color{0.25f, 0.25f, 0.25f, 0.8f})) << b;
      }
    }
    // A closed league's card cannot be opened.
    if (highest < 4) {
      // Tap() asserts just that the button is found, so it passes on a disabled one; the missing
      // map is the real check.
      Tap("btn_league4");
      EXPECT_FALSE(game.Find("LevelsMap"));
    }
  }
  // With every league won the screen opens without a map until one is chosen.
  EXPECT_EQ(LevelCount(), 0);
  Tap("btn_league3");
  EXPECT_EQ(LevelCount(), 16);
  EXPECT_EQ(game.LabelText("txt_name_league"), "SUPER LEAGUE");
}

TEST_F(LeagueScreen, LevelsShowTheirNumberPictureAndLock) {
  // With 4 stored, levels 1 to 3 count as won, 4 is the one to play and 5 to 20 are locked.
  game.prefs().SetInt(SU::Key(SU::str_level_open, 0), 4);
  Open();
  Tap("btn_league0");
  EXPECT_EQ(LevelCount(), 20);
  struct Case {
    int level;
    const char* picture;
    bool reacts;
  } cases[] = {{1, "level_complete", true}, {3, "level_complete", true}, {4, "level_unlock", true},
               {5, "level_lock", false},    {20, "level_lock", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GameObject* level = Level(c.level);
    ASSERT_TRUE(level);
    EXPECT_EQ(Picture(level), c.picture);
    EXPECT_EQ(Reacts(level), c.reacts);
    EXPECT_EQ(game.LabelText("level_point" + std::to_string(c.level) + "/btn_level"), std::to_string(c.level));
    const Label& number = *level->Find("txt_number_level")->GetComponent<Label>();
    EXPECT_EQ(number.color == Color::White(), c.reacts) << "a locked number turns grey";
  }
  // A locked level starts nothing.
  DragTo(5);
  // The drag comes first so that the medal is on the screen, and the tap fails on the lock, not
  // for being out of view.
  Tap("level_point5/btn_level");
  EXPECT_EQ(Scenes().activeScene(), "League");
}

TEST_F(LeagueScreen, NumbersRunOnAcrossTheLeagues) {
  game.prefs().SetInt(SU::str_mode_league, 5);
  Open();
  struct Case {
    int league, levels, first, last;
  } cases[] = {{0, 20, 1, 20}, {1, 20, 21, 40}, {2, 20, 41, 60}, {3, 16, 57, 72}, {4, 16, 73, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE("league " + std::to_string(c.league));
    Tap("btn_league" + std::to_string(c.league));
    EXPECT_EQ(LevelCount(), c.levels) << "the previous map's levels are gone";
    EXPECT_EQ(Level(1)->GetComponent<ButtonLeagueElement>()->txt_number_level->text, std::to_string(c.first));
    EXPECT_EQ(Level(c.levels)->GetComponent<ButtonLeagueElement>()->txt_number_level->text, std::to_string(c.last));
    // This catches leftovers of a longer map: after the 20 levels of league 2, league 3 has 16, so
    // level 17 must be gone.
    EXPECT_FALSE(Level(c.levels + 1));
    Tap("btn_back_map");
    EXPECT_TRUE(game.Find("LeagueCanvas"));
  }
}

TEST_F(LeagueScreen, LevelElevenOfTheSemiProLeagueIsHeadElevenShowingThirtyOne) {
  game.prefs().SetInt(SU::str_mode_league, 1);
  game.prefs().SetInt(SU::Key(SU::str_level_open, 1), 11);
  Open();
  Tap("btn_league1");
  DragTo(11);
  EXPECT_EQ(game.LabelText("level_point11/btn_level"), "31");
  Tap("level_point11/btn_level");
  // The level is kept counted within its league, so 11 here, while the medal shows 20 + 11 = 31.
  EXPECT_EQ(LeagueController::number_level_league, 11);
  EXPECT_EQ(game.prefs().GetInt(SU::str_value_team_ai_league), 11);
  game.RunFrames(1);
  EXPECT_EQ(Scenes().activeScene(), "SetupStadium");
}

TEST_F(LeagueScreen, TheMapIsWhereThePlayerLeftIt) {
  game.prefs().SetInt(SU::Key(SU::str_level_open, 0), 14);
  Open();
  Tap("btn_league0");
  EXPECT_EQ(Map().scrollOffset(), 0);
  DragTo(14);
  const float left = Map().scrollOffset();
  // An offset of 0 would make the later comparisons pass even if nothing were stored.
  ASSERT_GT(left, 0);
  EXPECT_EQ(game.prefs().GetString("currentCamPos"), EncodePosition({left, 0, 0}));

  game.Relaunch();
  // Exact equality holds only if the stored text gives back the very same float.
  EXPECT_EQ(game.prefs().GetPosition("currentCamPos").x, left);
  Open();
  // The camera has its old position as soon as the screen opens, before a league is chosen.
  EXPECT_EQ(League().main_camera->cameraPos().x, left);
  Tap("btn_league0");
  EXPECT_EQ(Map().scrollOffset(), left);
  // Back on the list and into the map again keeps it too.
  Tap("btn_back_map");
  Tap("btn_league0");
  EXPECT_EQ(Map().scrollOffset(), left);
}

TEST_F(LeagueScreen, BackLeavesForTheMenu) {
  Open();
  Tap("btn_back_league");
  game.RunFrames(1);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
}

}  // namespace
