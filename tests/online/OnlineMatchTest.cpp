// Online matches in the match scene against a real brovanta-rooms on loopback: the game goes
// through the lobby and the set-up as a player would and plays with its automatic player; a
// second player on a room client of its own presses its commands. Played on a clean link and on
// a lossy, slow one (a relay that drops 2 % and delays 75 ms each way with jitter).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/Menu.h"
#include "competitions/FullTime.h"
#include "engine/Engine.h"
#include "engine/SdlRenderDevice.h"
#include "competitions/SetupStatium.h"
#include "match/AutoPlayer.h"
#include "match/Character2DController.h"
#include "match/GameController.h"
#include "match/OnlineMatchView.h"
#include "net/Payloads.h"
#include "net/Schema.h"
#include "online/OnlineMenuController.h"
#include "online/RoomController.h"
#include "platform/RoomClient.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "rooms/RoomServerProcess.h"
#include "support/GameDriver.h"
#include "support/UdpRelay.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMatchSeconds = 12;
// The ball's top speed in a match: the fire shot (25 along, 4 up) with a little room for a
// bounce off a moving head.
constexpr float kTopBallSpeed = 30;

// One frame of the game at the pace of real time (a headless frame takes none of its own), so
// the game and the room server keep the same clock.
struct Pacer {
  Clock::time_point next = Clock::now();
  void Frame(GameDriver& game) {
    game.RunFrames(1);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    if (Clock::now() - next > std::chrono::milliseconds(50)) next = Clock::now();
  }
};

bool Until(GameDriver& game, const std::function<bool()>& pred, double realSeconds = 8) {
  const auto end = Clock::now() + std::chrono::duration<double>(realSeconds);
  Pacer pace;
  while (!pred()) {
    if (Clock::now() > end) return false;
    pace.Frame(game);
  }
  return true;
}

// The other player: seated on a room client of its own, straight to the server.
struct OtherPlayer {
  std::unique_ptr<RoomClient> client;
  std::shared_ptr<Room> room;
  std::shared_ptr<Room> tournament;
  explicit OtherPlayer(uint16_t port) : client(CreateRoomClient("127.0.0.1:" + std::to_string(port))) {}
  void Join(int amount, const std::string& name, bool twoAgainstTwo = false) {
    const auto mode = twoAgainstTwo ? RoomController::OnlineModes::TwoVSTwo : RoomController::OnlineModes::OneVSOne;
    client->JoinOrCreate(RoomController::RoomName(twoAgainstTwo ? "2v2" : "1v1", amount,
                                                  RoomController::DeviceDiagonalSizeInInches()),
                         RoomController::MatchOptions(mode, RoomController::RoomTypes::Public, name, amount),
                         SeatInMatchRoom());
  }
  RoomClient::JoinCallback SeatInMatchRoom() {
    return [this](std::shared_ptr<Room> r, std::optional<RoomError>) {
      room = r;
      if (!room) return;
      for (const char* type : {"assign_player", "player_joined", "player_left", "shot_ball", "head_kick", "score_goal",
                               "spawn_helicopter"})
        room->OnMessage(type, [](const MessagePayload&) {});
    };
  }
  // Enters the tournament of this fee; the seat the server hands out for a match is taken at once.
  void JoinTournament(int fee, const std::string& name) {
    OrderedJson options = OrderedJson::object();
    options["name"] = name;
    options["fee"] = fee;
    client->JoinOrCreate(RoomController::RoomName("tournment", fee, RoomController::DeviceDiagonalSizeInInches()),
                         options, [this](std::shared_ptr<Room> r, std::optional<RoomError>) {
                           tournament = r;
                           if (!tournament) return;
                           tournament->OnMessage("player_left_tournment", [](const MessagePayload&) {});
                           tournament->OnMessage("tournament_match_entry", [this](const MessagePayload& p) {
                             const std::string* text = std::get_if<std::string>(&p);
                             if (text) client->ConsumeSeatReservation(OrderedJson::parse(*text), SeatInMatchRoom());
                           });
                         });
  }
  // Quits as a game does: its match room first, then the tournament.
  void Quit() {
    if (room) room->Leave(true);
    if (tournament) tournament->Leave(true);
    room.reset();
    tournament.reset();
  }
  float Number(std::string_view path) const {
    return room ? net::NumberAt(room->state(), *net::SchemaOf(net::StateKind::OneVSOne), path) : -1;
  }
};

