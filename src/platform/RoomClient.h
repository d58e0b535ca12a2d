#pragma once
// Client of the room server: connect, create or join rooms by name with options, join by room id,
// redeem a seat reservation, leave, send typed messages with an optional payload, receive typed
// messages, and keep a local copy of the room's synchronised state. Every callback is delivered on
// the game thread, during the frame's input phase.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/Schema.h"
#include "platform/Json.h"

// The payload of a room message: none, a whole number, a real number, a text, or a JSON record.
using MessagePayload = std::variant<std::monostate, int, float, std::string, OrderedJson>;

// The synchronised state of a room, decoded field by field by wire index as the server declares
// it: a record holds its fields by index, and a "ref" field holds its child record. This is the
// protocol's own decoded form (net/Schema.h), so the game reads it with the same schema helpers.
using SyncedValue = net::StateValue;
using SyncedRecord = net::StateRecord;

class Room {
 public:
  virtual ~Room() = default;
  virtual const std::string& roomId() const = 0;
  virtual const std::string& sessionId() const = 0;  // this client's seat in the room
  virtual const std::string& name() const = 0;       // the room kind it was matched by

  virtual void Send(std::string_view type, const MessagePayload& payload = {}) = 0;
  // One handler per message type; a later registration replaces the earlier one. Messages of a
  // type without a handler are logged and dropped.
  virtual void OnMessage(std::string type, std::function<void(const MessagePayload&)> handler) = 0;
  virtual void OnStateChange(std::function<void(const SyncedRecord& state, bool first)> handler) = 0;
  virtual void OnLeave(std::function<void(int code)> handler) = 0;
  virtual void OnError(std::function<void(int code, const std::string& message)> handler) = 0;
  virtual const SyncedRecord& state() const = 0;
  // The number of the room's latest state update applied (it rises with every update the room
  // sends; 0 when unknown).
  virtual uint32_t stateSeq() const { return 0; }
  // The connection's measured round trip to the server, in seconds (0 before it is known).
  virtual double roundTripSeconds() const { return 0; }

  // consented: the player chose to leave (no reconnection is offered).
  virtual void Leave(bool consented = true) = 0;
};

struct RoomError {
  int code = 0;
  std::string message;
};

class RoomClient {
 public:
  using JoinCallback = std::function<void(std::shared_ptr<Room> room, std::optional<RoomError> error)>;
  virtual ~RoomClient() = default;

  // Options keep their insertion order on the wire.
  virtual void Create(std::string_view roomName, const OrderedJson& options, JoinCallback done) = 0;
  virtual void JoinOrCreate(std::string_view roomName, const OrderedJson& options, JoinCallback done) = 0;
  virtual void JoinById(std::string_view roomId, const OrderedJson& options, JoinCallback done) = 0;
  // A seat reservation handed out by the server (a tournament's match room).
  virtual void ConsumeSeatReservation(const OrderedJson& reservation, JoinCallback done) = 0;
};

// Creates a client for the server at endpoint ("host:port"); the server embedded in the game on
// loopback when endpoint is empty (started in this process unless another game on this machine
// has it already). Connecting starts at once; requests made meanwhile wait for it.
std::unique_ptr<RoomClient> CreateRoomClient(std::string_view endpoint);

// Where the game's room client connects: "host:port", empty for the embedded server, "off" for no
// online play. Set once by start-up from the command line or the data folder's settings.
void SetRoomServerEndpoint(std::string endpoint);
const std::string& RoomServerEndpoint();

// A steady clock in seconds that runs in real time whatever the game's frames do (the online match
// stamps the room states it receives with it).
double RoomClockSeconds();

// Hands what every room client received to its handlers; the game loop calls this between frames.
// What the game sent by then goes out too.
void DeliverRoomMessages();
// Sends what the game queued for the room servers now, in one go per connection; the game loop
// calls this after each physics step, so the step's commands leave at once.
void FlushRoomMessages();
