// A friend match for two people on one device, driven through SDL's own event queue: key events
// pushed for both players' keys and virtual pads plugged in, handed to the desktop back-end as
// the run loop does, and what the match makes of them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "competitions/FriendMatchController.h"
#include "engine/Engine.h"
#include "engine/SdlBackend.h"
#include "engine/SdlRenderDevice.h"
#include "match/GameScene.h"
#include "match/MatchFixture.h"
#include "ui/VirtualPadFixture.h"
#include "platform/UI.h"
#include "platform/InputMap.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"
#include "sim/AutoPilot.h"
#include "sim/MatchSim.h"

namespace {

using SU = StringUtils;

// A key event pushed onto SDL's queue, as the window system would deliver it.
void PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}
void TapKey(SDL_Keycode key) {
  PushKey(key, true);
  PushKey(key, false);
}

class TwoPlayerTest : public VirtualPadFixture {
 protected:
  void TearDown() override {
    VirtualPadFixture::TearDown();
    FriendMatchController::twoPlayers = false;
  }

  // What the friend-match screen and the versus screen leave behind for two players: player 1
  // on head 1 on the left, player 2 on head 2 on the right, each with its roster values.
  void LoadTwoPlayerMatch(int seconds = 90) {
    for (int head : {1, 2})
      for (auto [name, value] : {std::pair{"speed", 310.0f}, {"shoot", 11.0f}, {"jump", 9.11f}, {"angle_shoot", 50.0f}})
        game.prefs().SetFloat(SU::Key(name, head - 1), value);
    game.prefs().SetInt(SU::id_player2, 2);
    FriendMatchController::twoPlayers = true;
    LoadMatch({.mode = Menu::MODE::FRIENDMATCH, .humanOnLeft = true, .player = 1, .opponent = 2});
    if (seconds != 90) match().matchTime = float(seconds);
    game.RunFrames(1);  // the match opens
  }

  Character2DController& first() const { return *match().playerController; }
  Character2DController& second() const { return *match().secondController; }
  // The commands of the last step, in the config's order (left, right).
  const std::vector<sim::PlayerCommand>& lastCommands() const { return match().replay().steps.back(); }
};

// The keys each player's table binds by default, as SDL names them.
struct Keys {
  SDL_Keycode left, right, jump, kick, fire, x2, ice;
};
constexpr Keys kPlayerKeys[2] = {
    {SDLK_a, SDLK_d, SDLK_w, SDLK_f, SDLK_g, SDLK_1, SDLK_2},
    {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_k, SDLK_j, SDLK_8, SDLK_9},
};

// Plays one person's keys from an automatic player's decisions: the run keys held and let go,
// jump, kick, fire and the items tapped.
class KeyPlayer {
 public:
  explicit KeyPlayer(int player) : player_(player), pilot_(player) {}
  void Play(const sim::MatchState& s) {
    const Keys& k = kPlayerKeys[player_];
    const sim::PlayerCommand cmd = pilot_.Decide(s, 1.0f / 60);
    if (cmd.run != running_) {
      if (running_) PushKey(running_ < 0 ? k.left : k.right, false);
      if (cmd.run) PushKey(cmd.run < 0 ? k.left : k.right, true);
      running_ = cmd.run;
    }
    if (cmd.jump) TapKey(k.jump);
    if (cmd.fire)
      TapKey(k.fire);
    else if (cmd.kick)
      TapKey(k.kick);
    if (cmd.x2) TapKey(k.x2);
    if (cmd.ice) TapKey(k.ice);
  }
  void Stop() {
    if (running_) PushKey(running_ < 0 ? kPlayerKeys[player_].left : kPlayerKeys[player_].right, false);
    running_ = 0;
  }

 private:
  int player_;
  sim::AutoPilot pilot_;
  int running_ = 0;
};

TEST_F(TwoPlayerTest, BothPeopleDriveTheirOwnCharacterAndNoComputerPlays) {
  LoadTwoPlayerMatch();
  const sim::MatchConfig& config = sim().config();
  ASSERT_EQ(config.players.size(), 2u);
  for (const sim::PlayerConfig& p : config.players) EXPECT_EQ(p.kind, sim::PlayerKind::Person);
  EXPECT_EQ(config.players[0].head, 1);
  EXPECT_EQ(config.players[1].head, 2);
  EXPECT_EQ(config.players[1].values.shoot, 11.0f);  // player 2's own head values
  EXPECT_EQ(InputMap::activePlayers(), 2);
  ASSERT_NE(match().secondController, nullptr);
}

