// The room controller's own rules: room names and join options, the order of the head's messages,
// the neutral answers without rooms, and what its handlers do with good and bad payloads. The
// rooms here are stand-ins that record what is sent and hold a state the test writes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Menu.h"
#include "net/Schema.h"
#include "online/OnlineMenuController.h"
#include "platform/SceneManager.h"
#include "online/RoomController.h"
#include "platform/SettingsStore.h"
#include "support/GameDriver.h"

namespace {

// Plays the server's side of a room for the controller. Send only records, and the test acts as
// the server by calling Deliver, writing state_ or invoking onLeave. The handlers passed to
// OnStateChange and OnError are dropped, so a write to state_ notifies nobody and is seen only
// when the controller next reads the state.
class FakeRoom : public Room {
  // Every FakeRoom answers "room1" as both its room id and its session id, so ids cannot tell two
  // of them apart; tests compare the shared pointers instead.
  std::string id_ = "room1", name_;

 public:
  FakeRoom(std::string name, const net::Schema& schema) : name_(std::move(name)), state_(net::NewRecord(schema)) {}
  const std::string& roomId() const override { return id_; }
  const std::string& sessionId() const override { return id_; }
  const std::string& name() const override { return name_; }
  void Send(std::string_view type, const MessagePayload& payload) override { sent.push_back({std::string(type), payload}); }
  void OnMessage(std::string type, std::function<void(const MessagePayload&)> handler) override {
    // One handler is kept per type, so registering the same type again replaces the earlier one.
    handlers[type] = std::move(handler);
  }
  void OnStateChange(std::function<void(const SyncedRecord&, bool)>) override {}
  void OnLeave(std::function<void(int)> handler) override { onLeave = std::move(handler); }
  void OnError(std::function<void(int, const std::string&)>) override {}
  const SyncedRecord& state() const override { return state_; }
  // Leaving only raises the flag and does not call onLeave. A test that wants the room to end from
  // the server's side has to invoke onLeave itself.
  void Leave(bool) override { left = true; }

  // Runs the handler synchronously, so its effects can be checked on the next line. Without the
  // check, operator[] would insert an empty std::function and calling it would throw. A failed
  // ASSERT returns from Deliver only; the calling test goes on.
  void Deliver(const std::string& type, const MessagePayload& payload) {
    ASSERT_TRUE(handlers.count(type)) << type;
    handlers[type](payload);
  }

  std::vector<std::pair<std::string, MessagePayload>> sent;
  std::map<std::string, std::function<void(const MessagePayload&)>> handlers;
  SyncedRecord state_;
  bool left = false;
  std::function<void(int)> onLeave;
};

// Takes both event interfaces into one list of strings, so a single comparison checks which events
// fired, with which arguments and in what order. An empty list proves that a message was dropped.
struct Recorder : OnlineMatchEvents, ReadyTextEvents {
  std::vector<std::string> calls;
  void OnPlayerLeave(int cost) override { calls.push_back("leave " + std::to_string(cost)); }
  void OnPlayerTournmentLeave() override { calls.push_back("tournament leave"); }
  void OnShotBall(int i) override { calls.push_back("shot " + std::to_string(i)); }
  void OnHeadKick(int i) override { calls.push_back("head " + std::to_string(i)); }
  void OnScoreGoal() override { calls.push_back("goal"); }
  void OnSpawnHelicopter(int a, int h) override { calls.push_back("heli " + std::to_string(a) + " " + std::to_string(h)); }
  void OnGetTextMessage(int s, int id) override { calls.push_back("text " + std::to_string(s) + " " + std::to_string(id)); }
  void OnGetEmojiMessage(int s, int id) override { calls.push_back("emoji " + std::to_string(s) + " " + std::to_string(id)); }
};

class RoomControllerTest : public ::testing::Test {
 protected:
  // The controller is ensured after the scene load, so that it belongs to the scene the test runs
  // in. The two event pointers are static and point into this fixture.
  void SetUp() override {
    game.Load("Menu");
    controller = &RoomController::EnsureInScene();
    RoomController::matchEvents = &events;
    RoomController::readyTextEvents = &events;
  }
  // The rooms and event pointers are static and outlive the fixture. Left set, they would carry a
  // fake room into the next test, and the event pointers would dangle once events is destroyed.
  void TearDown() override {
    RoomController::OneVSOneRoom.reset();
    RoomController::TournmentRoom.reset();
    RoomController::matchEvents = nullptr;
    RoomController::readyTextEvents = nullptr;
  }
  // The static room is set before SetRoomCallbacks, which takes no room argument and so has to
  // find it there. A second call replaces the current room; the returned pointer keeps the earlier
  // fake alive, so a test can still inspect it or fire its onLeave.
  std::shared_ptr<FakeRoom> JoinMatchRoom(const std::string& name) {
    auto room = std::make_shared<FakeRoom>(name, net::OneVSOneRoomStateSchema());
    RoomController::OneVSOneRoom = room;
    RoomController::SetRoomCallbacks();
    return room;
  }

