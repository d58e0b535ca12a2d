// Game controllers through SDL's own event queue: a virtual pad is plugged in, its buttons and
// stick are set, and the events SDL makes of them go through the desktop back-end into a match.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/PadFocus.h"
#include "engine/SdlBackend.h"
#include "match/MatchFixture.h"
#include "ui/VirtualPadFixture.h"
#include "platform/InputMap.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

namespace {

class GamepadTest : public VirtualPadFixture {
 protected:
  Character2DController& human() const { return *Character2DController::instance; }
};

TEST_F(GamepadTest, APadRunsJumpsAndKicks) {
  // The head's playing values, as the roster stores them.
  for (auto [name, value] : {std::pair{"speed", 310.0f}, {"shoot", 11.0f}, {"jump", 9.11f}, {"angle_shoot", 50.0f}})
    game.prefs().SetFloat(StringUtils::Key(name, 0), value);
  StartMatch();
  const int id = Plug();
  ASSERT_EQ(InputMap::PlayerOfPad(id), 0);

  StickX(0, 1.0f);
  game.RunFor(0.1f);
  EXPECT_EQ(human().horizontalAxis, 1);
  StickX(0, 0);
  game.RunFor(0.1f);
  EXPECT_EQ(human().horizontalAxis, 0);
  Button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  game.RunFor(0.1f);
  EXPECT_EQ(human().horizontalAxis, -1);
  Button(0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  game.RunFor(0.1f);
  EXPECT_EQ(human().horizontalAxis, 0);

  ASSERT_TRUE(game.RunUntil([&] { return person().grounded && person().velocity.x == 0; }, 2));
  Button(0, SDL_CONTROLLER_BUTTON_A, true);
  game.RunFrames(3);
  EXPECT_GT(person().velocity.y, 0);
  Button(0, SDL_CONTROLLER_BUTTON_A, false);
  ASSERT_TRUE(game.RunUntil([&] { return person().grounded && person().velocity.y == 0; }, 3));

  // The ball at the shoe, in reach.
  const float forward = person().facingRight ? 1.0f : -1.0f;
  sim().PlaceBall({person().position.x + forward * 0.5f, -2.6f}, {0, 0});
  ASSERT_TRUE(game.RunUntil([&] { return person().canShoot; }, 0.1f));
  Button(0, SDL_CONTROLLER_BUTTON_X, true);
  bool shot = false;
  for (int f = 0; f < 3 && !shot; ++f) {
    game.RunFrames(1);
    for (const sim::MatchEvent& e : state().events) shot = shot || e.type == sim::EventType::Shot;
  }
  EXPECT_TRUE(shot) << "the pad's kick button kicks the ball in reach";
  Button(0, SDL_CONTROLLER_BUTTON_X, false);
}

TEST_F(GamepadTest, APadPluggedInMidMatchIsIgnoredWhenOnePersonPlays) {
  StartMatch();
  const int first = Plug();
  game.RunFor(1);
  const int second = Plug();  // mid-match
  EXPECT_EQ(InputMap::PlayerOfPad(first), 0);
  EXPECT_EQ(InputMap::PlayerOfPad(second), -1);
  StickX(1, -1.0f);
  game.RunFor(0.1f);
  EXPECT_EQ(human().horizontalAxis, 0);
  // In a match for two it would play player 2.
  InputMap::SetActivePlayers(2);
  EXPECT_EQ(InputMap::PlayerOfPad(second), 1);
  game.RunFrames(1);
  EXPECT_TRUE(InputMap::Held(1, Action::Left));
  EXPECT_FALSE(InputMap::Held(0, Action::Left));
  InputMap::SetActivePlayers(1);

  // Unplugging the first pad makes the second player 1's.
  SDL_JoystickClose(pads_[0].second);
  SDL_JoystickDetachVirtual(pads_[0].first);
  pads_.erase(pads_.begin());
  Pump();
  EXPECT_EQ(InputMap::PlayerOfPad(second), 0);
  StickX(0, -1.0f);
  game.RunFor(0.1f);
  EXPECT_EQ(human().horizontalAxis, -1);
}

TEST_F(GamepadTest, TheDpadMovesARingOverTheMenusButtonsAndAPressesIt) {
  Menu::isLoadding = true;
  game.Load("Settings");
  game.RunFrames(1);
  Plug();
  ASSERT_NE(PadFocus::Instance, nullptr);
  EXPECT_EQ(PadFocus::Instance->focused(), nullptr);  // no ring until the pad is used
  Button(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  game.RunFrames(1);
  Button(0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  ASSERT_NE(PadFocus::Instance->focused(), nullptr);
  EXPECT_NE(PadFocus::Instance->focused()->gameObject().Find("img_focus"), nullptr);  // the ring shows

  // From player 1's left key: right is player 2's left key, down is player 1's right key.
  struct Case {
    SDL_GameControllerButton button;
    const char* expected;
  };
  for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "btn_key_p2_0"},
                        Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, "btn_key_p2_1"},
                        Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "btn_key_p1_1"},
                        Case{SDL_CONTROLLER_BUTTON_DPAD_UP, "btn_key_p1_0"}}) {
    if (c.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
      PadFocus::Instance->Focus(game.Find("btn_key_p1_0")->GetComponent<::Button>());
    Button(0, c.button, true);
    game.RunFrames(1);
    Button(0, c.button, false);
    game.RunFrames(1);
    ASSERT_NE(PadFocus::Instance->focused(), nullptr) << c.expected;
    EXPECT_EQ(PadFocus::Instance->focused()->gameObject().name, c.expected);
  }
  // A presses the ringed key button: it waits for a key.
  Button(0, SDL_CONTROLLER_BUTTON_A, true);
  game.RunFrames(1);
  Button(0, SDL_CONTROLLER_BUTTON_A, false);
  game.RunFrames(1);
  EXPECT_EQ(game.LabelText("btn_key_p1_0"), "PRESS A KEY");
  game.PressKey(Key::H);
  game.RunFrames(1);
  // B goes back to the menu.
  Button(0, SDL_CONTROLLER_BUTTON_B, true);
  game.RunFrames(2);
  Button(0, SDL_CONTROLLER_BUTTON_B, false);
  game.RunFrames(2);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
}

}  // namespace