TEST_F(TwoPlayerTest, AMatchPlayedOnBothPlayersKeysRunsToTheEndWithEachSideScoring) {
  const int money = game.prefs().GetInt(SU::str_money);
  LoadTwoPlayerMatch(120);
  // Both people play from their keys, each as a simple player would.
  KeyPlayer players[2] = {KeyPlayer(0), KeyPlayer(1)};
  bool ended = false;
  for (int frame = 0; frame < 60 * 140 && !ended; ++frame) {
    for (KeyPlayer& p : players) p.Play(state());
    Pump();
    game.RunFrames(1);
    ended = Scenes().activeScene() == "FullTime";
  }
  ASSERT_TRUE(ended) << "the match ends and its results open";
  EXPECT_GE(GameController::goals, 1) << "player 1 (left) scored";
  EXPECT_GE(GameController::goalsConceded, 1) << "player 2 (right) scored";
  // A friendly: nothing is paid or counted.
  EXPECT_EQ(game.prefs().GetInt(SU::str_money), money);
  for (const std::string& key : {SU::win, SU::draw, SU::lose, SU::kn_user, SU::str_goal})
    EXPECT_EQ(game.prefs().GetInt(key), 0) << key;
}

TEST_F(TwoPlayerTest, TheMatchRecordsBothPlayersCommandsAndReplaysToTheSameScore) {
  LoadTwoPlayerMatch(20);
  KeyPlayer players[2] = {KeyPlayer(0), KeyPlayer(1)};
  ASSERT_TRUE(game.RunUntil(
      [&] {
        players[0].Play(state());
        players[1].Play(state());
        Pump();
        return state().ended;
      },
      40));
  const sim::Replay& replay = match().replay();
  std::array<int, 2> pressed{};
  for (const std::vector<sim::PlayerCommand>& step : replay.steps)
    for (size_t p = 0; p < 2; ++p) pressed[p] += step[p] != sim::PlayerCommand{};
  EXPECT_GT(pressed[0], 0);
  EXPECT_GT(pressed[1], 0);
  sim::MatchSim again(replay.config);
  for (size_t i = 0; i < replay.steps.size(); ++i) {
    replay.Between(i, again);
    again.Step(replay.steps[i]);
  }
  EXPECT_EQ(again.state().score, state().score);
  EXPECT_EQ(again.Hash(), sim().Hash());
}

// Every action key of one player reaches that player's character only, and none of the other's.
TEST_F(TwoPlayerTest, EachKeyPlaysOnlyItsOwnPlayersCharacter) {
  LoadTwoPlayerMatch();
  game.RunFor(4.1f + 16);  // past kick-off, the fire charge and the items' fill
  ASSERT_TRUE(state().players[0].itemsReady);
  struct Case {
    const char* action;
    SDL_Keycode Keys::*key;
    bool sim::PlayerCommand::*press;  // null: the run
    int run;
  };
  const Case cases[] = {
      {"left", &Keys::left, nullptr, -1}, {"right", &Keys::right, nullptr, 1},
      {"jump", &Keys::jump, &sim::PlayerCommand::jump, 0}, {"kick", &Keys::kick, &sim::PlayerCommand::kick, 0},
      {"fire", &Keys::fire, &sim::PlayerCommand::fire, 0}, {"x2", &Keys::x2, &sim::PlayerCommand::x2, 0},
      {"ice", &Keys::ice, &sim::PlayerCommand::ice, 0},
  };
  for (int p = 0; p < 2; ++p) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("player ") + std::to_string(p + 1) + " " + c.action);
      const SDL_Keycode key = kPlayerKeys[p].*c.key;
      PushKey(key, true);
      Pump();
      bool mine = false, theirs = false;
      for (int f = 0; f < 3; ++f) {
        game.RunFrames(1);
        const std::vector<sim::PlayerCommand>& cmd = lastCommands();
        mine |= c.press ? cmd[size_t(p)].*c.press : cmd[size_t(p)].run == c.run;
        theirs |= c.press ? cmd[size_t(1 - p)].*c.press : cmd[size_t(1 - p)].run != 0;
      }
      PushKey(key, false);
      Pump();
      game.RunFrames(2);
      EXPECT_TRUE(mine);
      EXPECT_FALSE(theirs);
    }
  }
}

TEST_F(TwoPlayerTest, PadsPlayInPlugOrderAndOneMidMatchJoinsAsPlayer2) {
  LoadTwoPlayerMatch();
  const int firstPad = Plug();
  game.RunFor(4.1f);
  const int secondPad = Plug();  // mid-match
  EXPECT_EQ(InputMap::PlayerOfPad(firstPad), 0);
  EXPECT_EQ(InputMap::PlayerOfPad(secondPad), 1);
  StickX(1, -1.0f);
  game.RunFor(0.1f);
  EXPECT_EQ(second().horizontalAxis, -1);
  EXPECT_EQ(first().horizontalAxis, 0);
  StickX(0, 1.0f);
  game.RunFor(0.1f);
  EXPECT_EQ(first().horizontalAxis, 1);
  StickX(0, 0);
  StickX(1, 0);
  game.RunFor(0.1f);
  EXPECT_EQ(second().horizontalAxis, 0);

  // Once the match for two is over, one person plays again: the second pad is ignored.
  game.Load("Menu");
  game.RunFrames(2);
  EXPECT_EQ(InputMap::activePlayers(), 1);
  EXPECT_EQ(InputMap::PlayerOfPad(secondPad), -1);
}