  // Declared first and so destroyed last, after the recorder. The controller pointer below does
  // not own what it points to.
  GameDriver game;
  RoomController* controller = nullptr;
  Recorder events;
};

}  // namespace

TEST(RoomNames, LargeScreensOnlyAboveSixAndAHalfInchesGetTheTabletRooms) {
  struct Case {
    const char* kind;
    int amount;
    float inches;
    const char* name;
  } cases[] = {
      {"1v1", 100, 5.5f, "1v1_100"},          {"1v1", 100, 6.5f, "1v1_100"},
      {"1v1", 100, 6.5001f, "tablet_1v1_100"}, {"2v2", 0, 10, "tablet_2v2_0"},
      {"tournment", 500, 6.5f, "tournment_500"}, {"tournment", 1000, 7, "tablet_tournment_1000"},
  };
  // The limit is strict: 6.5 exactly still gives "1v1_100", while 6.5001 gives "tablet_1v1_100".
  // The stake is always appended, even when it is 0, as in "tablet_2v2_0".
  for (const Case& c : cases) EXPECT_EQ(RoomController::RoomName(c.kind, c.amount, c.inches), c.name) << c.inches;
}

TEST(RoomNames, JoinOptionsKeepTheirOrder) {
  using M = RoomController::OnlineModes;
  using T = RoomController::RoomTypes;
  struct Case {
    M mode;
    T type;
    const char* json;
  } cases[] = {
      {M::OneVSOne, T::Public, R"({"name":"ann","amount_coins":250})"},
      {M::OneVSOne, T::Private, R"({"name":"ann","amount_coins":250,"isPrivate":true})"},
      {M::TwoVSTwo, T::Public, R"({"is2v2":true,"name":"ann","amount_coins":250})"},
      {M::TwoVSTwo, T::Private, R"({"is2v2":true,"name":"ann","amount_coins":250,"isPrivate":true})"},
  };
  // Comparing the dumped text rather than parsed values makes the key order part of the check:
  // is2v2 comes first when present and isPrivate last. Both keys are left out, not sent as false,
  // when they do not apply.
  for (const Case& c : cases) EXPECT_EQ(RoomController::MatchOptions(c.mode, c.type, "ann", 250).dump(), c.json);
}

TEST_F(RoomControllerTest, WithoutRoomsQueriesAnswerNeutrallyAndNothingIsSent) {
  EXPECT_FALSE(controller->HasJoinedRoom());
  // -1 stands for no match and no stage, since 0 is a real stage; the fee falls back to 0 and
  // names to the empty string.
  EXPECT_EQ(controller->GetMatchNumber(), -1);
  EXPECT_EQ(controller->GetTournmentFee(), 0);
  EXPECT_EQ(controller->GetTournmentStage(), -1);
  EXPECT_EQ(controller->GetFinalTournmentWinner(), "");
  EXPECT_FALSE(controller->HasFinishedMatch1() || controller->HasFinishedMatch2() || controller->HasFinishedMatch3());
  for (const std::string& name : controller->GetTournmentNames()) EXPECT_EQ(name, "");
  EXPECT_FALSE(controller->CanPlayerReady());
  EXPECT_TRUE(controller->GetNetworkPlayers().empty());
  // Senders without a room do nothing (and do not crash).
  controller->StartSetupGame();
  controller->SetPlayerHead(3);
  controller->ToggleLoadingReady();
  controller->SendTournamentServerMessage("mark_ready");
  // The once-only flag is not used up by a call made without a room.
  EXPECT_FALSE(controller->isLoadingReady);
}