class OnlineMatch : public ::testing::Test {
 protected:
  // A game with 1,000 coins, connecting to the rooms at `port`, in the lobby with "ann" typed.
  void InTheLobby(uint16_t port) {
    GameDriver::Options options;
    options.rooms = "127.0.0.1:" + std::to_string(port);
    game = std::make_unique<GameDriver>(options);
    if (drawInto) {
      std::string error;
      auto offscreen = SdlRenderDevice::Offscreen(1280, 720, &error);
      ASSERT_NE(offscreen, nullptr) << error;
      device = offscreen.get();
      SetRenderDevice(std::move(offscreen));
    }
    game->prefs().SetInt("money", 1000);
    Menu::mode = Menu::MODE::ONLINE_MODE;
    game->Load("OnlineMode");
    game->RunFrames(2);
    ASSERT_NE(OnlineMenuController::instance, nullptr);
    OnlineMenuController::instance->playerNameInput->SetText("ann");
  }

  // The game and the other player(s) in one filled room, up to the set-up screen. `guest`: the
  // other player makes the room and starts its set-up, the game joins it.
  void ToSetup(std::optional<UdpRelay::Link> relayLink, bool twoAgainstTwo = false, bool guest = false) {
    ASSERT_NE(server.port(), 0);
    if (relayLink) relay = std::make_unique<UdpRelay>(server.port(), *relayLink);
    ASSERT_NO_FATAL_FAILURE(InTheLobby(relay ? relay->port() : server.port()));
    ASSERT_TRUE(game->Tap(twoAgainstTwo ? "btn_2v2" : "btn_1v1"));
    ASSERT_TRUE(game->Tap("btn_stake_100"));
    if (guest) {
      bob.Join(100, "bob", twoAgainstTwo);
      ASSERT_TRUE(Until(*game, [&] { return bob.room != nullptr; }));
    }
    ASSERT_TRUE(game->Tap("btn_random"));
    ASSERT_TRUE(Until(*game, [] { return RoomController::currentPlayer.has_value(); }));
    if (!guest) bob.Join(100, "bob", twoAgainstTwo);
    if (twoAgainstTwo) {
      ASSERT_TRUE(Until(*game, [&] { return bob.room != nullptr; }));
      carol.Join(100, "carol", true);
      ASSERT_TRUE(Until(*game, [&] { return carol.room != nullptr; }));
      dave.Join(100, "dave", true);
    }
    if (guest) {
      ASSERT_TRUE(Until(*game, [&] { return RoomController::EnsureInScene().IsReadyToStart(); }));
      bob.room->Send("host_start_setup_game");
    } else {
      ASSERT_TRUE(Until(*game, [&] { return game->Find("startButton") && game->Find("startButton")->activeInHierarchy(); }));
      ASSERT_TRUE(game->Tap("startButton"));
    }
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "SetupStadium"; }));
  }

  // The game and three others in a tournament of 500 coins, up to the game's set-up screen: the
  // game and bob, the first two in, meet in the first semi-final, carol and dave in the second.
  void ToTournamentSetup() {
    ASSERT_NE(server.port(), 0);
    ASSERT_NO_FATAL_FAILURE(InTheLobby(server.port()));
    OnlineMenuController* lobby = OnlineMenuController::instance;
    ASSERT_TRUE(game->Tap("btn_tournament_500"));
    ASSERT_TRUE(Until(*game, [&] { return lobby->stage1PlayerText[0]->text == "ann"; }));
    const std::pair<OtherPlayer*, const char*> entrants[] = {{&bob, "bob"}, {&carol, "carol"}, {&dave, "dave"}};
    for (const auto& [other, name] : entrants) {
      other->JoinTournament(500, name);  // one after the other, so the seats go in this order
      ASSERT_TRUE(Until(*game, [other = other] { return other->tournament != nullptr; }));
    }
    for (OtherPlayer* other : {&bob, &carol, &dave}) other->tournament->Send("mark_ready");
    ASSERT_TRUE(game->Tap("readyButton"));
    ASSERT_TRUE(Until(*game, [&] {
      return bob.room && carol.room && RoomController::currentPlayer && RoomController::EnsureInScene().IsReadyToStart();
    }));
    EXPECT_EQ(RoomController::EnsureInScene().GetRoomID(), bob.room->roomId());
    if (RoomController::currentPlayer->isHost) {
      ASSERT_TRUE(Until(*game, [&] { return game->Find("startButton") && game->Find("startButton")->activeInHierarchy(); }));
      ASSERT_TRUE(game->Tap("startButton"));
    } else {
      bob.room->Send("host_start_setup_game");
    }
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "SetupStadium"; }));
  }

  // From the set-up screen to the versus screen: the heads, then the start by whoever hosts.
  void ToVersus(const std::vector<OtherPlayer*>& others) {
    game->RunFrames(2);
    SetupStatium::id_head = 3;
    SetupStatium::instance->ButtonNextSelectPlayer();
    int head = 5;
    for (OtherPlayer* other : others) {
      other->room->Send("set_head", head++);
      for (const char* value : {"set_velocity", "set_shoot", "set_jumpForce", "set_angle_shot"})
        other->room->Send(value, 0.0f);
    }
    SetupStatium::instance->ButtonStart();
    if (!RoomController::currentPlayer->isHost) others[0]->room->Send("host_start_game");
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Loading"; }));
  }

  // From the versus screen until the match scene is let in (its components not started yet).
  void ToMatch(const std::vector<OtherPlayer*>& others) {
    for (OtherPlayer* other : others) other->room->Send("loading_ready");
    startedAt = Clock::now();
    matchScene = RoomController::EnsureInScene().IsUsingTablet() ? "TabletGame" : "Game";
    ASSERT_TRUE(Until(*game, [&] { return Scenes().activeScene() == matchScene; }, 12));
  }

  // The game and the other player in one room, through the lobby and the set-up, up to the
  // match scene; the game's link to the server goes through `relay` when given.
  void Start(std::optional<UdpRelay::Link> relayLink, bool twoAgainstTwo = false) {
    ASSERT_NO_FATAL_FAILURE(ToSetup(relayLink, twoAgainstTwo));
    std::vector<OtherPlayer*> others = {&bob};
    if (twoAgainstTwo) others = {&bob, &carol, &dave};
    ASSERT_NO_FATAL_FAILURE(ToVersus(others));
    ASSERT_NO_FATAL_FAILURE(ToMatch(others));
    game->RunFrames(2);  // the scene's first frames: its components start
    ASSERT_NE(OnlineMatchView::instance, nullptr);
    view = OnlineMatchView::instance;
    ASSERT_NE(view->ownIndex(), -1);
    game->Find("Player")->AddComponent<AutoPlayer>();
  }

  // Plays the match to its end: the other player runs at the ball and kicks; every frame the
  // drawn ball is checked. Returns the real seconds it took.
  double PlayToTheEnd() {
    Pacer pace;
    const auto end = Clock::now() + std::chrono::seconds(kMatchSeconds + 15);
    int frame = 0, lastGoals = 0, framesSinceGoal = 1000;
    std::optional<RoomSnapshot> last;
    const auto began = Clock::now();
    while (Scenes().activeScene() == matchScene && Clock::now() < end) {
      if (frame % 30 == 0 && bob.room) {
        bob.room->Send(frame % 120 < 60 ? "start_move_left" : "stop_move_left");
        bob.room->Send("shoot_ball");
        if (frame % 90 == 0) bob.room->Send("jump");
      }
      // The x2 button pressed as soon as it shows filled (a press the room turns down gives it back).
      if (GameObject* x2 = pressX2 ? game->Find("btn_x2") : nullptr; x2 && x2->activeInHierarchy())
        if (const Image* fill = x2->GetChild(0) ? x2->GetChild(0)->GetComponent<Image>() : nullptr; fill && fill->fillAmount >= 1)
          if (auto* own = game->Find("Player")->GetComponent<Character2DController>()) {
            own->ButtonX2Player(*x2);
            ++x2Presses;
          }
      pace.Frame(*game);
      ++frame;
      OnlineMatchView* v = OnlineMatchView::instance;
      if (!v) break;
      const RoomSnapshot& d = v->drawn();
      const int goals = d.goalsLeft + d.goalsRight;
      framesSinceGoal = goals != lastGoals ? 0 : framesSinceGoal + 1;
      lastGoals = goals;
      // A kick-off puts the ball back on the centre spot: that is a placement, not a flight.
      if (last && framesSinceGoal > 4 * 60) {
        const float jump = std::hypot(d.ballX - last->ballX, d.ballY - last->ballY);
        biggestJump = std::max(biggestJump, jump);
        EXPECT_LE(jump, kTopBallSpeed * float(SnapshotBuffer::kInterval)) << "frame " << frame;
      }
      last = d;
      delays.push_back(v->buffer().delay());
      // The own character at the room's size: never big where the room's newest state is not,
      // and big where it is; its x2 button gone once the room has used the item.
      if (const int own = v->ownIndex(); own >= 0 && v->characters()[size_t(own)].root) {
        const RoomSnapshot& room = v->buffer().newest();
        const bool drawnBig = std::abs(v->characters()[size_t(own)].root->transform.localScale.x) > 1.9f;
        const bool roomBig = room.players[size_t(own)].big;
        sawOwnBig |= roomBig;
        if (drawnBig && !roomBig) ++ownBigNotInRoom;
        if (roomBig && !drawnBig) ++roomBigNotDrawn;
        if (GameObject* x2 = game->Find("btn_x2"); x2 && room.players[size_t(own)].usedX2 && x2->activeSelf())
          ++x2ButtonAfterUse;
      }
      // Each other player's character stands where the room's state is drawn.
      for (int i = 0; i < int(v->characters().size()); ++i)
        if (i != v->ownIndex() && v->characters()[size_t(i)].root)
          worstOtherOffset = std::max(
              worstOtherOffset, std::abs(v->characters()[size_t(i)].root->transform.position().x - d.players[size_t(i)].x));
    }
    return std::chrono::duration<double>(Clock::now() - began).count();
  }

  // The server's final score, as the other player (straight to the server) sees it, against what
  // the game handed to the results screen.
  void ExpectTheServersScore() {
    ASSERT_EQ(Scenes().activeScene(), "FullTime");
    const int left = int(bob.Number("goals_left")), right = int(bob.Number("goals_right"));
    const int side = int(RoomController::currentPlayer->side);
    std::printf("server's score %d-%d, biggest drawn ball step %.3f\n", left, right, biggestJump);
    EXPECT_EQ(GameController::goals, side == 0 ? left : right);
    EXPECT_EQ(GameController::goalsConceded, side == 0 ? right : left);
    EXPECT_EQ(FullTime::online_player_left_name, side == 0 ? "ann" : "bob");
    EXPECT_EQ(FullTime::online_player_right_name, side == 0 ? "bob" : "ann");
  }

  void TearDown() override {
    if (device) SetRenderDevice(nullptr);
  }

  RoomServerProcess server{{"--match-seconds", std::to_string(kMatchSeconds)}};
  const char* drawInto = nullptr;  // a folder for pictures of the match, for a person to look at
  SdlRenderDevice* device = nullptr;
  std::unique_ptr<UdpRelay> relay;
  std::unique_ptr<GameDriver> game;
  OtherPlayer bob{server.port()}, carol{server.port()}, dave{server.port()};
  OnlineMatchView* view = nullptr;
  Clock::time_point startedAt;
  std::string matchScene = "Game";
  float biggestJump = 0;
  float worstOtherOffset = 0;  // between another player's drawn character and the room's state
  // Frames with the own character drawn big where the room has it at normal size, and the other
  // way; frames with the x2 button shown after the room used the item.
  int ownBigNotInRoom = 0, roomBigNotDrawn = 0, x2ButtonAfterUse = 0;
  bool sawOwnBig = false;
  bool pressX2 = false;  // press the own x2 button whenever it shows filled
  int x2Presses = 0;
  std::vector<double> delays;
};

