// The lobby's steps drawn into pictures for a person to look at: with BROVANTA_KEEP_SCREENS=DIR
// each step is written there as a PNG (skipped otherwise).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/Menu.h"
#include "engine/Engine.h"
#include "engine/SdlRenderDevice.h"
#include "online/OnlineMenuController.h"
#include "online/RoomController.h"
#include "platform/SceneManager.h"
#include "platform/RoomClient.h"
#include "rooms/RoomServerProcess.h"
#include "boot/CommandLine.h"
#include "boot/OnlineAutoplay.h"
#include "support/GameDriver.h"
#include "support/GameProcess.h"

namespace {

// Steps single frames for a span of real time, so that replies from the server process can arrive
// between them. The 2 ms sleep also limits how far the game gets: 0.4 s gives at most about 200
// frames, which at 60 frames a second is some 3.3 s of game time, short of the seven seconds after
// which a lone host is moved to the computer.
void Settle(GameDriver& game, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    game.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

// A room server of its own, a game with coins to spend, and an off-screen picture to draw into.
class LobbyScreens : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here and gtest passes over the test body, so the members below may
  // still be null when TearDown runs. The server comes up before the game because its port goes
  // into the game's options.
  void SetUp() override {
    keep_ = std::getenv("BROVANTA_KEEP_SCREENS");
    if (!keep_) GTEST_SKIP() << "set BROVANTA_KEEP_SCREENS=DIR to draw the lobby's steps";
    // Asked for here and not in a constructor, where the virtual call would not reach a derived
    // fixture's override.
    server_ = std::make_unique<RoomServerProcess>(ServerOptions());
    ASSERT_NE(server_->port(), 0);
    options_.rooms = "127.0.0.1:" + std::to_string(server_->port());
    game_ = std::make_unique<GameDriver>(options_);
    game_->prefs().SetInt("money", 3000);
    std::string error;
    auto offscreen = SdlRenderDevice::Offscreen(1280, 720, &error);
    ASSERT_NE(offscreen, nullptr) << error;
    // Kept before the move below, which leaves the local pointer null; Shoot saves its pictures
    // through it.
    device_ = offscreen.get();
    SetRenderDevice(std::move(offscreen));
  }
  void TearDown() override {
    // Also reached after a skip or a failed SetUp, when no device was installed and there is
    // nothing to take back.
    if (device_) SetRenderDevice(nullptr);
  }
  virtual std::vector<std::string> ServerOptions() const { return {}; }

  // Draws the game as it stands without stepping it, so callers run frames first to let a change
  // reach the screen. "1-modes" becomes DIR/lobby-1-modes.png. A picture that can't be saved fails
  // the test but lets the later steps go on.
  void Shoot(const std::string& name) {
    Engine::Get().Render();
    std::string error;
    const std::string path = (std::filesystem::path(keep_) / ("lobby-" + name + ".png")).string();
    EXPECT_TRUE(device_->SaveScreenshot(path, &error)) << error;
  }

  const char* keep_ = nullptr;
  // Declared before game_, so it is destroyed after it: the game closes while its server still
  // runs.
  std::unique_ptr<RoomServerProcess> server_;
  GameDriver::Options options_;
  std::unique_ptr<GameDriver> game_;
  SdlRenderDevice* device_ = nullptr;
};

TEST_F(LobbyScreens, EveryStep) {
  GameDriver& game = *game_;

  Menu::mode = Menu::MODE::ONLINE_MODE;
  game.Load("OnlineMode");
  game.RunFor(0.5f);
  OnlineMenuController& lobby = *OnlineMenuController::instance;
  Shoot("1-modes");
  // The mode buttons do nothing while the name is empty.
  lobby.playerNameInput->SetText("Ann");
  game.RunFrames(2);
  Shoot("2-name");
  game.Tap("btn_1v1");
  Shoot("3-stakes");
  game.Tap("btn_stake_250");
  Shoot("4-room-settings");
  game.Tap("btn_random");
  Settle(game, 0.4);
  Shoot("5-waiting-alone");
  auto bob = CreateRoomClient(options_.rooms);
  // Kind, stake and screen size match what Ann chose, so matchmaking puts Bob in her room and not
  // in a new one.
  OrderedJson o = RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne,
                                               RoomController::RoomTypes::Public, "Bob", 250);
  std::shared_ptr<Room> bobRoom;
  bob->JoinOrCreate(RoomController::RoomName("1v1", 250, RoomController::DeviceDiagonalSizeInInches()), o,
                    [&](std::shared_ptr<Room> r, std::optional<RoomError>) {
                      // Holds the seat for the rest of the test; r is null when the join failed.
                      bobRoom = r;
                      if (r) r->OnMessage("assign_player", [](const MessagePayload&) {});
                      if (r) r->OnMessage("player_joined", [](const MessagePayload&) {});
                    });
  Settle(game, 0.4);
  Shoot("6-waiting-ready");
  game.Tap("btn_stake_100");  // nothing: the room status is shown
  game.prefs().SetInt("money", 50);
  // Called directly because the stake buttons are hidden by now. 50 coins against a stake of 1000
  // brings up the notice.
  lobby.RoomCoinButton(1000);
  game.RunFrames(2);
  Shoot("7-not-enough-coins");
  bobRoom->Leave(true);
  Settle(game, 0.4);
  Shoot("8-player-left");
}

