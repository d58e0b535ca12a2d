// The online lobby against a real brovanta-rooms on loopback: the game's lobby driven through its
// controls, and a second player on the game's own room client in the same process.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "competitions/SetupStatium.h"
#include "online/ConnectionLostNotice.h"
#include "online/OnlineMenuController.h"
#include "online/RoomController.h"
#include "platform/RoomClient.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "rooms/RoomServerProcess.h"
#include "support/GameDriver.h"

namespace {

// Frames until pred holds, letting real time pass between them for the network (a headless frame
// takes no real time of its own); false after realSeconds.
bool Until(GameDriver& game, const std::function<bool()>& pred, double realSeconds = 5) {
  return game.RunUntilInRealTime(pred, realSeconds);
}

// A missing object counts as not shown, and so does an active one inside a hidden panel.
bool Shown(GameDriver& game, const char* name) {
  GameObject* obj = game.Find(name);
  return obj && obj->activeInHierarchy();
}

// A second player, on another connection of the game's room client.
struct OtherPlayer {
  std::unique_ptr<RoomClient> client;
  std::shared_ptr<Room> room;
  std::vector<std::string> names;  // from "assign_player" and "player_joined"
  bool refused = false;

  explicit OtherPlayer(uint16_t port) : client(CreateRoomClient("127.0.0.1:" + std::to_string(port))) {}
  // The callback and the message handlers keep this pointer, so an OtherPlayer must not move in
  // memory once it has asked for a seat. Where several are kept in a vector they are held by
  // unique_ptr.
  RoomClient::JoinCallback Seat() {
    return [this](std::shared_ptr<Room> r, std::optional<RoomError> error) {
      // A failed join sets refused and leaves room null; waiting on refused tells a refusal from
      // an answer that has not come yet.
      refused = error.has_value();
      room = r;
      if (!room) return;
      for (const char* type : {"assign_player", "player_joined"})
        room->OnMessage(type, [this](const MessagePayload& p) {
          // Records arrive as JSON text. One that does not parse is skipped, so names grows only
          // with readable records, in the order they came.
          if (auto rec = net::ParsePlayerRecord(std::get<std::string>(p))) names.push_back(rec->playerName);
        });
      room->OnMessage("player_left", [](const MessagePayload&) {});
    };
  }
  void JoinOrCreate(const std::string& kind, int amount, const std::string& name) {
    // A kind other than "2v2" is taken as one against one. The kind also goes into the room name
    // with the stake and device size, and must equal the game's own for the two to meet.
    const auto mode = kind == "2v2" ? RoomController::OnlineModes::TwoVSTwo : RoomController::OnlineModes::OneVSOne;
    client->JoinOrCreate(RoomController::RoomName(kind, amount, RoomController::DeviceDiagonalSizeInInches()),
                         RoomController::MatchOptions(mode,
                                                      RoomController::RoomTypes::Public, name, amount),
                         Seat());
  }
  void JoinById(const std::string& id, const std::string& name) {
    OrderedJson options = OrderedJson::object();
    options["name"] = name;
    client->JoinById(id, options, Seat());
  }
};

class Lobby : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server.port(), 0);
    GameDriver::Options options;
    options.rooms = "127.0.0.1:" + std::to_string(server.port());
    game = std::make_unique<GameDriver>(options);
    game->prefs().SetInt("money", 1000);
    // The mode and the server's address must be in place before the scene loads, and the
    // controller is fetched only after its first frames.
    Menu::mode = Menu::MODE::ONLINE_MODE;
    game->Load("OnlineMode");
    game->RunFrames(2);
    lobby = OnlineMenuController::instance;
    ASSERT_NE(lobby, nullptr);
  }

  void TypeName(const std::string& name) { lobby->playerNameInput->SetText(name); }
  // Name, 1v1 and a stake; the room settings are shown then.
  void ChooseStake(int amount, const std::string& name = "ann") {
    TypeName(name);
    ASSERT_TRUE(game->Tap("btn_1v1"));
    ASSERT_TRUE(game->Tap("btn_stake_" + std::to_string(amount)));
    ASSERT_TRUE(Shown(*game, "panelRoomSettings"));
  }
  bool Seated() {
    return Until(*game, [] { return RoomController::currentPlayer.has_value(); });
  }
  std::string Status(int slot) { return lobby->playerStatus[size_t(slot)]->text; }
  // The room server stops as a machine that went away: the scene says so, the game is back in
  // the main menu within a bound, and the coins are what they were when the room was lost.
  void ExpectBackInTheMenuWhenTheServerStops(int coins) {
    const std::string scene = Scenes().activeScene();
    server.Kill();
    // ENet gives up on the silent server within 10 s; then the notice stays for 3 s.
    ASSERT_TRUE(Until(*game, [] { return RoomController::connectionLost; }, 12)) << scene;
    game->RunFrames(2);
    GameObject* notice = game->Find("connectionLost");
    ASSERT_TRUE(notice && notice->activeInHierarchy()) << scene;
    EXPECT_EQ(game->LabelText("connectionLost"), ConnectionLostNotice::kText);
    EXPECT_EQ(Scenes().activeScene(), scene);
    ASSERT_TRUE(game->RunUntil([] { return Scenes().activeScene() == "Menu"; }, 4)) << scene;
    EXPECT_EQ(game->prefs().GetInt("money"), coins) << scene;
    EXPECT_FALSE(RoomController::OneVSOneRoom);
    EXPECT_FALSE(RoomController::TournmentRoom);
    EXPECT_FALSE(RoomController::connectionLost);
    EXPECT_EQ(Menu::mode, Menu::MODE::ONLINE_MODE);
  }

  // Other entrants of the tournament of `fee`, each on a room client of its own, in this order.
  void EnterTournament(int fee, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      entrantClients.push_back(CreateRoomClient("127.0.0.1:" + std::to_string(server.port())));
      OrderedJson o = OrderedJson::object();
      o["name"] = name;
      o["fee"] = fee;
      const size_t before = entrants.size();
      entrantClients.back()->JoinOrCreate(
          RoomController::RoomName("tournment", fee, RoomController::DeviceDiagonalSizeInInches()), o,
          [this](std::shared_ptr<Room> r, std::optional<RoomError>) {
            if (!r) return;
            for (const char* type : {"tournament_match_entry", "player_left_tournment"})
              r->OnMessage(type, [](const MessagePayload&) {});
            entrants.push_back(r);
          });
      ASSERT_TRUE(Until(*game, [&] { return entrants.size() > before; }));
    }
  }

  RoomServerProcess server;
  std::unique_ptr<GameDriver> game;
  OnlineMenuController* lobby = nullptr;
  std::vector<std::unique_ptr<RoomClient>> entrantClients;
  std::vector<std::shared_ptr<Room>> entrants;
};

}  // namespace