TEST_F(TwoPlayerTest, EachHalfOfTheScreenHoldsOnePlayersControls) {
  LoadTwoPlayerMatch();
  game.RunFor(4.1f);
  const float half = Canvas::Size().x / 2;
  for (const char* tag : {"ControlButtonLeft", "ControlButtonRight", "ControlButtonJump", "ControlButtonShoot",
                          "ControlButtonShootLow", "btn_x2", "btn_ice"}) {
    SCOPED_TRACE(tag);
    GameObject* one = game.Find(tag);
    GameObject* two = game.Find(std::string(tag) + kSecondPlayerSuffix);
    ASSERT_TRUE(one && two);
    const UIRect a = RectTransform::Of(*one).screenRect(), b = RectTransform::Of(*two).screenRect();
    const float scale = Canvas::Scale();
    EXPECT_LE((a.x + a.w) / scale, half);
    EXPECT_GE(b.x / scale, half);
  }
  // Touches on both halves at once: each person's run button runs its own character.
  ASSERT_TRUE(game.PointerDown("ControlButtonRight", 1));
  ASSERT_TRUE(game.PointerDown(std::string("ControlButtonLeft") + kSecondPlayerSuffix, 2));
  game.RunFrames(2);
  EXPECT_EQ(first().horizontalAxis, 1);
  EXPECT_EQ(second().horizontalAxis, -1);
  EXPECT_EQ(lastCommands()[0].run, 1);
  EXPECT_EQ(lastCommands()[1].run, -1);
  game.PointerUp(1);
  game.PointerUp(2);
  game.RunFrames(2);
  EXPECT_EQ(first().horizontalAxis, 0);
  EXPECT_EQ(second().horizontalAxis, 0);
}

}  // namespace

// The way through a match for two drawn into pictures for a person to look at: with
// BROVANTA_KEEP_SCREENS=DIR each step is written there as a PNG (skipped otherwise).
namespace {

class TwoPlayerScreens : public TwoPlayerTest {
 protected:
  void SetUp() override {
    keep_ = std::getenv("BROVANTA_KEEP_SCREENS");
    if (!keep_) GTEST_SKIP() << "set BROVANTA_KEEP_SCREENS=DIR to draw a match for two";
    TwoPlayerTest::SetUp();
  }
  void Draw(int w, int h) {
    std::string error;
    auto offscreen = SdlRenderDevice::Offscreen(w, h, &error);
    ASSERT_NE(offscreen, nullptr) << error;
    device_ = offscreen.get();
    SetRenderDevice(std::move(offscreen));
  }
  void TearDown() override {
    if (device_) SetRenderDevice(nullptr);
    TwoPlayerTest::TearDown();
  }
  void Shoot(const std::string& name) {
    Engine::Get().Render();
    std::string error;
    const std::string path = (std::filesystem::path(keep_) / ("two-players-" + name + ".png")).string();
    EXPECT_TRUE(device_->SaveScreenshot(path, &error)) << error;
  }
  // Both people at play for a while, then the picture.
  void PlayAndShoot(float seconds, const std::string& name) {
    KeyPlayer players[2] = {KeyPlayer(0), KeyPlayer(1)};
    for (int f = 0; f < int(seconds * 60) && GameController::Instance && !match().EndMatch; ++f) {
      for (KeyPlayer& p : players) p.Play(state());
      Pump();
      game.RunFrames(1);
    }
    for (KeyPlayer& p : players) p.Stop();
    Pump();
    Shoot(name);
  }

  const char* keep_ = nullptr;
  SdlRenderDevice* device_ = nullptr;
};

TEST_F(TwoPlayerScreens, SetUpMatchAndResults) {
  Draw(1280, 720);
  game.prefs().SetInt(SU::id_player2, 4);
  // The way a person comes: the menu (whose roster gives every head its playing values), then
  // the friend match.
  game.Load("Menu");
  game.RunFor(1);
  Menu::mode = Menu::MODE::FRIENDMATCH;
  game.Load("FriendMatch");
  game.RunFrames(2);
  game.Tap("btn_two_players");
  game.RunFrames(1);
  Shoot("1-choice");
  game.Tap("Head2");
  game.RunFrames(1);
  game.Tap("btn_select_player");
  game.RunFrames(1);
  game.Tap("Head5");
  game.RunFrames(1);
  game.Tap("btn_select_com");
  game.RunFor(0.5f);
  Shoot("2-both-chosen");
  game.Tap("btn_start");
  game.RunFrames(2);
  game.Tap("btn_start");
  game.RunFor(1.0f);
  Shoot("3-versus");
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "Game"; }, 6));
  GameController::Instance->matchTime = 40;
  game.RunFor(5);
  PlayAndShoot(20, "4-match");
  PlayAndShoot(12, "5-later");
  PlayAndShoot(60, "6-end");
  ASSERT_TRUE(game.RunUntil([] { return Scenes().activeScene() == "FullTime"; }, 40));
  game.RunFor(1);
  Shoot("7-results");
}

TEST_F(TwoPlayerScreens, AMatchOnANarrowTouchScreen) {
  Draw(800, 600);
  LoadTwoPlayerMatch();
  game.RunFor(5);
  PlayAndShoot(12, "match-800x600");
}

}  // namespace