TEST_F(OnlineMatch, BothPlayersAreDrawnWithTheirNamesAndTheServersScoreEndsTheMatch) {
  ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
  // One character per room player, the own one moved by this game's controls.
  ASSERT_EQ(view->characters().size(), 2u);
  EXPECT_EQ(view->characters()[size_t(view->ownIndex())].root, game->Find("Player"));
  game->RunFrames(3);
  const bool hostLeft = RoomController::currentPlayer->side == 0;
  EXPECT_EQ(view->nameLeft->text, hostLeft ? "ann" : "bob");
  EXPECT_EQ(view->nameRight->text, hostLeft ? "bob" : "ann");
  PlayToTheEnd();
  ExpectTheServersScore();
  EXPECT_LT(worstOtherOffset, 0.01f);
  EXPECT_EQ(ownBigNotInRoom, 0);
  EXPECT_EQ(game->prefs().GetInt("money"), 900);  // the stake; the results screen settles it
}

// The own character's size is the room's: the x2 button pressed as soon as it shows (this
// device's copy of the match may open the items before the room does, and the room then turns the
// press down) never draws it big unless the room has it big, and the room's x2 shows at once.
TEST_F(OnlineMatch, TheOwnCharacterIsDrawnAtTheRoomsSizeAndTheX2ButtonFollowsTheRoom) {
  ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
  pressX2 = true;
  game->Find("Player")->GetComponent<AutoPlayer>()->usesItems = false;  // the presses are the test's
  PlayToTheEnd();
  ExpectTheServersScore();
  EXPECT_GE(x2Presses, 1);
  EXPECT_TRUE(sawOwnBig);  // the room took a press in the end
  EXPECT_EQ(ownBigNotInRoom, 0);
  EXPECT_LE(roomBigNotDrawn, 2);
  EXPECT_LE(x2ButtonAfterUse, 2);
  std::printf("x2 presses %d\n", x2Presses);
}