TEST_F(Lobby, EveryRoomButtonNeedsANameAndAStakeNeedsTheCoins) {
  // Tap succeeds because the button is there to press. Whether the lobby accepted the press shows
  // only in the panels checked next.
  ASSERT_TRUE(game->Tap("btn_1v1"));  // no name yet
  EXPECT_TRUE(Shown(*game, "panelModeButtons"));
  EXPECT_FALSE(Shown(*game, "panelRooms"));

  game->prefs().SetInt("money", 50);
  TypeName("ann");
  ASSERT_TRUE(game->Tap("btn_1v1"));
  ASSERT_TRUE(game->Tap("btn_stake_100"));
  EXPECT_TRUE(Shown(*game, "notEnoughCoins"));
  EXPECT_TRUE(Shown(*game, "panelRooms"));
  // The refused stake is not remembered, so a later room cannot be opened with an amount the
  // player could not pay.
  EXPECT_EQ(lobby->selectedCoinAmount, 0);
  game->RunFor(3.1f);
  EXPECT_FALSE(Shown(*game, "notEnoughCoins"));
  EXPECT_EQ(game->prefs().GetInt("money"), 50);  // a stake is never taken at the button

  // Exactly the stake is enough: the check refuses 50 for 100 but not 100 for 100.
  game->prefs().SetInt("money", 100);
  ASSERT_TRUE(game->Tap("btn_stake_100"));
  EXPECT_TRUE(Shown(*game, "panelRoomSettings"));
  EXPECT_EQ(game->prefs().GetInt("money"), 100);
  // Joining by id needs the id.
  ASSERT_TRUE(game->Tap("btn_join_private"));
  EXPECT_TRUE(Shown(*game, "panelRoomSettings"));
}

