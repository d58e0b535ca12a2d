// The main menu: start-up order, record and level, the player's head, toggles and mode buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "engine/AudioSystem.h"
#include "platform/Device.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/GameDriver.h"

namespace {

// Seconds the first start's loading screen needs before the menu takes taps.
constexpr float kStartUp = 6;

// The play log keeps growing during a test, so callers take a count before a tap and compare it
// with the count after.
int Clicks() {
  const auto& log = AudioSystem::Get().playLog();
  return int(std::count_if(log.begin(), log.end(), [](const auto& p) { return p.source == "buttonClick"; }));
}

// Reads the object's own flag and ignores its parents, so a panel under a hidden parent would
// still count as shown here.
bool Shown(GameDriver& game, const char* name) {
  GameObject* obj = game.Find(name);
  return obj && obj->activeSelf();
}

// A menu past its start-up loading screen.
void OpenMenu(GameDriver& game) {
  // Six seconds cover the whole start-up: 200 bar steps at one per 60 Hz frame take about 3.3 s,
  // then come 0.4 s of pause and 1.5 s of splash, about 5.2 s in all.
  game.Load("Menu");
  game.RunFor(kStartUp);
}

}  // namespace

// Samples the menu once per frame and notes the time of three events, then checks the gaps between
// them. A time of -1 means the event has not been seen yet.
TEST(Menu, FirstStartPlaysTheLoadingBarThenTheSplashThenShowsTheMenu) {
  GameDriver game;
  game.Load("Menu");
  game.RunFrames(1);
  Menu& menu = *Menu::instance;
  EXPECT_TRUE(menu.panelLoadding->activeSelf());
  EXPECT_FALSE(menu.eff_player->activeSelf());
  EXPECT_EQ(menu.img_bg->sprite, menu.sp_BGMenu[0]);

  // Watch the screens change frame by frame and note when each step happens.
  double barFull = -1, splashOn = -1, splashOff = -1;
  float lastFill = 0;
  // Gives up after 480 frames, 8 s at 60 per second, so a start-up that hangs fails the checks
  // below instead of looping forever.
  for (int frame = 0; frame < 60 * 8 && splashOff < 0; ++frame) {
    game.RunFrames(1);
    EXPECT_GE(menu.img_Loadding->fillAmount, lastFill);
    lastFill = menu.img_Loadding->fillAmount;
    // Menu::isLoadding turns true when the bar is full, despite its name. The test on barFull
    // keeps the first such frame, since the flag stays true afterwards.
    if (barFull < 0 && Menu::isLoadding) {
      barFull = Time::time();
      EXPECT_FLOAT_EQ(menu.img_Loadding->fillAmount, 1);
      EXPECT_FALSE(menu.panelLoadScene->activeSelf());
    }
    if (splashOn < 0 && menu.panelLoadScene->activeSelf()) {
      splashOn = Time::time();
      EXPECT_FALSE(menu.eff_loadding->activeSelf());
    }
    // The splash panel is also inactive before it first opens, so its end counts only once its
    // start has been noted.
    if (splashOn >= 0 && !menu.panelLoadScene->activeSelf()) splashOff = Time::time();
  }
  ASSERT_GT(barFull, 3.0);  // 200 steps of 0.005, one per 0.01-s wait
  // The small allowance absorbs rounding in the difference of two clock readings.
  ASSERT_GE(splashOn - barFull, 0.4 - 1e-6);
  // Both ends are seen only at frame boundaries, so the measured length may be off by up to two
  // frames, about 0.033 s.
  ASSERT_NEAR(splashOff - splashOn, 1.5, 2.0 / 60);
  EXPECT_FALSE(menu.panelLoadding->activeSelf());
  EXPECT_TRUE(menu.eff_player->activeSelf());
  EXPECT_EQ(menu.img_bg->sprite, menu.sp_BGMenu[2]);

  // Re-entering the menu skips the loading screen.
  game.Load("Menu");
  game.RunFrames(1);
  // The menu is read again through Menu::instance because the reference taken above belongs to the
  // scene that was just replaced.
  EXPECT_FALSE(Menu::instance->panelLoadding->activeSelf());
  EXPECT_TRUE(Menu::instance->eff_player->activeSelf());
  EXPECT_EQ(Menu::instance->img_bg->sprite, Menu::instance->sp_BGMenu[2]);
}