TEST_F(OnlineMatch, OnALossySlowLinkTheMatchStillEndsWithTheServersScoreAndTheBallNeverJumps) {
  ASSERT_NO_FATAL_FAILURE(Start(UdpRelay::Link{.loss = 0.02, .delay = 0.075, .jitter = 0.015, .seed = 3}));
  PlayToTheEnd();
  ExpectTheServersScore();
  EXPECT_GT(relay->dropped(), 0u);
  EXPECT_EQ(ownBigNotInRoom, 0);
  EXPECT_LE(roomBigNotDrawn, 2);
  // The render clock keeps more than two intervals of margin on a jittery link, and stays bounded.
  ASSERT_FALSE(delays.empty());
  std::sort(delays.begin(), delays.end());
  EXPECT_GT(delays[delays.size() / 2], 2 * SnapshotBuffer::kInterval);
  EXPECT_LE(delays.back(), SnapshotBuffer::kMaxDelay);
  RecordProperty("biggest_drawn_ball_step", std::to_string(biggestJump));
}

TEST_F(OnlineMatch, FourPlayersGetACharacterEachAndEachSideShowsBothNames) {
  ASSERT_NO_FATAL_FAILURE(Start(std::nullopt, /*twoAgainstTwo=*/true));
  ASSERT_EQ(view->characters().size(), 4u);
  for (const CharacterRig& rig : view->characters()) EXPECT_NE(rig.root, nullptr);
  EXPECT_EQ(view->ownIndex(), 0);  // the host's slot
  game->RunFrames(3);
  EXPECT_EQ(view->nameLeft->text, "ann & carol");
  EXPECT_EQ(view->nameRight->text, "bob & dave");
  PlayToTheEnd();
  ExpectTheServersScore();
  EXPECT_EQ(FullTime::online_player_left_name1, "carol");
  EXPECT_EQ(FullTime::online_player_right_name1, "dave");
}