// Follows one paid match from the waiting room through the set-up to the versus screen and the
// match. The steps lean on each other: the guest must be seated before the start, both heads sent
// before the host starts, and both sides loaded before the match opens.
TEST_F(Lobby, TwoPlayersMeetInOneRoomSeeEachOtherAndTheHostStartsThePaidSetUp) {
  ChooseStake(100);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  EXPECT_TRUE(Shown(*game, "panelRoomStatus"));
  EXPECT_EQ(Status(0), "ann (Host)");
  EXPECT_TRUE(RoomController::currentPlayer->isHost);
  EXPECT_EQ(lobby->roomIDText->text, "Room ID " + RoomController::OneVSOneRoom->roomId());
  EXPECT_FALSE(Shown(*game, "startButton"));  // alone: nothing to start
  EXPECT_TRUE(Shown(*game, "waitText"));
  // Pressing start before the room is full sends nothing: the room stays where it is.
  lobby->StartGameButton();
  // The server needs real time to answer and the game needs frames to take the answer in. Without
  // the pause, a room that had started by mistake could still read as 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  game->RunFor(0.3f);
  EXPECT_EQ(RoomController::instance->GetRoomState(), 0);

  OtherPlayer bob(server.port());
  bob.JoinOrCreate("1v1", 100, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Status(1) == "bob"; }));
  // Bob's names come over his own connection, so seeing him in Ann's status does not mean that his
  // two messages have arrived.
  ASSERT_TRUE(Until(*game, [&] { return bob.names.size() >= 2; }));
  EXPECT_EQ(bob.names[0], "bob");  // its own record first
  EXPECT_EQ(bob.names[1], "ann");
  EXPECT_EQ(bob.room->roomId(), RoomController::OneVSOneRoom->roomId());
  ASSERT_TRUE(Until(*game, [&] { return Shown(*game, "startButton"); }));
  EXPECT_FALSE(Shown(*game, "waitText"));
  EXPECT_FALSE(lobby->ShouldJoinFake);  // the guest cancelled the switch to the computer

  ASSERT_TRUE(game->Tap("startButton"));
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "SetupStadium"; }));
  // 1000 less the stake of 100. The same 900 is checked again on the versus screen, so a second
  // charge during the set-up would show.
  EXPECT_EQ(game->prefs().GetInt("money"), 900);  // the stake, once
  EXPECT_EQ(Menu::mode, Menu::MODE::ONLINE_MODE);
  EXPECT_TRUE(RoomController::OneVSOneRoom != nullptr);  // the room goes on with the set-up

  // The set-up screen sends the head; the host then sends stadium, ball and the start, and both
  // go on to the versus screen once the room plays.
  game->prefs().SetFloat("speed2", 5.5f);
  game->RunFrames(2);
  // Stands in for picking the head on screen. The button below sends it to the room, where it is
  // read back as player 0's head.
  SetupStatium::id_head = 3;
  SetupStatium::instance->ButtonNextSelectPlayer();
  EXPECT_TRUE(SetupStatium::instance->obj_select_ball->activeSelf());  // the host chooses
  // Bob has no set-up screen here, so his head is sent as a plain room message. It comes back as
  // player 1's head.
  bob.room->Send("set_head", 5);
  game->prefs().SetInt("index_Stadium", 2);
  game->prefs().SetInt("indexBall", 1);
  SetupStatium::instance->ButtonStart();
  EXPECT_TRUE(SetupStatium::instance->obj_roomInfo->activeSelf());
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Loading"; }));
  RoomController& rooms = RoomController::EnsureInScene();  // the rooms outlive the scenes
  // The room read 0 while it was waiting and reads 2 now that it plays; stadium, ball and heads
  // come from the room's state, not from the preferences.
  EXPECT_EQ(rooms.GetRoomState(), 2);
  EXPECT_EQ(rooms.GetStadiumID(), 2);
  EXPECT_EQ(rooms.GetBallID(), 1);
  EXPECT_EQ(rooms.GetNetworkPlayers()[0].selected_head, 3);
  EXPECT_EQ(rooms.GetNetworkPlayers()[1].selected_head, 5);
  EXPECT_EQ(game->prefs().GetInt("money"), 900);

  // The versus screen loads the match, says so to the room and waits for the other player.
  const std::string match = rooms.IsUsingTablet() ? "TabletGame" : "Game";
  // Longer than the three seconds after which an offline match would start, so still being on the
  // versus screen afterwards means that it waits for Bob.
  game->RunFor(4);
  ASSERT_TRUE(Until(*game, [&] { return RoomController::EnsureInScene().GetNetworkPlayers()[0].hasLoaded; }));
  game->RunFor(2);
  EXPECT_EQ(Scenes().activeScene(), "Loading");
  bob.room->Send("loading_ready");
  ASSERT_TRUE(Until(*game, [&] { return Scenes().activeScene() == match; }));
}

