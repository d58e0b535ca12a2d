/*
 * Starts one room server per test and gives the test helpers to connect clients, join rooms and
 * read what the server sends. The helpers that wait go through Until, which polls all clients
 * between checks of a condition. They therefore call the client's own wait functions with a
 * timeout of 0, so that no single client blocks the others. A wait that runs out gives an empty or
 * default result, which the test has to check.
 */
#pragma once
// Clients of a real room server for the room tests: every client of a test is serviced while the
// test waits, so none of them falls silent and times out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RoomServerProcess.h"
#include "net/NetClient.h"
#include "net/Payloads.h"

class RoomTest : public ::testing::Test {
 protected:
  explicit RoomTest(std::vector<std::string> options = {"--match-seconds", "2"}) : server_(std::move(options)) {}

  void SetUp() override { ASSERT_NE(server_.port(), 0) << "the room server did not start"; }

  net::NetClient& Connect() {
    // Held by pointer so that references returned earlier stay valid when the vector grows.
    clients_.push_back(std::make_unique<net::NetClient>());
    net::NetClient& c = *clients_.back();
    EXPECT_TRUE(c.Connect("127.0.0.1", server_.port()));
    return c;
  }

  // Polls every client until pred() holds or ms have passed.
  bool Until(const std::function<bool()>& pred, int ms = 3000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      for (auto& c : clients_) c->Poll(1);
    }
    return true;
  }
  void Pump(int ms) {
    // The condition never holds, so this polls for the full time.
    Until([] { return false; }, ms);
  }

  net::NetClient::JoinAnswer Answer(net::NetClient& c, uint32_t request) {
    std::optional<net::NetClient::JoinAnswer> a;
    Until([&] { return (a = c.WaitJoin(request, 0)).has_value(); });
    EXPECT_TRUE(a.has_value()) << "no answer to the join";
    return a.value_or(net::NetClient::JoinAnswer{});
  }
  uint32_t JoinOrCreate(net::NetClient& c, const std::string& room, const OrderedJson& options) {
    return Answer(c, c.JoinOrCreate(room, options)).ref;
  }

  // The next message of that type in the client's room, waiting for it.
  std::optional<net::MessagePacket> Message(net::NetClient& c, uint32_t ref, const std::string& type, int ms = 3000) {
    std::optional<net::MessagePacket> m;
    Until([&] {
      // The room is looked up on each pass because it may not exist yet or may have gone.
      net::NetClient::RoomView* r = c.room(ref);
      return r && (m = r->Take(type)).has_value();
    }, ms);
    return m;
  }
  static std::string Text(const std::optional<net::MessagePacket>& m) {
    const std::string* s = m ? std::get_if<std::string>(&m->payload) : nullptr;
    return s ? *s : std::string();
  }

  net::NetClient::RoomView& View(net::NetClient& c, uint32_t ref) {
    // Stands in for a room the client does not have, so a lookup inside a wait reads an empty view
    // instead of dereferencing null.
    static net::NetClient::RoomView none;
    net::NetClient::RoomView* r = c.room(ref);
    return r ? *r : none;
  }

  // The server's own counters.
  OrderedJson Stats(net::NetClient& c) {
    const uint32_t id = c.RequestStats();
    std::optional<std::string> s;
    Until([&] { return (s = c.WaitStats(id, 0)).has_value(); });
    // With exceptions turned off, malformed text gives a discarded JSON value rather than a throw.
    return s ? OrderedJson::parse(*s, nullptr, false) : OrderedJson();
  }

  static OrderedJson Options1v1(const std::string& name, int coins, bool isPrivate = false) {
    OrderedJson o;
    o["name"] = name;
    o["amount_coins"] = coins;
    if (isPrivate) o["isPrivate"] = true;
    return o;
  }
  static OrderedJson Options2v2(const std::string& name, int coins) {
    OrderedJson o;
    o["is2v2"] = true;
    o["name"] = name;
    o["amount_coins"] = coins;
    return o;
  }

  // Declared before the clients, so it is destroyed after them.
  RoomServerProcess server_;
  std::vector<std::unique_ptr<net::NetClient>> clients_;
};