TEST_F(OnlineMatch, AnOpponentWhoLeavesRefundsTheStakeAndTheMatchGoesBackToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
  game->RunFor(0.5f);
  bob.room->Leave(true);
  ASSERT_TRUE(Until(*game, [&] { return game->Find("leaveText") && game->Find("leaveText")->activeInHierarchy(); }));
  EXPECT_EQ(game->prefs().GetInt("money"), 1000);  // 900 after the stake, and the stake back
  ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Menu"; }, 6));
  EXPECT_FALSE(RoomController::OneVSOneRoom);
}

// The other player leaves the filled room before the match, on the set-up screen or the versus
// screen: the notice, the stake the lobby took comes back, and the main menu; no match starts.
TEST_F(OnlineMatch, APlayerWhoLeavesBeforeTheMatchRefundsTheStakeAndGoesBackToTheMenu) {
  enum Step { kHead, kBall, kVersus };
  struct Case {
    const char* name;
    bool guest;  // the other player hosts the room
    Step step;   // where this player is when the other leaves
  } cases[] = {{"the guest leaves while the head is chosen", false, kHead},
               {"the guest leaves while the ball is chosen", false, kBall},
               {"the host leaves", true, kHead},
               {"the guest leaves at the versus screen", false, kVersus}};
  drawInto = std::getenv("BROVANTA_KEEP_SCREENS");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ToSetup(std::nullopt, false, c.guest));
    game->RunFrames(2);
    EXPECT_EQ(game->prefs().GetInt("money"), 900);  // the stake, taken as the room filled
    if (c.step != kHead) {
      SetupStatium::id_head = 3;
      SetupStatium::instance->ButtonNextSelectPlayer();
      game->RunFrames(2);
    }
    if (c.step == kVersus) {
      SetupStatium::instance->ButtonStart();
      ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Loading"; }));
      game->RunFrames(2);
    }
    const std::string screen = Scenes().activeScene();
    bob.room->Leave(true);
    ASSERT_TRUE(Until(*game, [&] { return game->Find("playerLeaveStatus") && game->Find("playerLeaveStatus")->activeInHierarchy(); }));
    EXPECT_EQ(Scenes().activeScene(), screen);
    EXPECT_EQ(game->prefs().GetInt("money"), 1000);
    if (device) {  // with BROVANTA_KEEP_SCREENS=DIR, the notice drawn for a person to look at
      Engine::Get().Render();
      std::string error;
      const std::string file = screen + "-player-left.png";
      EXPECT_TRUE(device->SaveScreenshot((std::filesystem::path(drawInto) / file).string(), &error)) << error;
    }
    // Starting now starts nothing.
    if (SetupStatium::instance) SetupStatium::instance->ButtonStart();
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Menu"; }, 6));
    EXPECT_FALSE(RoomController::OneVSOneRoom);
    EXPECT_EQ(game->prefs().GetInt("money"), 1000);
    // Fresh players and a fresh game for the next case.
    game.reset();
    bob = OtherPlayer{server.port()};
  }
}