TEST_F(Lobby, FourPlayersFillATwoAgainstTwoRoomInTheirSlots) {
  TypeName("ann");
  ASSERT_TRUE(game->Tap("btn_2v2"));
  ASSERT_TRUE(game->Tap("btn_stake_100"));
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  // Each player is allocated on its own because its callbacks hold its address, which a growing
  // vector of plain objects would change.
  std::vector<std::unique_ptr<OtherPlayer>> others;
  for (const char* name : {"bob", "cleo", "dan"}) {
    others.push_back(std::make_unique<OtherPlayer>(server.port()));
    others.back()->JoinOrCreate("2v2", 100, name);
  }
  // A name in the last slot shows that all four are in, and the start button that the game has
  // noticed it.
  ASSERT_TRUE(Until(*game, [&] { return !Status(3).empty() && Shown(*game, "startButton"); }));
  EXPECT_EQ(Status(0), "ann (Host)");
  std::vector<std::string> guests = {Status(1), Status(2), Status(3)};
  // The three joins run on separate connections and may reach the server in any order, so only the
  // host's slot is fixed and the guests are compared sorted.
  std::sort(guests.begin(), guests.end());
  EXPECT_EQ(guests, (std::vector<std::string>{"bob", "cleo", "dan"}));
  EXPECT_EQ(RoomController::instance->GetNetworkPlayers().size(), 4u);
}

// Three outsiders try the door: one with the same stake through matchmaking, one with the id and
// one with an id that does not exist. Only the second ends up in Ann's room.
TEST_F(Lobby, APrivateRoomIsJoinedByItsIdAndNotByMatchmaking) {
  ChooseStake(250);
  ASSERT_TRUE(game->Tap("btn_private"));
  ASSERT_TRUE(Seated());
  const std::string id = RoomController::OneVSOneRoom->roomId();
  EXPECT_EQ(lobby->roomIDText->text, "Room ID " + id);

  OtherPlayer stranger(server.port());
  stranger.JoinOrCreate("1v1", 250, "eve");
  ASSERT_TRUE(Until(*game, [&] { return stranger.room != nullptr; }));
  // Matchmaking with the same kind and stake must have opened a different room.
  EXPECT_NE(stranger.room->roomId(), id);

  OtherPlayer friend_(server.port());
  friend_.JoinById(id, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Status(1) == "bob"; }));
  EXPECT_EQ(friend_.room->roomId(), id);

  OtherPlayer lost(server.port());
  lost.JoinById("no-such-room", "joe");
  // Waits for the refusal itself; room is null before the answer too, so checking that alone would
  // prove nothing.
  ASSERT_TRUE(Until(*game, [&] { return lost.refused; }));
  EXPECT_EQ(lost.room, nullptr);
}