TEST_F(LobbyScreens, ConnectionLost) {
  GameDriver& game = *game_;
  Menu::mode = Menu::MODE::ONLINE_MODE;
  game.Load("OnlineMode");
  game.RunFor(0.5f);
  OnlineMenuController::instance->playerNameInput->SetText("Ann");
  game.Tap("btn_1v1");
  game.Tap("btn_stake_250");
  game.Tap("btn_random");
  Settle(game, 0.4);
  // A guest, so the lone host is not moved to the computer opponent while the loss is noticed.
  auto bob = CreateRoomClient(options_.rooms);
  std::shared_ptr<Room> bobRoom;
  bob->JoinOrCreate(RoomController::RoomName("1v1", 250, RoomController::DeviceDiagonalSizeInInches()),
                    RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne,
                                                 RoomController::RoomTypes::Public, "Bob", 250),
                    [&](std::shared_ptr<Room> r, std::optional<RoomError>) {
                      bobRoom = r;
                      if (r) r->OnMessage("assign_player", [](const MessagePayload&) {});
                      if (r) r->OnMessage("player_joined", [](const MessagePayload&) {});
                    });
  Settle(game, 0.4);
  server_->Kill();
  // The killed server says no goodbye, so the loss shows only once the connection times out,
  // within about 10 s; 12 s leaves a margin.
  ASSERT_TRUE(game.RunUntilInRealTime([] { return RoomController::connectionLost; }, 12));
  game.RunFrames(2);
  Shoot("12-connection-lost");
}

// Three entrants only: a fourth ready one would start the semi-finals and replace the bracket with
// a match room.
TEST_F(LobbyScreens, Tournament) {
  GameDriver& game = *game_;
  Menu::mode = Menu::MODE::ONLINE_MODE;
  game.Load("OnlineMode");
  game.RunFor(0.5f);
  OnlineMenuController::instance->playerNameInput->SetText("Ann");
  game.Tap("btn_tournament_500");
  std::vector<std::unique_ptr<RoomClient>> others;
  // Filled in the order the joins are answered, so rooms[0] may be Bob's or Cleo's.
  std::vector<std::shared_ptr<Room>> rooms;
  for (const char* name : {"Bob", "Cleo"}) {
    others.push_back(CreateRoomClient(options_.rooms));
    OrderedJson o = OrderedJson::object();
    o["name"] = name;
    o["fee"] = 500;
    others.back()->JoinOrCreate(RoomController::RoomName("tournment", 500, RoomController::DeviceDiagonalSizeInInches()),
                                o, [&](std::shared_ptr<Room> r, std::optional<RoomError>) {
                                  if (r) rooms.push_back(r);
                                });
  }
  Settle(game, 0.5);
  // One guest and Ann are marked ready and the other guest is not, so the picture shows both kinds
  // of label.
  if (!rooms.empty()) rooms[0]->Send("mark_ready");
  game.Tap("readyButton");
  Settle(game, 0.5);
  Shoot("9-bracket");
}