// A player leaves a running tournament, which ends it: the one this game meets (it leaves the match
// room, with no stake in a tournament, and the tournament at once) or the two of the other
// semi-final one after the other (each leave is told to everyone still in), at each step from the
// set-up into the match, the hand-overs between the screens included. The game hears the two
// leaves of its opponent in one delivery, or the match room's a frame before the tournament's.
// The fee comes back exactly once, the notice shows on the screen of the moment, and the game goes
// back to the main menu.
TEST_F(OnlineMatch, APlayerWhoLeavesTheTournamentGivesTheFeeBackOnceAndEveryoneGoesBackToTheMenu) {
  enum Step { kSetupOpens, kSetup, kVersusOpens, kVersus, kMatchLetIn, kMatch };
  enum Who { kOpponent, kOpponentRoomFirst, kOtherSemiFinal };
  struct Case {
    const char* name;
    Who who;
    Step step;
  } cases[] = {{"the opponent quits as the set-up opens", kOpponent, kSetupOpens},
               {"the opponent quits at the set-up", kOpponent, kSetup},
               {"the opponent's match room is heard first at the set-up", kOpponentRoomFirst, kSetup},
               {"the opponent quits as the versus screen opens", kOpponent, kVersusOpens},
               {"the opponent's match room is heard first at the versus screen", kOpponentRoomFirst, kVersus},
               {"the opponent quits as the match is let in", kOpponent, kMatchLetIn},
               {"the opponent quits in the match", kOpponent, kMatch},
               {"the opponent's match room is heard first in the match", kOpponentRoomFirst, kMatch},
               {"the other semi-final quits at the set-up", kOtherSemiFinal, kSetup},
               {"the other semi-final quits in the match", kOtherSemiFinal, kMatch}};
  // Sends what the players queued and gives it time to reach the game, which hears it at its next
  // frame: right after a hand-over, before the new screen has started.
  auto deliver = [] {
    FlushRoomMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  // Each case on its own: one that fails does not keep the next from running.
  auto play = [&](const Case& c) {
    ASSERT_NO_FATAL_FAILURE(ToTournamentSetup());
    EXPECT_EQ(game->prefs().GetInt("money"), 500);  // the fee, taken at the tournament's button
    if (c.step >= kSetup) game->RunFrames(2);
    if (c.step >= kVersusOpens) {
      ASSERT_NO_FATAL_FAILURE(ToVersus({&bob}));
    }
    if (c.step >= kVersus) game->RunFrames(2);
    if (c.step >= kMatchLetIn) {
      ASSERT_NO_FATAL_FAILURE(ToMatch({&bob}));
    }
    if (c.step >= kMatch) game->RunFor(0.5f);
    const std::string screen = Scenes().activeScene();
    switch (c.who) {
      case kOpponent:
        bob.Quit();
        break;
      case kOpponentRoomFirst:
        // The match room's leave alone first, heard at one frame. The server tells a leave of the
        // tournament only while the leaver is still in it, and it has put bob out by its next
        // step; so the other semi-final's carol ends the tournament a frame later.
        bob.room->Leave(true);
        deliver();
        game->RunFrames(1);
        bob.Quit();
        carol.Quit();
        break;
      case kOtherSemiFinal:
        carol.Quit();
        break;
    }
    deliver();
    game->RunFrames(1);
    const char* notice = c.step >= kMatchLetIn ? "leaveText" : "playerLeaveStatus";
    ASSERT_TRUE(Until(*game, [&] { return game->Find(notice) && game->Find(notice)->activeInHierarchy(); }));
    EXPECT_EQ(Scenes().activeScene(), screen);
    EXPECT_EQ(game->prefs().GetInt("money"), 1000);
    if (c.who == kOtherSemiFinal) dave.Quit();  // the other semi-final's second player, as its game goes back
    // Starting now starts nothing.
    if (SetupStatium::instance) SetupStatium::instance->ButtonStart();
    ASSERT_TRUE(Until(*game, [] { return Scenes().activeScene() == "Menu"; }, 6));
    EXPECT_EQ(game->prefs().GetInt("money"), 1000);
    EXPECT_FALSE(RoomController::OneVSOneRoom);
    EXPECT_FALSE(RoomController::TournmentRoom);
    EXPECT_FALSE(OnlineMenuController::isReturningToTournment);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c);
    // Fresh players and a fresh game for the next case.
    game.reset();
    bob = OtherPlayer{server.port()};
    carol = OtherPlayer{server.port()};
    dave = OtherPlayer{server.port()};
  }
}