// The key must be absent before the menu opens, because opening it is what stores head 1.
TEST(Menu, FreshProfileStoresHeadOneAndShowsIt) {
  GameDriver game;
  ASSERT_FALSE(game.prefs().HasKey("IDPlayer"));
  OpenMenu(game);
  EXPECT_TRUE(game.prefs().HasKey("IDPlayer"));
  // The fallback 0 differs from the expected 1, so a missing key cannot pass.
  EXPECT_EQ(game.prefs().GetInt("IDPlayer", 0), 1);
  const Menu& menu = *Menu::instance;
  EXPECT_EQ(menu.img_player->sprite, "head_01");
  EXPECT_EQ(menu.img_body->sprite, "body_01");
  // The name and grade are looked up in the content, so editing them there does not break the
  // test.
  EXPECT_EQ(menu.name_player->text, GameContent::Current().Head(1).name);
  EXPECT_EQ(menu.img_star->sprite, "star_" + std::to_string(GameContent::Current().Head(1).grade));
  // rfind from position 0 is a prefix test: the shoe's number is left open.
  EXPECT_EQ(menu.img_shoe->sprite.rfind("shoe_", 0), 0u);
  EXPECT_EQ(game.LabelText("textMoney"), "0");
  EXPECT_EQ(game.LabelText("txt_level_user"), "1");
  EXPECT_EQ(game.LabelText("txt_win_rate"), " - ");
}

// Draws count as matches played, and the percentage is cut, not rounded: 2 wins in 3 matches is
// 66.67 and shows 66%. With no matches there is nothing to divide by, and a dash is shown.
TEST(Menu, WinRateIsTheWholePercentOfWins) {
  struct Case {
    int w, d, l;
    const char* shown;
  };
  const Case cases[] = {{1, 1, 1, "33%"}, {0, 0, 0, " - "}, {2, 0, 0, "100%"}, {0, 0, 3, "0%"}, {2, 1, 0, "66%"}};
  GameDriver game;
  OpenMenu(game);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    game.prefs().SetInt("win", c.w);
    game.prefs().SetInt("draw", c.d);
    game.prefs().SetInt("lose", c.l);
    // One menu serves all the rows, since a single frame is enough for the labels to follow the
    // changed record.
    game.RunFrames(1);
    EXPECT_EQ(game.LabelText("txt_win_rate"), c.shown);
    EXPECT_EQ(game.LabelText("txt_win"), std::to_string(c.w));
    EXPECT_EQ(game.LabelText("txt_draw"), std::to_string(c.d));
    EXPECT_EQ(game.LabelText("txt_lose"), std::to_string(c.l));
  }
}

