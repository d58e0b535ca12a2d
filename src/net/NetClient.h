#pragma once
// A plain client of the room protocol over ENet: connect, send requests and messages, and keep
// each joined room's messages and synchronised state. Nothing runs in the background: Poll()
// services the connection and files what arrived. Used by the tests and the load generator; the
// game's room client services it from a thread of its own (Service() there, Dispatch() on the
// game thread).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "net/Protocol.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;

namespace net {

class NetClient {
 public:
  struct RoomView {
    uint32_t ref = 0;
    std::string roomId, roomName, sessionId;
    StateKind kind = StateKind::OneVSOne;
    StateRecord state;
    bool haveState = false;
    uint32_t lastSeq = 0;
    bool left = false;
    std::deque<MessagePacket> inbox;  // messages in arrival order
    int stateUpdates = 0;

    const Schema& schema() const { return *SchemaOf(kind); }
    float Number(std::string_view path) const { return NumberAt(state, schema(), path); }
    bool Boolean(std::string_view path) const { return BooleanAt(state, schema(), path); }
    std::string Text(std::string_view path) const { return TextAt(state, schema(), path); }
    // The first waiting message of that type, taken out of the inbox.
    std::optional<MessagePacket> Take(const std::string& type);
  };

  struct JoinAnswer {
    uint32_t ref = 0;  // 0 when refused
    int32_t code = 0;
    std::string message;
    // A seat on another server, when this client was told not to follow such answers itself
    // (FollowSeatElsewhere(false)): the reservation to redeem there. ref and code are 0 then.
    std::string elsewhere;
  };

  NetClient();
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  bool Connect(const std::string& host, uint16_t port, int timeoutMs = 3000, uint32_t version = kProtocolVersion);
  // Starts connecting and returns at once; Poll() completes it (connected() turns true).
  bool StartConnect(const std::string& host, uint16_t port, uint32_t version = kProtocolVersion);
  bool connected() const { return connected_; }
  // The connection failed or ended (nothing more will arrive).
  bool gone() const { return peer_ == nullptr; }
  // ENet's smoothed round trip to the server in milliseconds (0 without a connection).
  uint32_t RoundTripMs() const;
  // Says goodbye and waits briefly for the server to acknowledge.
  void Disconnect();
  // Vanishes without a word, as a client whose network went away.
  void Vanish();

  uint32_t JoinOrCreate(const std::string& name, const OrderedJson& options);
  uint32_t Create(const std::string& name, const OrderedJson& options);
  uint32_t JoinById(const std::string& id, const OrderedJson& options);
  uint32_t ConsumeSeatReservation(const std::string& reservation);
  uint32_t RequestStats();
  void Leave(uint32_t ref, bool consented = true);
  void Send(uint32_t ref, const std::string& type, const Payload& payload = {});
  void SendRaw(const std::vector<uint8_t>& bytes, uint8_t channel = kChannelReliable, bool reliable = true);

  // Services the connection for up to timeoutMs (0: only what is waiting).
  void Poll(int timeoutMs = 0);

  // Poll() in two halves, for a connection serviced by a thread of its own. Service() does the
  // socket's work only: sends what is queued, reads what has arrived (one pass, so no second read
  // that finds the socket empty), acknowledges it, and keeps the events in order. Dispatch() files
  // them as Poll() does. The caller keeps every call on this client apart in time (one lock), and
  // turns FollowSeatElsewhere off (moving would replace the socket under the servicing thread).
  // Service() answers whether anything arrived.
  bool Service();
  void Dispatch();
  // Sends what is queued now.
  void Flush();
  // Whether something was queued for sending since the last call.
  bool TakeUnsent();
  // The socket to wait on for what arrives (-1 without a connection).
  int socket() const;
  // How long the connection can wait for its next service when nothing arrives: briefly while
  // anything sent is unacknowledged or the connection is being made or closed (resends and
  // time-outs are due), longer otherwise (only the keep-alive ping is).
  int ServiceDueMs() const;
  // Polls until pred() holds or the time is up; returns pred().
  bool WaitFor(const std::function<bool()>& pred, int timeoutMs);
  std::optional<JoinAnswer> WaitJoin(uint32_t requestId, int timeoutMs);
  // The answer to a join request if it has arrived (taken out), without waiting.
  std::optional<JoinAnswer> TakeJoin(uint32_t requestId);
  // Starts saying goodbye and returns at once; Poll() completes it (gone() turns true).
  void BeginDisconnect();
  std::optional<std::string> WaitStats(uint32_t requestId, int timeoutMs);

  RoomView* room(uint32_t ref);
  const std::map<uint32_t, RoomView>& rooms() const { return rooms_; }
  uint64_t bytesReceived() const { return bytesIn_; }
  // How often a join was answered with a seat on another server process, which the client then
  // connected to and redeemed the seat at (see JoinOrCreate: the answer comes from there).
  int redirects() const { return redirects_; }
  // Off: a seat on another server is handed back as the join's answer (JoinAnswer::elsewhere)
  // for the caller to redeem on a connection of its own, and this connection stays where it is.
  void FollowSeatElsewhere(bool follow) { followSeatElsewhere_ = follow; }
  // The server this client talks to now, as "host:port".
  std::string endpoint() const { return host_ ? endpointHost_ + ":" + std::to_string(endpointPort_) : std::string(); }
  int malformedFromServer() const { return malformed_; }

 private:
  uint32_t Request(const ClientPacket& p);
  // A serviced event: its ENet type, channel and received packet (owned until filed).
  struct Arrived {
    int type = 0;
    uint8_t channel = 0;
    _ENetPacket* packet = nullptr;
  };
  // Files one serviced event; false when it was the end of the connection.
  bool Handle(const Arrived& event);
  void OnPacket(const uint8_t* data, size_t size, uint8_t channel);
  void OnSeatElsewhere(uint32_t requestId, const std::string& reservation);
  void Move();
  // The request a server's answer belongs to: a redeemed redirect answers the join that led to it.
  uint32_t Original(uint32_t requestId);

  // A join answered with a seat elsewhere: the client moves to that server and redeems it there.
  struct Redirect {
    uint32_t original = 0;
    std::string reservation, host;
    uint16_t port = 0;
    bool connecting = false;
  };
  std::optional<Redirect> moving_;
  std::map<uint32_t, uint32_t> forwarded_;  // redemption request -> the join it answers
  std::string endpointHost_;
  uint16_t endpointPort_ = 0;
  int redirects_ = 0;
  bool followSeatElsewhere_ = true;

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  uint32_t nextRequest_ = 1;
  std::map<uint32_t, RoomView> rooms_;
  std::map<uint32_t, JoinAnswer> answers_;
  std::map<uint32_t, std::string> stats_;
  std::map<uint32_t, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>> early_;  // packets of rooms not yet answered
  uint64_t bytesIn_ = 0;
  int malformed_ = 0;
  std::vector<Arrived> arrived_;  // serviced, not yet dispatched
  bool unsent_ = false;
};

}  // namespace net
