// The results screen after an online match, against a real brovanta-rooms on loopback: the game
// plays a match room with a second player on its own room client, and the results screen settles
// the stake from the room's result.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/Loadding.h"
#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "competitions/SetupStatium.h"
#include "engine/Engine.h"
#include "engine/SdlRenderDevice.h"
#include "match/GameController.h"
#include "match/UIManager.h"
#include "online/OnlineMenuController.h"
#include "online/RoomController.h"
#include "platform/RoomClient.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "rooms/RoomServerProcess.h"
#include "support/GameDriver.h"

namespace {

using Outcome = FullTime::OnlineOutcome;

bool Until(GameDriver& game, const std::function<bool()>& pred, double realSeconds = 8) {
  return game.RunUntilInRealTime(pred, realSeconds);
}

// With BROVANTA_KEEP_SCREENS=DIR the screen as it is now is drawn to DIR/NAME.png for a person to
// look at.
void KeepScreen(const std::string& name) {
  const char* keep = std::getenv("BROVANTA_KEEP_SCREENS");
  if (!keep) return;
  std::string error;
  auto offscreen = SdlRenderDevice::Offscreen(1280, 720, &error);
  ASSERT_NE(offscreen, nullptr) << error;
  SdlRenderDevice* device = offscreen.get();
  SetRenderDevice(std::move(offscreen));
  Engine::Get().Render();
  EXPECT_TRUE(device->SaveScreenshot((std::filesystem::path(keep) / (name + ".png")).string(), &error)) << error;
  SetRenderDevice(nullptr);
}

bool Shown(GameDriver& game, const char* name) {
  GameObject* obj = game.Find(name);
  return obj && obj->activeInHierarchy();
}

// The game's player "ann" hosts a 1v1 room for 100 coins; "bob" is a second connection that
// sends what his game would.
class OnlineResults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.port(), 0);
    GameDriver::Options options;
    options.rooms = "127.0.0.1:" + std::to_string(server.port());
    game = std::make_unique<GameDriver>(options);
    game->prefs().SetInt("money", 1000);
    Menu::mode = Menu::MODE::ONLINE_MODE;
    game->Load("OnlineMode");
    game->RunFrames(2);
    bob = CreateRoomClient("127.0.0.1:" + std::to_string(server.port()));
  }

  // Through the lobby and the set-up to a match the room plays.
  void PlayToTheKickOff() {
    OnlineMenuController::instance->playerNameInput->SetText("ann");
    ASSERT_TRUE(game->Tap("btn_1v1"));
    ASSERT_TRUE(game->Tap("btn_stake_100"));
    ASSERT_TRUE(game->Tap("btn_random"));
    ASSERT_TRUE(Until(*game, [] { return RoomController::currentPlayer.has_value(); }));
    bob->JoinOrCreate(RoomController::RoomName("1v1", 100, RoomController::DeviceDiagonalSizeInInches()),
                      RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne,
                                                   RoomController::RoomTypes::Public, "bob", 100),
                      [this](std::shared_ptr<Room> r, std::optional<RoomError>) { bobRoom = r; });
    ASSERT_TRUE(Until(*game, [&] { return bobRoom && Shown(*game, "startButton"); }));
    ASSERT_TRUE(game->Tap("startButton"));
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "SetupStadium"; }));
    EXPECT_EQ(game->prefs().GetInt("money"), 900);
    game->RunFrames(2);
    SetupStatium::id_head = 2;
    SetupStatium::instance->ButtonNextSelectPlayer();
    bobRoom->Send("set_head", 4);
    SetupStatium::instance->ButtonStart();
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Loading"; }));
    bobRoom->Send("loading_ready");
    ASSERT_TRUE(Until(*game, [] {
      const std::string& s = Scenes().activeScene();
      return s == "Game" || s == "TabletGame";
    }));
    FullTime::online_player_left_name = "ann";
    FullTime::online_player_right_name = "bob";
    FullTime::online_player_left_head = 2;
    FullTime::online_player_right_head = 4;
  }

  // What the match view does when the room's clock has run out.
  void ToResultsWhenTheClockRunsOut() {
    ASSERT_TRUE(Until(*game, [] {
      RoomController& rooms = RoomController::EnsureInScene();
      return rooms.GetRoomState() == 2 && rooms.GetGameTime() <= 0;
    }, 10));
    game->Load("FullTime");
    game->RunFrames(2);
  }

  FullTime& screen() { return *FullTime::instance; }

  RoomServerProcess server{{"--match-seconds", "2"}};
  std::unique_ptr<GameDriver> game;
  std::unique_ptr<RoomClient> bob;
  std::shared_ptr<Room> bobRoom;
};

}  // namespace