TEST_F(RoomControllerTest, SetHeadIsFollowedByTheFourValuesInOrderZeroWhenTheProfileHasNone) {
  auto room = JoinMatchRoom("1v1_0");
  game.prefs().SetFloat("speed2", 4.5f);
  game.prefs().SetFloat("angle_shoot2", 30);
  // "shoot2" and "jump2" are not in the profile.
  game.prefs().DeleteKey("shoot2");
  // Both keys are deleted explicitly, so the zeros expected below come from absent keys whatever
  // the profile held before.
  game.prefs().DeleteKey("jump2");
  controller->SetPlayerHead(3);
  // Fatal on a wrong count, because the lines below index all five entries.
  ASSERT_EQ(room->sent.size(), 5u);
  const char* types[] = {"set_head", "set_velocity", "set_shoot", "set_jumpForce", "set_angle_shot"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(room->sent[i].first, types[i]);
  // std::get throws if the payload holds another type, so these lines also pin the kinds: the head
  // goes as an int and the four values as floats.
  EXPECT_EQ(std::get<int>(room->sent[0].second), 3);
  EXPECT_FLOAT_EQ(std::get<float>(room->sent[1].second), 4.5f);
  EXPECT_FLOAT_EQ(std::get<float>(room->sent[2].second), 0);
  EXPECT_FLOAT_EQ(std::get<float>(room->sent[3].second), 0);
  EXPECT_FLOAT_EQ(std::get<float>(room->sent[4].second), 30);
}

TEST_F(RoomControllerTest, LoadingReadyGoesOncePerController) {
  auto room = JoinMatchRoom("1v1_0");
  controller->ToggleLoadingReady();
  controller->ToggleLoadingReady();
  // The second toggle sends nothing; it does not undo the first.
  ASSERT_EQ(room->sent.size(), 1u);
  EXPECT_EQ(room->sent[0].first, "loading_ready");
}

TEST_F(RoomControllerTest, PlayerIndicesOutsideTheRoomsPlayersAreIgnored) {
  auto room = JoinMatchRoom("1v1_100");
  // A 1v1 room has players 0 and 1, so of these five indices only the first two reach the
  // recorder.
  for (int i : {0, 1, 2, 3, -1}) room->Deliver("shot_ball", i);
  for (int i : {1, 2}) room->Deliver("head_kick", i);
  room->Deliver("shot_ball", std::string("1"));  // wrong payload kind
  EXPECT_EQ(events.calls, (std::vector<std::string>{"shot 0", "shot 1", "head 1"}));

  events.calls.clear();
  // The helper gives this room the same state schema as the 1v1 one, so the name is what raises
  // the limit to four players: 2 and 3 now pass and 4 is dropped.
  auto big = JoinMatchRoom("tablet_2v2_100");
  for (int i : {2, 3, 4}) big->Deliver("shot_ball", i);
  EXPECT_EQ(events.calls, (std::vector<std::string>{"shot 2", "shot 3"}));
  EXPECT_EQ(controller->GetNetworkPlayers().size(), 4u);
}

TEST_F(RoomControllerTest, MalformedPayloadsEndTheirHandlerWithoutEffect) {
  auto room = JoinMatchRoom("1v1_0");
  struct Case {
    const char* type;
    std::string payload;
    const char* call;  // nullptr: nothing happens
  } cases[] = {
      {"spawn_helicopter", "3-1", "heli 3 1"},
      {"spawn_helicopter", "3", nullptr},
      {"spawn_helicopter", "a-1", nullptr},
      {"spawn_helicopter", "-1-2", nullptr},
      {"message_broadcast", R"({"sender":"1","messageID":"4"})", "text 1 4"},
      {"message_broadcast", "{not json", nullptr},
      {"message_broadcast", R"({"sender":"x","messageID":"4"})", nullptr},
      {"emoji_broadcast", R"({"sender":"0","messageID":"2"})", "emoji 0 2"},
      {"emoji_broadcast", "[]", nullptr},
      {"assign_player", "nope", nullptr},
  };
  for (const Case& c : cases) {
    events.calls.clear();
    // Each bad payload goes through the same room and handlers as the good ones, so a handler that
    // threw or left something half done would upset the cases after it.
    room->Deliver(c.type, c.payload);
    if (c.call) EXPECT_EQ(events.calls, std::vector<std::string>{c.call}) << c.type << " " << c.payload;
    else EXPECT_TRUE(events.calls.empty()) << c.type << " " << c.payload;
  }
  // Checked after the loop because assign_player reports nothing to the recorder; its effect is
  // the own record, which "nope" must leave empty.
  EXPECT_FALSE(RoomController::currentPlayer.has_value());
  room->Deliver("assign_player", std::string(R"({"isHost":true,"playerID":1,"playerName":"ann"})"));
  ASSERT_TRUE(RoomController::currentPlayer.has_value());
  EXPECT_EQ(RoomController::currentPlayer->playerName, "ann");
  EXPECT_TRUE(RoomController::currentPlayer->isHost);
}

TEST_F(RoomControllerTest, TournamentNamesCarryTheReadyMarkAndReadinessComparesBareNames) {
  auto t = std::make_shared<FakeRoom>("tournment_500", net::TournmentRoomStateSchema());
  const net::Schema& s = net::TournmentRoomStateSchema();
  // Writes a field by its schema name straight into the room's record. The controller reads the
  // record at each query, so a later set takes effect without any message.
  auto set = [&](const char* field, net::StateValue v) { t->state_[s.FieldIndex(field)] = std::move(v); };
  set("player1Name", {std::string("ann")});
  set("player1Ready", {true});
  set("player2Name", {std::string("bob")});
  set("match1Winner", {std::string("ann")});
  set("match1WinnerReady", {true});
  set("fee", {500.0f});
  set("tournmentStage", {1.0f});
  RoomController::TournmentRoom = t;

  const auto names = controller->GetTournmentNames();
  EXPECT_EQ(names[0], "ann (Ready)");
  EXPECT_EQ(names[1], "bob");
  EXPECT_EQ(names[4], "ann (Ready)");
  EXPECT_EQ(names[6], "");
  // The state holds the fee and the stage as floats; the queries give them back as whole numbers.
  EXPECT_EQ(controller->GetTournmentFee(), 500);
  EXPECT_EQ(controller->GetTournmentStage(), 1);

  EXPECT_FALSE(controller->CanPlayerReady());  // no own record yet
  NetworkPlayer me;
  me.playerName = "ann";
  RoomController::currentPlayer = me;
  // At stage 1 the own name is compared with the match winners, and ann is match1Winner. Her slot
  // displays "ann (Ready)", so comparing against the displayed text would fail. The ready marks
  // already set do not turn the answer to false.
  EXPECT_TRUE(controller->CanPlayerReady());
  RoomController::currentPlayer->playerName = "bob";
  EXPECT_FALSE(controller->CanPlayerReady());
  set("tournmentStage", {0.0f});
  // Stage 0 compares with the entrants instead, so bob qualifies through player2Name although he
  // won no match.
  EXPECT_TRUE(controller->CanPlayerReady());
}

TEST_F(RoomControllerTest, ASecondTournamentSeatLeavesTheMatchRoomFirst) {
  auto t = std::make_shared<FakeRoom>("tournment_500", net::TournmentRoomStateSchema());
  RoomController::TournmentRoom = t;
  RoomController::SetTournmentCallbacks();
  auto first = JoinMatchRoom("1v1_0");
  t->Deliver("tournament_match_entry", std::string("not a seat"));  // refused: the room stays
  EXPECT_FALSE(first->left);
  t->Deliver("tournament_match_entry", std::string(R"({"roomId":"r2","roomName":"1v1_0","sessionId":"s"})"));
  // The old match room is given up before the new seat is held, which is why no room counts as
  // joined right after the delivery.
  EXPECT_TRUE(first->left);
  EXPECT_FALSE(controller->HasJoinedRoom());
  EXPECT_EQ(RoomController::TournmentRoom, t);  // the tournament stays
  EXPECT_FALSE(t->left);
}

TEST_F(RoomControllerTest, ARoomTheServerEndsIsNoLongerJoined) {
  auto t = std::make_shared<FakeRoom>("tournment_500", net::TournmentRoomStateSchema());
  RoomController::TournmentRoom = t;
  RoomController::isPlayingTournment = true;
  RoomController::SetTournmentCallbacks();
  auto first = JoinMatchRoom("1v1_0");
  auto second = JoinMatchRoom("1v1_0");
  // Both fakes share the same name and id, so the handler must recognise its own room by identity.
  // Clearing the current room on any leave would drop the second one here.
  first->onLeave(0);  // an earlier room's end leaves the current one alone
  EXPECT_EQ(RoomController::OneVSOneRoom, second);
  second->onLeave(0);
  EXPECT_FALSE(controller->HasJoinedRoom());
  // The end of the tournament room clears the playing flag together with the room; the flag was
  // set above so that this shows.
  t->onLeave(0);
  EXPECT_FALSE(RoomController::TournmentRoom);
  EXPECT_FALSE(RoomController::isPlayingTournment);
}

TEST(LobbySwitch, AnotherHostRecordRearmsTheSwitchWithAFreshWaitAndAGuestCancelsIt) {
  GameDriver game;
  game.prefs().SetInt("money", 1000);
  Menu::mode = Menu::MODE::ONLINE_MODE;
  game.Load("OnlineMode");
  game.RunFrames(2);
  auto room = std::make_shared<FakeRoom>("1v1_100", net::OneVSOneRoomStateSchema());
  // The stake comes from the room's state; the 100 here is what turns 1000 coins into 900 at the
  // switch.
  room->state_[net::OneVSOneRoomStateSchema().FieldIndex("amount_coins")] = {100.0f};
  RoomController::OneVSOneRoom = room;
  RoomController::SetRoomCallbacks();
  const std::string host = R"({"isHost":true,"playerID":0,"playerName":"ann"})";
  const std::string guest = R"({"isHost":false,"playerID":1,"playerName":"bob"})";

  room->Deliver("assign_player", host);
  game.RunFor(5);
  room->Deliver("player_joined", host);  // the wait starts again
  game.RunFor(5);
  EXPECT_EQ(Scenes().activeScene(), "OnlineMode");
  // The wait is 7 s, so 5 s after the restart 2 are left. Had the second host record not restarted
  // it, the switch would have come 2 s into this run.
  EXPECT_EQ(OnlineMenuController::instance->OfflineWaitCountDown, 2);
  room->Deliver("player_joined", guest);
  game.RunFor(5);
  EXPECT_EQ(Scenes().activeScene(), "OnlineMode");
  // No stake is taken while the lobby waits; the coins go only at the switch.
  EXPECT_EQ(game.prefs().GetInt("money"), 1000);

  room->Deliver("player_joined", host);  // armed once more: 7 s later the computer takes over
  game.RunFor(6.9f);
  EXPECT_EQ(Scenes().activeScene(), "OnlineMode");
  // 6.9 s stays just short of the wait and 7.1 s is just past it, so the two checks pin the switch
  // to the seventh second.
  game.RunFor(0.2f);
  EXPECT_EQ(Scenes().activeScene(), "SetupStadium");
  EXPECT_EQ(Menu::mode, Menu::MODE::FAKE_ONLINE_MODE);
  EXPECT_EQ(game.prefs().GetInt("money"), 900);
  EXPECT_TRUE(room->left);
}
