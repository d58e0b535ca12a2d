// A host left alone in the lobby plays the computer as if online, from the lobby's room to the
// results: the stake is taken at the switch and the results screen settles it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "match/AutoPlayer.h"
#include "match/GameController.h"
#include "online/OnlineMenuController.h"
#include "online/RoomController.h"
#include "platform/SceneManager.h"
#include "rooms/RoomServerProcess.h"
#include "support/GameDriver.h"

TEST(PretendOnline, ALoneHostsMatchAgainstTheComputerSettlesTheStake) {
  RoomServerProcess server;
  ASSERT_NE(server.port(), 0);
  GameDriver::Options options;
  options.rooms = "127.0.0.1:" + std::to_string(server.port());
  GameDriver game(options);
  game.prefs().SetInt("money", 1000);
  auto in = [](const char* scene) { return Scenes().activeScene() == scene; };

  Menu::mode = Menu::MODE::ONLINE_MODE;
  game.Load("OnlineMode");
  game.RunFrames(2);
  OnlineMenuController::instance->playerNameInput->SetText("ann");
  ASSERT_TRUE(game.Tap("btn_1v1"));
  ASSERT_TRUE(game.Tap("btn_stake_500"));
  ASSERT_TRUE(game.Tap("btn_random"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!RoomController::currentPlayer && std::chrono::steady_clock::now() < end) {
    game.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(RoomController::currentPlayer.has_value());

  ASSERT_TRUE(game.RunUntil([&] { return in("SetupStadium"); }, 8));
  EXPECT_EQ(Menu::mode, Menu::MODE::FAKE_ONLINE_MODE);
  EXPECT_EQ(game.prefs().GetInt("money"), 500);
  game.RunFrames(1);
  ASSERT_TRUE(game.Tap("Head2"));
  ASSERT_TRUE(game.Tap("btn_select"));
  ASSERT_TRUE(game.Tap("btn_next"));
  ASSERT_TRUE(game.Tap("btn_start"));
  ASSERT_TRUE(game.RunUntil([&] { return in("Game"); }, 10));
  game.RunFrames(1);
  game.Find("Player")->AddComponent<AutoPlayer>();
  ASSERT_TRUE(game.RunUntil([&] { return in("FullTime"); }, GameController::Instance->matchTime + 30));
  game.RunFor(4);
  const int goals = GameController::goals, conceded = GameController::goalsConceded;
  const int afterResults = game.prefs().GetInt("money");
  ASSERT_TRUE(game.RunUntil([&] { return game.Tap("btn_continue") || in("Menu"); }, 10));
  ASSERT_TRUE(game.RunUntil([&] { return in("Menu"); }, 5));
  // A win gives the stake back doubled on top of the match reward; a draw or a loss keeps it.
  if (goals > conceded) EXPECT_EQ(game.prefs().GetInt("money"), afterResults + 1000);
  else EXPECT_EQ(game.prefs().GetInt("money"), 500);
  EXPECT_FALSE(RoomController::OneVSOneRoom);
}
