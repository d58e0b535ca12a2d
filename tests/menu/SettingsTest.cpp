// The settings screen: a key bound there plays in the next match and after a restart, a key
// another action has is refused, and volumes, full screen and reduce motion are kept.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/SoundManager.h"
#include "match/MatchFixture.h"
#include "match/GameController.h"
#include "match/UIManager.h"
#include "platform/InputMap.h"
#include "profile/GameConstants.h"
#include "profile/StringUtils.h"

namespace {

class SettingsTest : public MatchFixture {
 protected:
  void OpenSettings() {
    Menu::isLoadding = true;
    game.Load("Settings");
    game.RunFrames(1);
  }
  // Presses the key button of a player's action, then a key.
  void Rebind(int player, Action a, Key k) {
    ASSERT_TRUE(game.Tap(KeyButton(player, a)));
    EXPECT_EQ(game.LabelText(KeyButton(player, a)), "PRESS A KEY");
    game.PressKey(k);
    game.RunFrames(2);
  }
  static std::string KeyButton(int player, Action a) {
    return "btn_key_p" + std::to_string(player + 1) + "_" + std::to_string(int(a));
  }
  // Whether a key kicks the ball in a fresh match.
  bool Kicks(Key k) {
    game.prefs().SetFloat(StringUtils::Key("shoot", 0), 11);
    StartMatch();
    // The kick key acts like the kick button: down presses it, up lets it go; the press is the
    // next step's kick.
    const size_t from = match().replay().steps.size();
    game.HoldKey(k);
    game.RunFrames(2);
    game.ReleaseKey(k);
    const auto& steps = match().replay().steps;
    for (size_t i = from; i < steps.size(); ++i)
      if (steps[i][size_t(match().personIndex())].kick) return true;
    return false;
  }
};

TEST_F(SettingsTest, AReboundKeyPlaysInTheNextMatchAndAfterARestart) {
  OpenSettings();
  Rebind(0, Action::Kick, Key::H);
  EXPECT_EQ(game.LabelText(KeyButton(0, Action::Kick)), "H");
  EXPECT_EQ(InputMap::Binding(0, Action::Kick), Key::H);
  EXPECT_NE(game.SavedProfile()->GetString(Settings::kKeysPlayer1).find("kick=H"), std::string::npos);

  EXPECT_TRUE(Kicks(Key::H));
  EXPECT_FALSE(Kicks(Key::F));  // the old key is free now

  game.Relaunch();
  EXPECT_EQ(InputMap::Binding(0, Action::Kick), Key::H);
  EXPECT_TRUE(Kicks(Key::H));
  OpenSettings();
  EXPECT_EQ(game.LabelText(KeyButton(0, Action::Kick)), "H");
}

TEST_F(SettingsTest, AKeyThatIsTakenIsRefusedAndNothingChanges) {
  OpenSettings();
  const std::string before = game.prefs().GetString(Settings::kKeysPlayer1);
  for (auto [player, action, taken] : {std::tuple{0, Action::Left, Key::K},  // player 2's kick
                                       std::tuple{1, Action::Kick, Key::W},  // player 1's jump
                                       std::tuple{0, Action::Left, Key::D}}) {  // player 1's own right
    Rebind(player, action, taken);
    EXPECT_EQ(game.LabelText("txt_message").rfind("Refused: ", 0), 0u) << game.LabelText("txt_message");
    EXPECT_EQ(InputMap::BindingsOf(0), InputMap::DefaultBindings(0));
    EXPECT_EQ(InputMap::BindingsOf(1), InputMap::DefaultBindings(1));
    ASSERT_TRUE(game.Tap(KeyButton(player, action)));  // pressed again: the wait ends unchanged
    game.RunFrames(1);
  }
  EXPECT_EQ(game.prefs().GetString(Settings::kKeysPlayer1), before);
  // Esc while a key is awaited binds it (it is player 1's pause): it does not leave the screen.
  Rebind(1, Action::Pause, Key::Escape);
  EXPECT_EQ(Scenes().activeScene(), "Settings");
  EXPECT_EQ(InputMap::Binding(1, Action::Pause), Key::P);
}

TEST_F(SettingsTest, DamagedOrOverlappingStoredTablesFallBackToTheDefaults) {
  for (const char* stored : {"kick=nonsense", "left=A,right=D,jump=W,kick=F,fire=G,item1=1,item2=2,pause=Left"}) {
    game.prefs().SetString(Settings::kKeysPlayer1, stored);
    game.Relaunch();
    EXPECT_EQ(InputMap::BindingsOf(0), InputMap::DefaultBindings(0)) << stored;
    EXPECT_EQ(InputMap::BindingsOf(1), InputMap::DefaultBindings(1)) << stored;
  }
}

TEST_F(SettingsTest, VolumesFullScreenAndReduceMotionAreKept) {
  OpenSettings();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.Tap("btn_sound_down"));
  ASSERT_TRUE(game.Tap("btn_music_up"));  // already at the top
  EXPECT_NEAR(Settings::SoundVolume(), 0.7f, 1e-4f);
  EXPECT_EQ(Settings::MusicVolume(), 1.0f);
  EXPECT_EQ(game.LabelText("txt_sound_value"), "70%");
  EXPECT_NEAR(Sounds().ballKick->volume, 0.7f, 1e-4f);
  EXPECT_EQ(Sounds().musicBG->volume, 1.0f);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(game.Tap("btn_music_down"));
  EXPECT_EQ(Settings::MusicVolume(), 0.0f);  // never below silence
  EXPECT_EQ(game.prefs().GetInt(GameConstants::SOUND, 1), 1);  // the on/off toggles are their own keys
  ASSERT_TRUE(game.Tap("btn_fullscreen"));
  ASSERT_TRUE(game.Tap("btn_reduce_motion"));
  EXPECT_EQ(game.LabelText("btn_fullscreen"), "ON");
  EXPECT_TRUE(Settings::ReduceMotion());

