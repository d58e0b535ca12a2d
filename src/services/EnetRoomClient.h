#pragma once
// The room client on ENet, speaking the room protocol of src/net. Each connection's socket is
// serviced by a thread of its own (it sends, receives, acknowledges and resends as datagrams come
// and go, so the game's frames make no system calls for it); what arrives waits there until
// DeliverRoomMessages() (called by the game loop between frames) files it and runs the answers,
// messages and state changes on the game's own thread. What the game sends goes out when the game
// loop says (FlushRoomMessages() after each physics step, and each delivery), once for all of it.
//
// A connection carries its rooms: a room lives as long as the connection it was joined on. A
// client that is destroyed says goodbye to the server and is serviced until the server has
// acknowledged (or a second has passed), so its last leave requests still go out.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/RoomClient.h"

class EnetRoomClient : public RoomClient {
 public:
  struct Core;

  EnetRoomClient(std::string host, uint16_t port);
  ~EnetRoomClient() override;

  void Create(std::string_view roomName, const OrderedJson& options, JoinCallback done) override;
  void JoinOrCreate(std::string_view roomName, const OrderedJson& options, JoinCallback done) override;
  void JoinById(std::string_view roomId, const OrderedJson& options, JoinCallback done) override;
  void ConsumeSeatReservation(const OrderedJson& reservation, JoinCallback done) override;

  // Splits "host:port"; false for anything else (no port, a port out of range, an empty host).
  static bool ParseEndpoint(std::string_view endpoint, std::string* host, uint16_t* port);

 private:
  std::shared_ptr<Core> core_;
};