// The first row holds twice what level 1 needs: one start moves it to level 2 and leaves the other
// half stored, although that might pay for more.
TEST(Menu, EachStartGainsAtMostOneLevel) {
  std::string error;
  const std::optional<GameContent> shipped = GameContent::Load(&error);
  ASSERT_TRUE(shipped) << error;
  const GameContent& content = *shipped;
  // Levels beyond the table cost as much as its last entry: at last + 5, that entry plus 7 buys
  // one level and leaves 7.
  const int last = int(content.kn_level_user.size());
  struct Case {
    const char* what;
    int level, experience;
    int levelAfter, experienceAfter;
  };
  const Case cases[] = {
      {"enough for two levels", 1, 2 * content.ExperienceToPass(1), 2, content.ExperienceToPass(1)},
      {"just enough", 3, content.ExperienceToPass(3), 4, 0},
      {"one short", 3, content.ExperienceToPass(3) - 1, 3, content.ExperienceToPass(3) - 1},
      {"past the end of the table", last + 5, content.kn_level_user.back() + 7, last + 6, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameDriver game;
    game.prefs().SetInt("level_user", c.level);
    game.prefs().SetInt("kn_user", c.experience);
    // The level and experience are stored before the load because the gain happens as the menu
    // starts.
    game.Load("Menu");
    game.RunFrames(1);
    EXPECT_EQ(game.prefs().GetInt("level_user"), c.levelAfter);
    EXPECT_EQ(game.prefs().GetInt("kn_user"), c.experienceAfter);
    EXPECT_EQ(game.LabelText("txt_level_user"), std::to_string(c.levelAfter));
    const float fill = Menu::instance->img_level_user->fillAmount;
    // The bar shows the remainder against the need of the level just reached, capped at full
    // because the remainder can exceed that need.
    EXPECT_FLOAT_EQ(fill, std::min(1.0f, float(c.experienceAfter) / float(content.ExperienceToPass(c.levelAfter))));
  }
}

TEST(Menu, ModeButtonsSetTheModeAndLoadTheirScene) {
  struct Case {
    const char* button;
    Menu::MODE mode;
    const char* scene;
    bool playable;  // false: a mode still to come, shown locked
  };
  const Case cases[] = {
      {"btn_worldcup", Menu::MODE::WORLDCUP, "WorldCup", true},
      {"btn_friendmatch", Menu::MODE::FRIENDMATCH, "FriendMatch", true},
      {"btn_training", Menu::MODE::TRAINING, "Training", true},
      {"btn_survival", Menu::MODE::SIRVIVAL, "SetupStadium", true},
      {"btn_league", Menu::MODE::LEAGUE, "League", true},
      {"btn_online", Menu::MODE::ONLINE_MODE, "OnlineMode", true},
      {"btn_championcup", Menu::MODE::CHAMPION_CUP, "ChampionCup", true},
  };
  GameDriver game;
  OpenMenu(game);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    game.CloseAdvert();  // every third World Cup, friend match or league press shows one
    game.Load("Menu");
    game.RunFrames(1);
    Menu::mode = Menu::MODE::FAKE_ONLINE_MODE;  // none of the buttons sets it
    const int clicks = Clicks();
    // Fetched before the tap, since a working button replaces the scene it belongs to.
    Button* button = game.Find(c.button)->GetComponent<Button>();
    ASSERT_TRUE(game.Tap(c.button));
    // A scene that has gone missing would make its mode look like one still to come.
    ASSERT_EQ(Menu::IsModeAvailable(c.mode), c.playable);
    if (c.playable) {
      EXPECT_EQ(Menu::mode, c.mode);
      EXPECT_EQ(Scenes().activeScene(), c.scene);
      EXPECT_EQ(Clicks(), clicks + 1);
    } else {
      // A mode still to come: its button is disabled and a tap does nothing at all.
      EXPECT_FALSE(button->interactable);
      // The marker mode set before the tap is still there, so the press changed nothing.
      EXPECT_EQ(Menu::mode, Menu::MODE::FAKE_ONLINE_MODE);
      EXPECT_EQ(Scenes().activeScene(), "Menu");
      EXPECT_EQ(Clicks(), clicks);
    }
  }
}