  game.Relaunch();
  OpenSettings();  // its kept objects bring the sound catalogue back
  EXPECT_NEAR(Settings::SoundVolume(), 0.7f, 1e-4f);
  EXPECT_NEAR(Sounds().ballKick->volume, 0.7f, 1e-4f);
  EXPECT_EQ(Sounds().musicBG->volume, 0.0f);
  EXPECT_EQ(game.prefs().GetInt(Settings::kFullscreen), 1);
  EXPECT_TRUE(Settings::ReduceMotion());
  // An edited volume outside 0..1 reads inside it.
  game.prefs().SetFloat(Settings::kSoundVolume, 7);
  EXPECT_EQ(Settings::SoundVolume(), 1.0f);
}

TEST_F(SettingsTest, ThePausePanelOpensTheSettingsOverTheMatch) {
  StartMatch();
  UIManager::Instance->ButtonSetting();
  game.RunFrames(1);
  ASSERT_TRUE(game.Tap("btn_Settings"));
  ASSERT_NE(game.Find("pn_settings"), nullptr);
  Rebind(1, Action::Jump, Key::I);
  EXPECT_EQ(InputMap::Binding(1, Action::Jump), Key::I);
  ASSERT_TRUE(game.Tap("btn_settings_back"));
  game.RunFrames(1);
  EXPECT_EQ(game.Find("pn_settings"), nullptr);
  EXPECT_EQ(Scenes().activeScene(), "Game");  // the match is still there, paused
  EXPECT_TRUE(UIManager::Instance->panelSetting->activeSelf());
  // Esc closes the settings first, then resumes.
  ASSERT_TRUE(game.Tap("btn_Settings"));
  game.PressKey(Key::Escape);
  game.RunFrames(1);
  EXPECT_EQ(game.Find("pn_settings"), nullptr);
  EXPECT_TRUE(UIManager::Instance->panelSetting->activeSelf());
  EXPECT_TRUE(GameController::Instance->MatchPaused());
  game.PressKey(Key::Escape);
  game.RunFrames(1);
  EXPECT_FALSE(UIManager::Instance->panelSetting->activeSelf());
}

}  // namespace
