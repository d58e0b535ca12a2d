// The game's room client services its socket on a thread of its own, yet everything it received
// reaches the game only in DeliverRoomMessages(), on the thread that calls it: answers, states and
// messages never run on the network thread, and nothing is delivered between two deliveries.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "net/NetClient.h"
#include "online/RoomController.h"
#include "platform/RoomClient.h"
#include "rooms/RoomServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Deliver(const std::function<bool()>& pred, double seconds = 5) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!pred()) {
    if (Clock::now() >= end) return false;
    DeliverRoomMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

OrderedJson Options(const char* name) {
  return RoomController::MatchOptions(RoomController::OnlineModes::OneVSOne, RoomController::RoomTypes::Private,
                                      name, 0);
}

}  // namespace

TEST(RoomClientDelivery, WhatArrivesRunsOnlyInADeliveryOnTheCallersThread) {
  RoomServerProcess server;
  ASSERT_NE(server.port(), 0);
  auto host = CreateRoomClient("127.0.0.1:" + std::to_string(server.port()));
  ASSERT_TRUE(host);
  const std::thread::id game = std::this_thread::get_id();
  std::atomic<int> offThread{0};
  auto onGame = [&] {
    if (std::this_thread::get_id() != game) ++offThread;
  };

  std::shared_ptr<Room> room;
  std::atomic<int> answers{0}, states{0};
  host->Create("1v1_0", Options("ann"), [&](std::shared_ptr<Room> r, std::optional<RoomError>) {
    onGame();
    room = std::move(r);
    ++answers;
    if (room)
      room->OnStateChange([&](const SyncedRecord&, bool) {
        onGame();
        ++states;
      });
  });
  ASSERT_TRUE(Deliver([&] { return answers > 0 && states > 0; }));
  ASSERT_TRUE(room);

  // A second player (a protocol client of its own) takes the other seat: the room's state changes
  // at once, and the host's network thread has it within milliseconds, but it waits for a delivery.
  net::NetClient guest;
  ASSERT_TRUE(guest.Connect("127.0.0.1", server.port()));
  const int before = states;
  const auto seat = guest.WaitJoin(guest.JoinById(room->roomId(), Options("bob")), 3000);
  ASSERT_TRUE(seat && seat->ref);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(states, before);
  ASSERT_TRUE(Deliver([&] { return states > before; }));
  EXPECT_EQ(offThread, 0);

  guest.Leave(seat->ref);
  guest.Disconnect();
  room->Leave();
  host.reset();
  DeliverRoomMessages();
}
