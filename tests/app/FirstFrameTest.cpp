// What a screen's first drawn frame shows: the numbers and markers its every frame keeps up to
// date are already there, instead of what the screen was built with.
#include <gtest/gtest.h>

#include <string>

#include "app/Menu.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/UI.h"
#include "support/GameDriver.h"

namespace {

// From a settled screen, `scene` is loaded between frames and one frame runs: the one first drawn.
void FirstFrameOf(GameDriver& game, const char* scene, Menu::MODE mode) {
  Menu::isLoadding = true;  // past the start-up loading bar, so the menu shows its panels
  Menu::mode = mode;
  game.Load("Settings");
  game.RunFrames(2);
  Scenes().Load(scene);
  game.RunFrames(1);
}

}  // namespace

TEST(FirstFrame, LabelsShowTheProfileFromTheFirstFrame) {
  struct Case {
    const char* scene;
    Menu::MODE mode;
    const char* label;
    const char* key;    // the profile value it shows, as the frame left it
    const char* shows;  // or this text
  };
  const Case cases[] = {
      {"Menu", Menu::MODE::FRIENDMATCH, "textMoney", "money", ""},
      {"Menu", Menu::MODE::FRIENDMATCH, "txt_win", "win", ""},
      {"Menu", Menu::MODE::FRIENDMATCH, "txt_level_user", "level_user", ""},
      {"ChampionCup", Menu::MODE::CHAMPION_CUP, "txt_Money", "money", ""},
      {"ChatShop", Menu::MODE::FRIENDMATCH, "amountMoney", "money", ""},
      {"OnlineMode", Menu::MODE::ONLINE_MODE, "txt_money", "money", ""},
      // With what the result paid already in.
      {"FullTime", Menu::MODE::FRIENDMATCH, "money", "money", ""},
      // Elsewhere than a friend match the roster's side is ready from the start.
      {"FriendMatch", Menu::MODE::LEAGUE, "txt_ready", nullptr, "Ready to match"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.label);
    GameDriver game;
    game.prefs().SetInt("money", 3000);
    game.prefs().SetInt("win", 3);
    game.prefs().SetInt("level_user", 4);
    FirstFrameOf(game, c.scene, c.mode);
    const std::string shows = c.key ? std::to_string(game.prefs().GetInt(c.key)) : c.shows;
    EXPECT_EQ(game.LabelText(c.label), shows);
    if (c.key) {
      EXPECT_NE(shows, "0");  // not what the screen was built with
    }
  }
}

TEST(FirstFrame, MarkersStandWhereTheyBelongFromTheFirstFrame) {
  GameDriver game;
  {
    SCOPED_TRACE("the player's marker over their head as the match starts");
    FirstFrameOf(game, "Game", Menu::MODE::FRIENDMATCH);
    GameObject* you = game.Find("obj_you");
    ASSERT_NE(you, nullptr);
    EXPECT_TRUE(you->activeSelf());
    EXPECT_GT(RectTransform::Of(*you).anchoredPosition.y, 0);
  }
  {
    SCOPED_TRACE("the roster's scroll bar, its thumb at the top");
    FirstFrameOf(game, "FriendMatch", Menu::MODE::FRIENDMATCH);
    GameObject* thumb = game.Find("roster/scroll_track/scroll_thumb");
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(thumb->activeInHierarchy());
    EXPECT_GT(RectTransform::Of(*thumb).sizeDelta.y, 0);
    GameObject* back = game.Find("roster/scroll_back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->activeSelf());  // nothing above the first line
  }
}