TEST_F(Lobby, APlayerWhoLeavesSendsEveryoneBackToTheMenuWithoutPayingAnything) {
  ChooseStake(100);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  OtherPlayer bob(server.port());
  bob.JoinOrCreate("1v1", 100, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Status(1) == "bob"; }));

  bob.room->Leave(true);
  ASSERT_TRUE(Until(*game, [&] { return Shown(*game, "playerLeaveStatus"); }));
  // No stake was taken in the waiting room, so none is given back.
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  // The notice stays up for a while before the menu loads, so the scene is awaited in game time,
  // for at most 4 s.
  ASSERT_TRUE(game->RunUntil([] { return Scenes().activeScene() == "Menu"; }, 4));
  EXPECT_FALSE(RoomController::OneVSOneRoom);
}

// A lost connection at each step that holds a room. Nothing was paid in the waiting room; the
// stake (taken on the way to the set-up) and the tournament fee (taken at its button) stay paid,
// since the server counts a player whose connection dropped as one who left.
TEST_F(Lobby, ALostConnectionInTheWaitingRoomEndsInTheMenuWithNothingPaid) {
  ChooseStake(100);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  OtherPlayer bob(server.port());  // a guest, so the host is not moved to the computer meanwhile
  bob.JoinOrCreate("1v1", 100, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Status(1) == "bob"; }));
  ExpectBackInTheMenuWhenTheServerStops(1000);
}

TEST_F(Lobby, ALostConnectionAtTheSetUpEndsInTheMenuWithTheStakePaid) {
  ChooseStake(100);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  OtherPlayer bob(server.port());
  bob.JoinOrCreate("1v1", 100, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Shown(*game, "startButton"); }));
  ASSERT_TRUE(game->Tap("startButton"));
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "SetupStadium"; }));
  ExpectBackInTheMenuWhenTheServerStops(900);
}

// At the versus screen the match scene is loaded all the same (no room holds it back), and it is
// the match that shows the notice.
TEST_F(Lobby, ALostConnectionAtTheVersusScreenEndsInTheMenuWithTheStakePaid) {
  ChooseStake(100);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  OtherPlayer bob(server.port());
  bob.JoinOrCreate("1v1", 100, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Shown(*game, "startButton"); }));
  ASSERT_TRUE(game->Tap("startButton"));
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "SetupStadium"; }));
  game->RunFrames(2);
  SetupStatium::id_head = 3;
  SetupStatium::instance->ButtonNextSelectPlayer();
  bob.room->Send("set_head", 5);
  SetupStatium::instance->ButtonStart();
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Loading"; }));
  server.Kill();
  ASSERT_TRUE(Until(*game, [] { return RoomController::connectionLost; }, 12));
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Menu"; }, 8));
  EXPECT_EQ(game->prefs().GetInt("money"), 900);
  EXPECT_FALSE(RoomController::OneVSOneRoom);
  EXPECT_FALSE(RoomController::connectionLost);
}

TEST_F(Lobby, ALostConnectionAtTheBracketEndsInTheMenuWithTheFeePaid) {
  TypeName("ann");
  ASSERT_TRUE(game->Tap("btn_tournament_500"));
  ASSERT_TRUE(Until(*game, [&] { return lobby->stage1PlayerText[0]->text == "ann"; }));
  ExpectBackInTheMenuWhenTheServerStops(500);
}