// The match drawn into a picture for a person to look at: with BROVANTA_KEEP_SCREENS=DIR it is
// written there as online-match.png (skipped otherwise).
TEST_F(OnlineMatch, Picture) {
  drawInto = std::getenv("BROVANTA_KEEP_SCREENS");
  if (!drawInto) GTEST_SKIP() << "set BROVANTA_KEEP_SCREENS=DIR to draw the online match";
  ASSERT_NO_FATAL_FAILURE(Start(std::nullopt));
  Pacer pace;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    if (frame % 30 == 0) {
      bob.room->Send(frame % 120 < 60 ? "start_move_left" : "stop_move_left");
      bob.room->Send("jump");
    }
    if (frame == 60 * 5) bob.room->Send("send_message", 1);  // a ready text in bob's bubble
    pace.Frame(*game);
  }
  Engine::Get().Render();
  std::string error;
  EXPECT_TRUE(device->SaveScreenshot((std::filesystem::path(drawInto) / "online-match.png").string(), &error)) << error;
  // And the notice when the room server goes away in the middle of it.
  server.Kill();
  ASSERT_TRUE(Until(*game, [] { return RoomController::connectionLost; }, 12));
  game->RunFrames(2);
  Engine::Get().Render();
  EXPECT_TRUE(device->SaveScreenshot((std::filesystem::path(drawInto) / "online-match-connection-lost.png").string(),
                                     &error))
      << error;
}

}  // namespace
