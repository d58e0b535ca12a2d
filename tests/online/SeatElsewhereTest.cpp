// The game's room client against three brovanta-rooms processes sharing one room directory in a
// real redis-server on loopback: a join answered with a seat on another process is redeemed
// there on a connection of its own, the room seated there is the join's result, rooms held on
// other connections stay joined, and a seat that cannot be redeemed fails the join like any
// refusal.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/Payloads.h"
#include "online/RoomController.h"
#include "platform/RoomClient.h"
#include "rooms/RedisServerProcess.h"
#include "rooms/RoomServerProcess.h"

namespace {

bool Until(const std::function<bool()>& pred, int ms = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    DeliverRoomMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// One player on the game's room client, connected to one process.
struct Player {
  std::unique_ptr<RoomClient> client;
  std::shared_ptr<Room> room;
  std::optional<RoomError> error;
  bool answered = false;
  std::vector<std::string> joined;  // names from "player_joined"
  int states = 0;

  explicit Player(uint16_t port) : client(CreateRoomClient("127.0.0.1:" + std::to_string(port))) {}

  RoomClient::JoinCallback Seat() {
    answered = false;
    room.reset();
    error.reset();
    return [this](std::shared_ptr<Room> r, std::optional<RoomError> e) {
      answered = true;
      room = r;
      error = e;
      if (!room) return;
      room->OnMessage("player_joined", [this](const MessagePayload& p) {
        if (auto rec = net::ParsePlayerRecord(std::get<std::string>(p))) joined.push_back(rec->playerName);
      });
      for (const char* type : {"assign_player", "player_left", "chat"})
        room->OnMessage(type, [](const MessagePayload&) {});
      room->OnStateChange([this](const SyncedRecord&, bool) { ++states; });
    };
  }
  static OrderedJson Options(RoomController::RoomTypes type, const std::string& name) {
    return RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne, type, name, 0);
  }
  void JoinOrCreate(const std::string& room, const std::string& name) {
    client->JoinOrCreate(room, Options(RoomController::RoomTypes::Public, name), Seat());
  }
  void CreatePrivate(const std::string& room, const std::string& name) {
    client->Create(room, Options(RoomController::RoomTypes::Private, name), Seat());
  }
  void JoinById(const std::string& id, const std::string& name) {
    OrderedJson options = OrderedJson::object();
    options["name"] = name;
    client->JoinById(id, options, Seat());
  }
  bool Answered(int ms = 8000) {
    return Until([this] { return answered; }, ms);
  }
};

}  // namespace

class SeatElsewhere : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!RedisServerProcess::Installed()) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps)";
    redis_ = std::make_unique<RedisServerProcess>();
    ASSERT_TRUE(redis_->running());
    // A heartbeat long enough that a killed process is still listed when it is asked for.
    for (int i = 0; i < 3; ++i) {
      servers_.push_back(std::make_unique<RoomServerProcess>(
          std::vector<std::string>{"--redis", redis_->url(), "--heartbeat-ms", "3000"}));
      ASSERT_NE(servers_.back()->port(), 0) << "room server " << i << " did not start";
    }
  }
  uint16_t Port(int server) const { return servers_[server]->port(); }

  std::unique_ptr<RedisServerProcess> redis_;
  std::vector<std::unique_ptr<RoomServerProcess>> servers_;
};

TEST_F(SeatElsewhere, AJoinThroughOneProcessIsSeatedInTheRoomAnotherHostsAndPlaysThere) {
  Player host(Port(1)), guest(Port(0));
  host.JoinOrCreate("1v1_0", "Host");
  ASSERT_TRUE(host.Answered());
  ASSERT_TRUE(host.room) << (host.error ? host.error->message : "");

  guest.JoinOrCreate("1v1_0", "Guest");
  ASSERT_TRUE(guest.Answered());
  ASSERT_TRUE(guest.room) << "seated at the hosting process: " << (guest.error ? guest.error->message : "");
  EXPECT_EQ(guest.room->roomId(), host.room->roomId());
  EXPECT_FALSE(guest.room->sessionId().empty());
  EXPECT_NE(guest.room->sessionId(), host.room->sessionId());
  EXPECT_TRUE(Until([&] { return !host.joined.empty() && guest.states > 0; }))
      << "the host hears of the guest and the guest gets the room's state";
  if (!host.joined.empty()) {
    EXPECT_EQ(host.joined.back(), "Guest");
  }

  // The guest, still in that room, is seated in a private room hosted by the third process.
  Player owner(Port(2));
  owner.CreatePrivate("1v1_0", "Owner");
  ASSERT_TRUE(owner.Answered());
  ASSERT_TRUE(owner.room);
  std::shared_ptr<Room> first = guest.room;
  guest.JoinById(owner.room->roomId(), "Guest");
  ASSERT_TRUE(guest.Answered());
  ASSERT_TRUE(guest.room) << (guest.error ? guest.error->message : "");
  EXPECT_EQ(guest.room->roomId(), owner.room->roomId());
  EXPECT_TRUE(Until([&] { return !owner.joined.empty(); }));

  // The first room is still joined: the guest leaving it is heard by its host.
  bool hostHeardLeave = false;
  host.room->OnMessage("player_left", [&](const MessagePayload&) { hostHeardLeave = true; });
  first->Leave(true);
  EXPECT_TRUE(Until([&] { return hostHeardLeave; })) << "the leave goes out on the first room's connection";
}

TEST_F(SeatElsewhere, RefusalsThroughAnotherProcessFailTheJoin) {
  // An id no process hosts.
  Player asker(Port(0));
  asker.JoinById("NOSUCHROOM", "Asker");
  ASSERT_TRUE(asker.Answered());
  EXPECT_FALSE(asker.room);
  ASSERT_TRUE(asker.error.has_value());

  // A private room whose process died: still listed, so the seat is handed out, but the process
  // holding it never answers and the join fails with an error.
  Player owner(Port(1));
  owner.CreatePrivate("1v1_0", "Owner");
  ASSERT_TRUE(owner.Answered());
  ASSERT_TRUE(owner.room);
  const std::string id = owner.room->roomId();
  servers_[1]->Kill();
  asker.JoinById(id, "Asker");
  ASSERT_TRUE(asker.Answered(12000)) << "a seat at a dead process is answered, not left hanging";
  EXPECT_FALSE(asker.room);
  EXPECT_TRUE(asker.error.has_value());

  // The client still works at its own process afterwards.
  asker.JoinOrCreate("1v1_0", "Asker");
  ASSERT_TRUE(asker.Answered());
  EXPECT_TRUE(asker.room) << (asker.error ? asker.error->message : "");
}