// The bracket after the semi-finals (their winners in the final's slots) and after the final (the
// champion). All four entrants play their matches: Ann's game here, driven through the lobby,
// set-up and matches by the online automatic player in real time, and three game processes.
class LobbyScreensTournament : public LobbyScreens {
 protected:
  std::vector<std::string> ServerOptions() const override { return {"--match-seconds", "1"}; }
};

// Watches the bracket frame by frame and takes each of its two pictures at the first frame that
// shows the wanted state.
TEST_F(LobbyScreensTournament, AfterTheSemiFinalsAndTheFinal) {
  GameDriver& game = *game_;
  // mkdtemp writes the final name over the X's in this string, so the path is copied from it only
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "brovanta-bracket-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  std::vector<std::unique_ptr<GameProcess>> others;
  for (const char* name : {"Bob", "Cleo", "Dan"}) {
    others.push_back(std::make_unique<GameProcess>(dir, name, 1000));
    others.back()->Start(server_->port(), {"--tournament", "500"});
  }
  CommandLine cl;
  cl.onlineAutoplay = true;
  cl.onlineName = "Ann";
  cl.tournamentFee = 500;
  std::string error;
  ASSERT_TRUE(OnlineAutoplay::Start(cl, &error)) << error;
  game.Load("OnlineMode");

  bool stage2 = false, final = false;
  const auto start = std::chrono::steady_clock::now();
  auto next = start;
  // Two rounds with their golden goals: about a minute when measured.
  while (!final && std::chrono::steady_clock::now() - start < std::chrono::seconds(200)) {
    // Added to the previous target and not to the current time, so a slow frame is caught up by
    // the next ones and the pace stays near 60 a second, in step with the other processes.
    next += std::chrono::microseconds(16667);  // frames in real time, as the game runs them
    std::this_thread::sleep_until(next);
    game.RunFrames(1);
    // Read anew each frame, since the matches take the game to other scenes and back.
    OnlineMenuController* lobby = OnlineMenuController::instance;
    if (Scenes().activeScene() != "OnlineMode" || !lobby || !lobby->tournmentPanel->activeInHierarchy()) continue;
    RoomController& rooms = *RoomController::instance;
    const std::array<std::string, 7> names = rooms.GetTournmentNames();
    // The results can be known before the labels are redrawn; comparing the label with the name
    // waits for the picture to be up to date.
    if (!stage2 && rooms.HasFinishedMatch1() && rooms.HasFinishedMatch2() && !rooms.HasFinishedMatch3() &&
        lobby->stage2PlayerText[1]->text == names[5]) {
      stage2 = true;
      EXPECT_EQ(rooms.GetTournmentStage(), 1);
      EXPECT_EQ(lobby->stage2PlayerText[0]->text, names[4]);
      EXPECT_FALSE(names[4].empty());
      EXPECT_EQ(lobby->winnerText->text, "waiting for match results");
      Shoot("10-bracket-after-semi-finals");
    }
    // The empty check matters: an empty name could equal an empty label, and every string starts
    // with it, so the check below would pass for nothing.
    if (rooms.HasFinishedMatch3() && lobby->winnerText->text == names[6] && !names[6].empty()) {
      final = true;
      // The champion is one of the final's two (shown with their ready marks by now).
      EXPECT_TRUE(names[4].starts_with(names[6]) || names[5].starts_with(names[6])) << names[6];
      // Any of the four may win, so the reward button is expected only when Ann did.
      const bool champion = names[6] == "Ann";
      EXPECT_EQ(lobby->rewardButton->gameObject().activeSelf(), champion);
      if (champion) {
        EXPECT_EQ(game.LabelText("rewardButton"), "Claim Reward 1500 coins");
      }
      Shoot("11-bracket-after-the-final");
    }
  }
  // Running out of the 200 s ends the loop without a failure of its own; a bracket state that was
  // never seen is reported here.
  EXPECT_TRUE(stage2);
  EXPECT_TRUE(final);
  // The processes were given this directory, so they are waited for before it is removed.
  for (auto& p : others) p->Wait(30);
  std::filesystem::remove_all(dir);
}
