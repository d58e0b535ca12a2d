// Desktop keys: Esc and P pause and resume a match, and Esc goes back on every screen with a back
// or home control, closing an open panel first.
#include <gtest/gtest.h>

#include <string>

#include "app/Menu.h"
#include "competitions/FriendMatchController.h"
#include "match/GameController.h"
#include "match/UIManager.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "profile/StringUtils.h"
#include "support/GameDriver.h"

namespace {

using MODE = Menu::MODE;

// A missing object counts as not shown, and so does one that is active itself but sits under a
// hidden parent.
bool Shown(const GameDriver& game, const char* name) {
  GameObject* obj = game.Find(name);
  return obj && obj->activeInHierarchy();
}

// The statics are set before the load so that the scene already finds them when it starts.
void Open(GameDriver& game, const char* scene, MODE mode) {
  Menu::mode = mode;
  Menu::isLoadding = true;  // no start-up loading screen over the menu
  game.Load(scene);
  game.RunFrames(2);
}

}  // namespace

TEST(DesktopKeys, EscAndPPauseAndResumeAMatchAndTheTrainingCourse) {
  for (const char* scene : {"Game", "Training"}) {
    for (Key key : {Key::Escape, Key::P}) {
      SCOPED_TRACE(std::string(scene) + (key == Key::P ? " P" : " Esc"));
      GameDriver game;
      game.prefs().SetInt(StringUtils::value_team_ai_friendmatch, 2);
      Open(game, scene, scene == std::string("Game") ? MODE::FRIENDMATCH : MODE::TRAINING);
      game.RunFor(4.5f);  // the pause control shows from the kick-off
      game.PressKey(key);
      game.RunFrames(1);
      // A match holds its own clock; the training course stops the game's time.
      GameController* match = GameController::Instance;
      auto held = [&] { return match ? match->MatchPaused() : Time::timeScale() == 0; };
      EXPECT_TRUE(UIManager::Instance->panelSetting->activeSelf());
      EXPECT_TRUE(held());
      game.PressKey(key);
      game.RunFrames(1);
      EXPECT_FALSE(UIManager::Instance->panelSetting->activeSelf());
      EXPECT_FALSE(held());
      EXPECT_EQ(Time::timeScale(), 1);
    }
  }
}

// Where Esc leads can depend on the mode as well as the scene: SetupStadium returns to League for
// a league match but to Menu for survival.
TEST(DesktopKeys, EscGoesBackFromEveryScreenWithABackOrHomeControl) {
  struct Case {
    const char* scene;
    MODE mode;
    const char* back;
  };
  const Case cases[] = {
      {"ChampionCup", MODE::CHAMPION_CUP, "Menu"}, {"League", MODE::LEAGUE, "Menu"},
      {"FriendMatch", MODE::FRIENDMATCH, "Menu"},  {"WorldCup", MODE::WORLDCUP, "Menu"},
      {"SetupStadium", MODE::LEAGUE, "League"},    {"SetupStadium", MODE::SIRVIVAL, "Menu"},
      {"Gallery", MODE::FRIENDMATCH, "Menu"},      {"HowToPlay", MODE::FRIENDMATCH, "Menu"},
      {"FullTime", MODE::FRIENDMATCH, "Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    GameDriver game;
    game.prefs().SetInt(StringUtils::str_show_rate, 100);  // no rate prompt over the results
    Open(game, c.scene, c.mode);
    game.PressKey(Key::Escape);
    // The scene is compared after two frames, which gives the key press time to be handled and the
    // change of scene to take effect.
    game.RunFrames(2);
    EXPECT_EQ(Scenes().activeScene(), c.back);
  }
}

// Checks two kinds of panel, the shop over the menu and a drop-down inside a mode's screen. In
// both, the first Esc may close the panel but must not change the scene.
TEST(DesktopKeys, EscClosesAnOpenPanelBeforeGoingBack) {
  GameDriver game;
  Open(game, "Menu", MODE::WORLDCUP);
  ASSERT_TRUE(game.Tap("btn_shop"));
  ASSERT_TRUE(Shown(game, "panelShop"));
  game.PressKey(Key::Escape);
  game.RunFrames(1);
  EXPECT_FALSE(Shown(game, "panelShop"));
  EXPECT_EQ(Scenes().activeScene(), "Menu");

  Open(game, "FriendMatch", MODE::FRIENDMATCH);
  // The drop-down is shown directly instead of through a tap, so the test depends on its being
  // visible and not on how it was opened.
  FindComponent<FriendMatchController>()->obj_mode->Show();  // the difficulty drop-down is open
  game.PressKey(Key::Escape);
  game.RunFrames(1);
  EXPECT_FALSE(Shown(game, "obj_mode"));
  EXPECT_EQ(Scenes().activeScene(), "FriendMatch");
  // With nothing left open, the same key now leaves the screen.
  game.PressKey(Key::Escape);
  game.RunFrames(1);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
}