TEST_F(Lobby, ALoneHostMovesToTheComputerAfterSevenSecondsWithTheStakeTaken) {
  ChooseStake(250);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  EXPECT_TRUE(lobby->ShouldJoinFake);
  EXPECT_TRUE(Shown(*game, "OfflineWaitCountDownText"));
  // Just past the second step of the count: 7 less 2 leaves 5. The extra 0.05 s keeps the check
  // off the moment the label changes.
  game->RunFor(2.05f);
  EXPECT_EQ(lobby->OfflineWaitCountDownText->text, "The game will start in: 5 seconds");
  // About 5 s are left, so 6 are enough for the switch.
  ASSERT_TRUE(game->RunUntil([] { return Scenes().activeScene() == "SetupStadium"; }, 6));
  EXPECT_EQ(Menu::mode, Menu::MODE::FAKE_ONLINE_MODE);
  // The stake of 250 is handed on as the basis of the reward and leaves the purse at the same
  // time: 1000 - 250 = 750.
  EXPECT_EQ(FullTime::fakeOfflineReward, 250);
  EXPECT_EQ(game->prefs().GetInt("money"), 750);
  EXPECT_FALSE(RoomController::OneVSOneRoom);  // left the room
}

TEST_F(Lobby, AGuestBeforeTheSevenSecondsKeepsTheHostOnline) {
  ChooseStake(100);
  ASSERT_TRUE(game->Tap("btn_random"));
  ASSERT_TRUE(Seated());
  game->RunFor(3);
  OtherPlayer bob(server.port());
  bob.JoinOrCreate("1v1", 100, "bob");
  ASSERT_TRUE(Until(*game, [&] { return Status(1) == "bob"; }));
  // 3 s before Bob and 6 after make 9, well past the seven at which a lone host would have been
  // moved to the computer.
  game->RunFor(6);
  EXPECT_EQ(Scenes().activeScene(), "OnlineMode");
  EXPECT_EQ(Menu::mode, Menu::MODE::ONLINE_MODE);
  EXPECT_FALSE(Shown(*game, "OfflineWaitCountDownText"));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
}

// Goes through one entry: refused with 400 coins, accepted with 600, then ready and leaving.
// Unlike a stake, the fee of 500 goes at the button, before the server has answered, which is why
// 100 is read without waiting.
TEST_F(Lobby, TheTournamentFeeIsTakenAtTheButtonAndTheBracketShowsTheEntrants) {
  game->prefs().SetInt("money", 400);
  TypeName("ann");
  ASSERT_TRUE(game->Tap("btn_tournament_500"));
  EXPECT_TRUE(Shown(*game, "notEnoughCoins"));
  EXPECT_FALSE(Shown(*game, "tournmentPanel"));
  EXPECT_EQ(game->prefs().GetInt("money"), 400);

  game->prefs().SetInt("money", 600);
  ASSERT_TRUE(game->Tap("btn_tournament_500"));
  EXPECT_TRUE(Shown(*game, "tournmentPanel"));
  EXPECT_EQ(game->prefs().GetInt("money"), 100);
  ASSERT_TRUE(Until(*game, [&] { return lobby->stage1PlayerText[0]->text == "ann"; }));
  EXPECT_EQ(lobby->stage2PlayerText[0]->text, "Wating for match results...");
  EXPECT_EQ(lobby->winnerText->text, "waiting for match results");
  EXPECT_TRUE(Shown(*game, "readyButton"));
  EXPECT_TRUE(Shown(*game, "backButton"));

  ASSERT_TRUE(game->Tap("readyButton"));
  // The mark comes back through the server before it shows on the label, hence the wait.
  ASSERT_TRUE(Until(*game, [&] { return lobby->stage1PlayerText[0]->text == "ann (Ready)"; }));
  // The prize is only for a winner: the reward button does nothing without a final.
  EXPECT_FALSE(Shown(*game, "rewardButton"));
  // Called directly because the button is hidden; the method has to refuse by itself.
  lobby->TournmentRewardButton();
  EXPECT_EQ(game->prefs().GetInt("money"), 100);

  // Leaving a tournament that was joined forfeits the fee.
  ASSERT_TRUE(game->Tap("backButton"));
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  // Still 100 and not 600: this entry reached the server, so the fee is gone.
  EXPECT_EQ(game->prefs().GetInt("money"), 100);
  EXPECT_FALSE(RoomController::TournmentRoom);
}