TEST(Menu, GuardedModeButtonsRestWhileTheDailyChallengePanelIsOpen) {
  GameDriver game;
  OpenMenu(game);
  // Makes sure the scene could be loaded, so that staying on the menu is down to the open panel.
  ASSERT_TRUE(Scenes().IsRegistered("FriendMatch"));
  GameObject& panel = CreateObject("obj_daily_challenge");
  Menu::instance->obj_daily_challenge = &panel;
  const int clicks = Clicks();
  // The tap itself succeeds because it lands on the button; the press is then ignored, without a
  // click sound or a change of mode.
  ASSERT_TRUE(game.Tap("btn_friendmatch"));
  EXPECT_EQ(Menu::mode, Menu::MODE::WORLDCUP);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_EQ(Clicks(), clicks);

  panel.Hide();
  // The same tap with the panel hidden goes through, which shows that the panel alone held it
  // back.
  ASSERT_TRUE(game.Tap("btn_friendmatch"));
  EXPECT_EQ(Menu::mode, Menu::MODE::FRIENDMATCH);
  EXPECT_EQ(Scenes().activeScene(), "FriendMatch");
}

TEST(Menu, SoundToggleClicksOnlyWhenSwitchingOff) {
  GameDriver game;
  OpenMenu(game);
  const Menu& menu = *Menu::instance;
  int clicks = Clicks();
  ASSERT_TRUE(game.Tap("btn_sound"));
  EXPECT_EQ(Clicks(), clicks + 1);
  // The fallback is the opposite of the expected value here and in the later toggle checks, so a
  // toggle that stores nothing fails.
  EXPECT_EQ(game.prefs().GetInt("sound", 1), 0);
  EXPECT_EQ(menu.soundImg->sprite, menu.muteSoundSprite);

  clicks = Clicks();
  ASSERT_TRUE(game.Tap("btn_sound"));
  EXPECT_EQ(Clicks(), clicks);
  EXPECT_EQ(game.prefs().GetInt("sound", 0), 1);
  EXPECT_EQ(menu.soundImg->sprite, menu.soundSprite);
}

TEST(Menu, MusicToggleMutesTheBackgroundMusicAndTheNextStartKeepsIt) {
  GameDriver game;
  OpenMenu(game);
  AudioSource* music = FindByName("musicBG")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(music->mute);
  ASSERT_TRUE(game.Tap("btn_music"));
  EXPECT_TRUE(music->mute);
  EXPECT_EQ(game.prefs().GetInt("music", 1), 0);

  game.Load("Menu");
  game.RunFrames(1);
  // The pointer from before the reload is still used, so the musicBG object has to outlive a
  // change of scene.
  EXPECT_TRUE(music->mute);
  EXPECT_EQ(Menu::instance->musicImg->sprite, Menu::instance->muteMusicSprite);
  ASSERT_TRUE(game.Tap("btn_music"));
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(game.prefs().GetInt("music", 0), 1);
}

TEST(Menu, CoinPanelPolicyAndGalleryButtons) {
  GameDriver game;
  game.prefs().SetInt("money", 740);
  OpenMenu(game);
  EXPECT_FALSE(Shown(game, "panelShop"));
  ASSERT_TRUE(game.Tap("btn_add_coins"));
  EXPECT_TRUE(Shown(game, "panelShop"));
  EXPECT_EQ(game.LabelText("txt_money_shop"), "740");
  ASSERT_TRUE(game.Tap("btn_close_shop"));
  EXPECT_FALSE(Shown(game, "panelShop"));

  ASSERT_TRUE(game.Tap("btn_policy"));
  // Must stop the test when nothing was opened, because back() on an empty list is undefined.
  ASSERT_FALSE(Device::openedUrls().empty());
  EXPECT_EQ(Device::openedUrls().back(), GameContent::Current().policy_url);

  // The "i" control explains the game; the developer gallery is not reachable from the menu.
  EXPECT_EQ(game.Find("btn_gallery"), nullptr);
  ASSERT_TRUE(game.Tap("btn_howtoplay"));
  EXPECT_EQ(Scenes().activeScene(), "HowToPlay");
}

// The time scale and the training flag are static and outlast a scene, so a menu entered from a
// paused match would stay frozen if its start did not reset them.
TEST(Menu, StartRestoresTimeScaleAndClearsTraining) {
  GameDriver game;
  Time::SetTimeScale(0);
  Menu::isTraining = true;
  game.Load("Menu");
  game.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Menu::isTraining);
}