TEST(OnlineOutcome, BySideGoalsAndSurrender) {
  struct Case {
    int side, left, right;
    bool leftSurrender, rightSurrender;
    Outcome expected;
  };
  const Case cases[] = {
      {0, 2, 1, false, false, Outcome::Win},  {1, 2, 1, false, false, Outcome::Lose},
      {0, 1, 1, false, false, Outcome::Draw}, {1, 0, 0, false, false, Outcome::Draw},
      // Equal goals and the other side gave up: a win, and a loss for the side that gave up.
      {0, 1, 1, false, true, Outcome::Win},   {1, 1, 1, false, true, Outcome::Lose},
      {1, 0, 0, true, false, Outcome::Win},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FullTime::OutcomeForSide(c.side, c.left, c.right, c.leftSurrender, c.rightSurrender), c.expected)
        << "side " << c.side << " " << c.left << "-" << c.right << " surrender " << c.leftSurrender << c.rightSurrender;
}

TEST_F(OnlineResults, TheResultReadOnEntryIsPaidOnceEvenWhenTheOtherSideLeavesAfterIt) {
  PlayToTheKickOff();
  ToResultsWhenTheClockRunsOut();
  RoomController& rooms = RoomController::EnsureInScene();
  const int left = rooms.GetLeftGoals(), right = rooms.GetRightGoals();
  const Outcome outcome = FullTime::OutcomeForSide(0, left, right, false, false);
  EXPECT_EQ(screen().onlineResult().outcome, outcome);
  EXPECT_EQ(screen().text_resultGoal->text, std::to_string(left) + " - " + std::to_string(right));
  EXPECT_EQ(screen().text_AmoutMoneyMatch->text, "200");
  EXPECT_EQ(screen().text_TeamNameLeft->text, "ann");
  EXPECT_EQ(screen().text_TeamNameRight->text, "bob");
  EXPECT_FALSE(Shown(*game, "btn_home"));  // Continue is the only way on
  EXPECT_FALSE(Shown(*game, "btnx2"));
  EXPECT_EQ(Shown(*game, "objMoneyMatch"), outcome == Outcome::Win);

  // Bob leaves while ann still reads the result: his side now reads as given up, which must not
  // turn a finished draw or loss into a win.
  bobRoom->Leave(true);
  ASSERT_TRUE(Until(*game, [&] { return rooms.IsRightSurrender(); }));
  // Two presses before the menu has loaded.
  screen().ButtonContinious();
  screen().ButtonContinious();
  const int paid = outcome == Outcome::Win ? 200 : outcome == Outcome::Draw ? 100 : 0;
  EXPECT_EQ(game->prefs().GetInt("money"), 900 + paid);
  EXPECT_EQ(game->prefs().GetInt("win"), outcome == Outcome::Win ? 1 : 0);
  EXPECT_EQ(game->prefs().GetInt("draw"), outcome == Outcome::Draw ? 1 : 0);
  EXPECT_EQ(game->prefs().GetInt("lose"), outcome == Outcome::Lose ? 1 : 0);
  EXPECT_FALSE(RoomController::OneVSOneRoom);  // the room is left
  game->RunFrames(2);
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_EQ(FullTime::online_player_left_name, "");
  // The coins and the count were saved together.
  EXPECT_EQ(game->SavedProfile()->GetInt("money"), 900 + paid);
}

// Bob gives up in play: ann's match shows the notice, gives her stake back at once and takes her
// to the menu 3 s later, with nothing else paid or counted.
TEST_F(OnlineResults, AnOpponentWhoGivesUpInPlayGivesTheStakeBackAndTheMenuFollows) {
  PlayToTheKickOff();
  ASSERT_TRUE(Until(*game, [] { return RoomController::EnsureInScene().GetNetworkPlayers()[1].hasLoaded; }));
  bobRoom->Leave(true);
  ASSERT_TRUE(Until(*game, [&] { return Shown(*game, "leaveText"); }));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Menu"; }, 6));
  EXPECT_FALSE(RoomController::OneVSOneRoom);  // the room is left
  game->RunFrames(10);
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  for (const char* key : {"win", "draw", "lose"}) EXPECT_EQ(game->prefs().GetInt(key), 0) << key;
}

