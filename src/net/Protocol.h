#pragma once
// Packets of the room protocol (ENet; see server/rooms/PROTOCOL.md). Channel 0, reliable and
// ordered: requests, their answers and room messages. Channel 1: full states and patches.
// Every packet starts with its kind byte; decoding a packet checks every size and index and
// refuses trailing bytes, so a malformed packet is recognised as a whole and can be dropped.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "net/Schema.h"
#include "platform/Json.h"

namespace net {

constexpr uint32_t kProtocolVersion = 1;  // sent as the ENet connect data
constexpr uint8_t kChannelReliable = 0, kChannelState = 1, kChannelCount = 2;

// Field limits, in bytes.
constexpr size_t kMaxRoomName = 64, kMaxRoomId = 64, kMaxOptions = 1024, kMaxReservation = 1024,
                 kMaxMessageType = 32, kMaxPayloadText = 1024, kMaxErrorText = 256, kMaxStatsText = 16384;
constexpr size_t kMaxOptionKeys = 8;

enum class Kind : uint8_t {
  // client to server
  JoinOrCreate = 0x01,
  Create = 0x02,
  JoinById = 0x03,
  ConsumeReservation = 0x04,
  Leave = 0x05,
  Message = 0x06,
  Stats = 0x07,
  // server to client
  Joined = 0x81,
  JoinFailed = 0x82,
  RoomMessage = 0x83,
  FullState = 0x84,
  StatePatch = 0x85,
  LeftRoom = 0x86,
  StatsAnswer = 0x87,
  SeatElsewhere = 0x88,
};

// A message's payload: none, a 32-bit integer, a 32-bit float or a text.
using Payload = std::variant<std::monostate, int32_t, float, std::string>;
enum class PayloadTag : uint8_t { None = 0, Int = 1, Float = 2, Text = 3 };

// Client to server.
struct JoinRequest {          // JoinOrCreate, Create (target = room name), JoinById (target = room id)
  Kind kind = Kind::JoinOrCreate;
  uint32_t requestId = 0;
  std::string target;
  OrderedJson options = OrderedJson::object();  // a JSON object of at most kMaxOptionKeys keys
};
struct ReservationRequest {   // ConsumeReservation
  uint32_t requestId = 0;
  std::string reservation;    // the reservation JSON, as handed out
};
struct LeaveRequest {
  uint32_t roomRef = 0;
  bool consented = true;
};
struct MessagePacket {        // Message (client to server) and RoomMessage (server to client)
  uint32_t roomRef = 0;
  std::string type;
  Payload payload;
};
struct StatsRequest {
  uint32_t requestId = 0;
};
using ClientPacket = std::variant<JoinRequest, ReservationRequest, LeaveRequest, MessagePacket, StatsRequest>;

// Server to client.
struct JoinedAnswer {
  uint32_t requestId = 0;
  uint32_t roomRef = 0;       // names the room in every later packet of this connection
  std::string roomId, roomName, sessionId;
  StateKind stateKind = StateKind::OneVSOne;
};
struct JoinFailedAnswer {
  uint32_t requestId = 0;
  int32_t code = 0;
  std::string message;
};
struct StatePacket {          // FullState and StatePatch; the record is decoded with the room's schema
  bool full = false;
  uint32_t roomRef = 0;
  uint32_t seq = 0;             // rises with every state update of the room
  std::vector<uint8_t> record;  // the encoded record, as received
};
struct LeftAnswer {
  uint32_t roomRef = 0;
  int32_t code = 0;
};
struct StatsAnswer {
  uint32_t requestId = 0;
  std::string json;
};
// The answer to a join when the seat is in a room another server process hosts: a seat
// reservation for that room, to be redeemed at the address it names. Only servers that share a
// room directory send it.
struct SeatElsewhereAnswer {
  uint32_t requestId = 0;
  std::string reservation;  // the reservation JSON
};
using ServerPacket =
    std::variant<JoinedAnswer, JoinFailedAnswer, MessagePacket, StatePacket, LeftAnswer, StatsAnswer, SeatElsewhereAnswer>;

// Encoding. Texts longer than their limit are the caller's fault and are cut to it.
std::vector<uint8_t> Encode(const ClientPacket& packet);
std::vector<uint8_t> Encode(const ServerPacket& packet);
// A state packet around an already encoded record (the server encodes a room's record once).
std::vector<uint8_t> EncodeState(bool full, uint32_t roomRef, uint32_t seq, const std::vector<uint8_t>& record);
// The same packet written in place: the head here, then the record (EncodeRecord) into the same writer.
void BeginState(Writer& out, bool full, uint32_t roomRef, uint32_t seq);

// Decoding; nullopt for anything malformed.
std::optional<ClientPacket> DecodeClientPacket(const uint8_t* data, size_t size);
std::optional<ServerPacket> DecodeServerPacket(const uint8_t* data, size_t size);

// Payload helpers.
void WritePayload(Writer& out, const Payload& payload);
bool ReadPayload(Reader& in, Payload& payload);

}  // namespace net