TEST_F(Lobby, FourReadyEntrantsAreSeatedInTheirSemiFinalAndTheBracketStays) {
  TypeName("ann");
  ASSERT_TRUE(game->Tap("btn_tournament_500"));
  ASSERT_NO_FATAL_FAILURE(EnterTournament(500, {"bob", "cleo", "dan"}));
  ASSERT_TRUE(Until(*game, [&] { return !lobby->stage1PlayerText[3]->text.empty(); }));
  for (auto& r : entrants) r->Send("mark_ready");
  ASSERT_TRUE(game->Tap("readyButton"));
  // The server pairs the four and hands each a seat in its semi-final's match room.
  ASSERT_TRUE(Until(*game, [] { return RoomController::instance->HasJoinedRoom(); }));
  EXPECT_TRUE(RoomController::TournmentRoom != nullptr);
  EXPECT_TRUE(RoomController::isPlayingTournment);
  ASSERT_TRUE(Until(*game, [] { return RoomController::instance->IsPlayingTournment(); }));
  EXPECT_GE(RoomController::instance->GetMatchNumber(), 1);
  EXPECT_TRUE(Shown(*game, "panelRoomStatus"));
  EXPECT_FALSE(Shown(*game, "tournmentPanel"));
}

// Each entrant who leaves is told to everyone still in, so a second leave reaches a lobby that is
// already on its way back: the fee comes back once.
TEST_F(Lobby, TwoEntrantsWhoLeaveTheTournamentGiveTheFeeBackOnce) {
  TypeName("ann");
  ASSERT_TRUE(game->Tap("btn_tournament_500"));
  ASSERT_NO_FATAL_FAILURE(EnterTournament(500, {"bob", "cleo"}));
  EXPECT_EQ(game->prefs().GetInt("money"), 500);
  entrants[0]->Leave(true);
  ASSERT_TRUE(Until(*game, [&] { return Shown(*game, "playerLeaveStatus"); }));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  entrants[1]->Leave(true);
  FlushRoomMessages();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // heard at the lobby's next frame
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Menu"; }, 6));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);
  EXPECT_FALSE(RoomController::TournmentRoom);
}

// The counterpart of leaving a joined tournament: the fee is taken at the button, the join then
// fails, and the way back to the menu returns it, 1000 to 0 to 1000.
TEST(LobbyWithoutServer, AFeeWhoseTournamentWasNeverJoinedIsGivenBackOnLeaving) {
  GameDriver game;  // online play off: every join fails
  game.prefs().SetInt("money", 1000);
  Menu::mode = Menu::MODE::ONLINE_MODE;
  game.Load("OnlineMode");
  game.RunFrames(2);
  OnlineMenuController::instance->playerNameInput->SetText("ann");
  ASSERT_TRUE(game.Tap("btn_tournament_1000"));
  EXPECT_EQ(game.prefs().GetInt("money"), 0);  // taken at the button
  // Gives the failed join time to be reported before leaving, as the refund depends on the
  // tournament not having been joined.
  game.RunFor(1);
  ASSERT_TRUE(game.Tap("backButton"));
  EXPECT_EQ(Scenes().activeScene(), "Menu");
  EXPECT_EQ(game.prefs().GetInt("money"), 1000);
}

// Both functions are static and depend on the fee alone, so no game is needed. 500 and 1000 have a
// prize; 250 and 0 give 0 coins and an empty label.
TEST(LobbyRules, TournamentPrizesAndLabels) {
  struct Case {
    int fee, prize;
    const char* label;
  } cases[] = {{500, 2000, "Claim Reward 1500 coins"}, {1000, 2500, "Claim Reward 2000 coins"}, {250, 0, ""}, {0, 0, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(OnlineMenuController::TournmentPrize(c.fee), c.prize) << c.fee;
    EXPECT_EQ(OnlineMenuController::TournmentRewardLabel(c.fee), c.label) << c.fee;
  }
}