// The results screen opened on that match before the menu (the room scores the surrender as a
// win) shows the win but pays no stake on top of the one already given back.
TEST_F(OnlineResults, AStakeGivenBackWhenTheOpponentGaveUpIsNotPaidAgainByTheResults) {
  PlayToTheKickOff();
  ASSERT_TRUE(Until(*game, [] { return RoomController::EnsureInScene().GetNetworkPlayers()[1].hasLoaded; }));
  bobRoom->Leave(true);
  ASSERT_TRUE(Until(*game, [] { return RoomController::EnsureInScene().IsRightSurrender(); }));
  ASSERT_TRUE(Until(*game, [] { return RoomController::EnsureInScene().GetLeftGoals() > 0; }));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  game->Load("FullTime");
  game->RunFrames(2);
  ASSERT_NE(FullTime::instance, nullptr);
  EXPECT_EQ(screen().onlineResult().outcome, Outcome::Win);
  EXPECT_EQ(screen().img_Result->sprite, screen().sp_YouWin.front());
  EXPECT_FALSE(Shown(*game, "objMoneyMatch"));
  KeepScreen("results-online-win-stake-back");
  ASSERT_TRUE(game->Tap("btn_continue"));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  EXPECT_EQ(game->prefs().GetInt("win"), 1);
  EXPECT_FALSE(FullTime::stakeRefunded);
}

TEST_F(OnlineResults, APlayerWhoQuitsLeavesTheRoomAtOnceAndIsPaidAndCountedNothing) {
  PlayToTheKickOff();
  bool bobHeard = false;
  bobRoom->OnMessage("player_left", [&](const MessagePayload&) { bobHeard = true; });
  ASSERT_TRUE(Until(*game, [] { return UIManager::Instance != nullptr; }));
  UIManager::Instance->ButtonSetting();
  UIManager::Instance->Surrender();
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "FullTime"; }));
  game->RunFrames(2);
  EXPECT_EQ(screen().text_resultGoal->text, "YOU QUIT THE GAME !");
  EXPECT_EQ(screen().img_Result->sprite, screen().sp_YouLose.front());
  EXPECT_FALSE(Shown(*game, "objMoneyMatch"));
  EXPECT_FALSE(RoomController::OneVSOneRoom);
  ASSERT_TRUE(Until(*game, [&] { return bobHeard; }));
  game->CloseAdvert();  // the surrender's advert, over the results
  ASSERT_TRUE(game->Tap("btn_continue"));
  EXPECT_EQ(game->prefs().GetInt("money"), 900);
  for (const char* key : {"win", "draw", "lose"}) EXPECT_EQ(game->prefs().GetInt(key), 0) << key;
  EXPECT_FALSE(FullTime::hasLeftOnline);
}

TEST(OnlineResultsWithoutRoom, TwoAgainstTwoShowsBothSecondPlayersAndTheMatchScoreStands) {
  GameDriver game;
  Menu::mode = Menu::MODE::ONLINE_MODE;
  FullTime::online_player_left_name = "ann";
  FullTime::online_player_left_name1 = "cid";
  FullTime::online_player_right_name = "bob";
  FullTime::online_player_right_name1 = "dee";
  GameController::goals = 2;
  GameController::goalsConceded = 1;
  Loadding::leftOrRight = 0;  // the person played on the right
  game.Load("FullTime");
  game.RunFrames(2);
  FullTime& screen = *FullTime::instance;
  EXPECT_TRUE(Shown(game, "secondPlayerLeft"));
  EXPECT_TRUE(Shown(game, "secondPlayerRight"));
  EXPECT_EQ(screen.secondPlayerLeftText->text, "cid");
  EXPECT_EQ(screen.secondPlayerRightText->text, "dee");
  KeepScreen("results-online-2v2");
  // Without the room (its connection went), the match's own final score stands: 1-2 from the
  // left, a win for the person on the right, with no stake known to pay.
  EXPECT_EQ(screen.text_resultGoal->text, "1 - 2");
  EXPECT_EQ(screen.onlineResult().outcome, Outcome::Win);
  const int money = game.prefs().GetInt("money");
  ASSERT_TRUE(game.Tap("btn_continue"));
  EXPECT_EQ(game.prefs().GetInt("money"), money);
  EXPECT_EQ(game.prefs().GetInt("win"), 1);
}
