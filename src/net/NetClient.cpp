/*
 * Keeps one ENet connection to a room server and turns its packets into answers, room states and
 * messages for the caller to collect. Requests are numbered from nextRequest_, and their answers
 * wait in answers_ or stats_ under that number. Events come in through Poll, which handles them at
 * once, or through Service, which queues them for a later Dispatch; both ways lead to Handle and
 * OnPacket. When a seat is on another server the client can reconnect there, and the answer is
 * still filed under the caller's first request number.
 */
#include "net/NetClient.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>
#include <utility>

#include "net/Payloads.h"

namespace net {

namespace {

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

using Clock = std::chrono::steady_clock;

constexpr enet_uint32 kSilentServerMs = 10000;

}  // namespace

// Hands out the oldest message of the type and leaves the others in their order. It is moved out
// first because erase destroys the element.
std::optional<MessagePacket> NetClient::RoomView::Take(const std::string& type) {
  for (auto it = inbox.begin(); it != inbox.end(); ++it)
    if (it->type == type) {
      MessagePacket m = std::move(*it);
      inbox.erase(it);
      return m;
    }
  return std::nullopt;
}

NetClient::NetClient() { InitOnce(); }

uint32_t NetClient::RoundTripMs() const { return peer_ && connected_ ? peer_->roundTripTime : 0; }

// Packets queued by Service but not yet dispatched still belong to this object. The peer lives
// inside the host, so it goes first.
NetClient::~NetClient() {
  for (const Arrived& a : arrived_)
    if (a.packet) enet_packet_destroy(a.packet);
  if (peer_) enet_peer_reset(peer_);
  if (host_) enet_host_destroy(host_);
}

// Blocks until the connection stands, is refused or the time is up. After a failure the host stays
// until the next StartConnect or the destructor.
bool NetClient::Connect(const std::string& host, uint16_t port, int timeoutMs, uint32_t version) {
  if (!StartConnect(host, port, version)) return false;
  ENetEvent ev;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    if (enet_host_service(host_, &ev, 10) > 0) {
      if (ev.type == ENET_EVENT_TYPE_CONNECT) {
        connected_ = true;
        return true;
      }
      if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
      if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    }
  }
  enet_peer_reset(peer_);
  peer_ = nullptr;
  return false;
}

// True means only that the handshake has begun; connected_ is set when the connect event is
// handled. Any earlier connection is dropped first, since its peer belongs to the host destroyed
// here. The endpoint is remembered so that OnSeatElsewhere can tell whether a seat is on this same
// server.
bool NetClient::StartConnect(const std::string& host, uint16_t port, uint32_t version) {
  if (peer_ && connected_) enet_peer_disconnect_now(peer_, 0);
  else if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  connected_ = false;
  if (host_) enet_host_destroy(host_);
  endpointHost_ = host;
  endpointPort_ = port;
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!host_) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return false;
  address.port = port;
  peer_ = enet_host_connect(host_, &address, kChannelCount, version);
  // A server that stops answering is given up within kSilentServerMs (ENet's own bound is 30 s),
  // no later than the server gives up on a silent client by default.
  if (peer_) enet_peer_timeout(peer_, 0, 0, kSilentServerMs);
  return peer_ != nullptr;
}

// Waits up to half a second for the server to confirm, throwing away whatever else still arrives.
void NetClient::Disconnect() {
  if (!peer_ || !connected_) return;
  enet_peer_disconnect(peer_, 0);
  ENetEvent ev;
  const auto end = Clock::now() + std::chrono::milliseconds(500);
  while (Clock::now() < end && enet_host_service(host_, &ev, 10) >= 0) {
    if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
    if (ev.type == ENET_EVENT_TYPE_DISCONNECT) break;
    ev.type = ENET_EVENT_TYPE_NONE;
  }
  enet_peer_reset(peer_);
  peer_ = nullptr;
  connected_ = false;
}

// Drops the connection without telling the server, which has to notice the silence itself. The
// rooms are not marked as left.
void NetClient::Vanish() {
  if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  connected_ = false;
}

// Returns the packet's own request number, or 0 for a kind that has none. The number comes back
// even when there is no connection and SendRaw sent nothing.
uint32_t NetClient::Request(const ClientPacket& p) {
  const std::vector<uint8_t> bytes = Encode(p);
  SendRaw(bytes);
  return std::visit(
      [](const auto& x) -> uint32_t {
        if constexpr (requires { x.requestId; }) return x.requestId;
        return 0;
      },
      p);
}

uint32_t NetClient::JoinOrCreate(const std::string& name, const OrderedJson& options) {
  return Request(JoinRequest{Kind::JoinOrCreate, nextRequest_++, name, options});
}
uint32_t NetClient::Create(const std::string& name, const OrderedJson& options) {
  return Request(JoinRequest{Kind::Create, nextRequest_++, name, options});
}
uint32_t NetClient::JoinById(const std::string& id, const OrderedJson& options) {
  return Request(JoinRequest{Kind::JoinById, nextRequest_++, id, options});
}
uint32_t NetClient::ConsumeSeatReservation(const std::string& reservation) {
  return Request(ReservationRequest{nextRequest_++, reservation});
}
uint32_t NetClient::RequestStats() { return Request(StatsRequest{nextRequest_++}); }

// The room counts as left at once, without waiting for the server's LeftAnswer, but its entry
// stays in rooms_.
void NetClient::Leave(uint32_t ref, bool consented) {
  SendRaw(Encode(ClientPacket{LeaveRequest{ref, consented}}));
  if (RoomView* r = room(ref)) r->left = true;
}

void NetClient::Send(uint32_t ref, const std::string& type, const Payload& payload) {
  SendRaw(Encode(ClientPacket{MessagePacket{ref, type, payload}}));
}

void NetClient::SendRaw(const std::vector<uint8_t>& bytes, uint8_t channel, bool reliable) {
  if (!peer_ || !connected_) return;
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  // A packet that was queued belongs to ENet; one that was refused must be freed here.
  if (enet_peer_send(peer_, channel, p) != 0) enet_packet_destroy(p);
  else unsent_ = true;
}

// Consumes one event, its packet included. False means the connection has ended and the caller
// must stop handling events.
bool NetClient::Handle(const Arrived& event) {
  if (event.type == ENET_EVENT_TYPE_CONNECT) {
    connected_ = true;
    if (moving_ && moving_->connecting) {
      // If request 3 was sent elsewhere and the reservation goes out as request 4, forwarded_[4] =
      // 3 files the new server's answer under 3.
      forwarded_[ConsumeSeatReservation(moving_->reservation)] = moving_->original;
      moving_.reset();
    }
  } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
    bytesIn_ += event.packet->dataLength;
    OnPacket(event.packet->data, event.packet->dataLength, event.channel);
    enet_packet_destroy(event.packet);
  } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
    connected_ = false;
    // ENet has already reset the peer when it reports a disconnect, so the pointer is only
    // forgotten.
    peer_ = nullptr;
    for (auto& [ref, r] : rooms_) r.left = true;
    if (moving_ && moving_->connecting) {
      answers_[moving_->original] = {0, 4002, "the server holding the seat does not answer"};
      moving_.reset();
    }
    return false;
  }
  return true;
}

void NetClient::Poll(int timeoutMs) {
  if (!host_) return;
  ENetEvent ev;
  int wait = timeoutMs;
  while (enet_host_service(host_, &ev, enet_uint32(wait)) > 0) {
    // Only the first event is waited for; the rest are taken as long as they are there.
    wait = 0;
    if (!Handle({int(ev.type), ev.channelID, ev.packet})) return;
  }
  // Moving destroys host_, so it has to wait until the loop above is done with it.
  if (moving_ && !moving_->connecting) Move();
}

// Collects events without acting on them and tells whether any were added. Their packets stay in
// arrived_ until Dispatch or the destructor.
bool NetClient::Service() {
  if (!host_) return false;
  const size_t before = arrived_.size();
  ENetEvent ev;
  // One pass reads every datagram waiting; the events it made are then taken without touching the
  // socket again (another service call would only find it empty).
  int got = enet_host_service(host_, &ev, 0);
  while (got > 0) {
    arrived_.push_back({int(ev.type), ev.channelID, ev.packet});
    got = enet_host_check_events(host_, &ev);
  }
  // A pass that ended on a connection's event (made or lost) stopped before acknowledging.
  if (peer_ && !enet_list_empty(&peer_->acknowledgements)) enet_host_flush(host_);
  return arrived_.size() > before;
}

// Handles the queued events in order. If the third of five is a disconnect, the first three are
// handled and the packets of the last two are only freed.
void NetClient::Dispatch() {
  size_t i = 0;
  for (; i < arrived_.size(); ++i)
    if (!Handle(arrived_[i])) break;
  // Nothing after the end of a connection belongs to anything any more.
  for (size_t k = i + 1; k < arrived_.size(); ++k)
    if (arrived_[k].packet) enet_packet_destroy(arrived_[k].packet);
  const bool ended = i < arrived_.size();
  arrived_.clear();
  if (!ended && moving_ && !moving_->connecting) Move();
}

void NetClient::Flush() {
  if (host_) enet_host_flush(host_);
}

bool NetClient::TakeUnsent() { return std::exchange(unsent_, false); }

int NetClient::socket() const { return host_ ? int(host_->socket) : -1; }

// How soon the connection wants service again: 5 ms while it is being set up or closed, or while
// commands wait to be sent, acknowledged or perhaps resent, otherwise 100 ms.
int NetClient::ServiceDueMs() const {
  constexpr int kBusy = 5, kIdle = 100;
  if (!peer_) return kIdle;
  if (peer_->state != ENET_PEER_STATE_CONNECTED) return kBusy;
  if (!enet_list_empty(&peer_->sentReliableCommands) || !enet_list_empty(&peer_->outgoingCommands) ||
      !enet_list_empty(&peer_->acknowledgements))
    return kBusy;
  return kIdle;
}

// Ends in one of four ways: the reservation is handed to the caller, redeemed on this connection,
// kept in moving_ for a later Move, or answered with an error. Original gives up the old mapping
// first, so a request sent on twice still leads back to its first number.
void NetClient::OnSeatElsewhere(uint32_t requestId, const std::string& reservation) {
  const uint32_t original = Original(requestId);
  if (!followSeatElsewhere_) {
    answers_[original] = {0, 0, {}, reservation};
    return;
  }
  const auto seat = ParseSeatReservation(reservation);
  const auto colon = seat ? seat->address.rfind(':') : std::string::npos;
  int port = 0;
  if (colon != std::string::npos) {
    const std::string digits = seat->address.substr(colon + 1);
    // Five digits at most keep stoi within int. Signs and spaces are refused; 99999 passes here
    // and fails the range check below. A missing reservation or colon leaves port at 0 and fails
    // there too.
    if (!digits.empty() && digits.size() <= 5 && digits.find_first_not_of("0123456789") == std::string::npos)
      port = std::stoi(digits);
  }
  if (port <= 0 || port > 65535) {
    answers_[original] = {0, 4003, "a seat elsewhere without a usable reservation"};
    return;
  }
  ++redirects_;
  const std::string host = seat->address.substr(0, colon);
  if (host == endpointHost_ && port == endpointPort_) {
    forwarded_[ConsumeSeatReservation(reservation)] = original;
    return;
  }
  // One connection at a time: the client moves only when it holds no room where it is.
  bool inRoom = moving_.has_value();
  // A move already waiting counts like a room, so a second one cannot replace it.
  for (const auto& [ref, r] : rooms_) inRoom = inRoom || !r.left;
  if (inRoom) {
    answers_[original] = {0, 4002, "the seat is on another server while this client is in a room here"};
    return;
  }
  moving_ = Redirect{original, reservation, host, uint16_t(port), false};
}

void NetClient::Move() {
  // Rooms of the old connection are all left; their refs mean nothing to the new server.
  rooms_.clear();
  early_.clear();
  // From here a connect or disconnect event is about the new server, and Handle settles the
  // request by it. A connection that cannot even be started is answered below.
  moving_->connecting = true;
  const Redirect r = *moving_;
  if (!StartConnect(r.host, r.port)) {
    answers_[r.original] = {0, 4002, "the server holding the seat cannot be reached"};
    moving_.reset();
  }
}

// Each mapping is used up by its lookup; a number that was never forwarded comes back unchanged.
uint32_t NetClient::Original(uint32_t requestId) {
  auto it = forwarded_.find(requestId);
  if (it == forwarded_.end()) return requestId;
  const uint32_t original = it->second;
  forwarded_.erase(it);
  return original;
}

// The condition is tested before the clock, so something already there is found even with a
// timeout of 0.
bool NetClient::WaitFor(const std::function<bool()>& pred, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!pred()) {
    if (Clock::now() >= end) return false;
    Poll(5);
  }
  return true;
}

// Takes the number the caller was first given, even after a move. Refusals are answers too;
// nullopt means only that time ran out, and a late answer can still be fetched with TakeJoin.
std::optional<NetClient::JoinAnswer> NetClient::WaitJoin(uint32_t requestId, int timeoutMs) {
  if (!WaitFor([&] { return answers_.count(requestId) > 0; }, timeoutMs)) return std::nullopt;
  JoinAnswer a = answers_[requestId];
  answers_.erase(requestId);
  return a;
}

std::optional<NetClient::JoinAnswer> NetClient::TakeJoin(uint32_t requestId) {
  auto it = answers_.find(requestId);
  if (it == answers_.end()) return std::nullopt;
  JoinAnswer a = it->second;
  answers_.erase(it);
  return a;
}

// Does not wait: the caller must go on with Poll, or Service and Dispatch, until the disconnect
// event clears peer_.
void NetClient::BeginDisconnect() {
  if (!peer_) return;
  if (!connected_) {
    Vanish();
    return;
  }
  enet_peer_disconnect_later(peer_, 0);  // after what is queued has gone out
}

std::optional<std::string> NetClient::WaitStats(uint32_t requestId, int timeoutMs) {
  if (!WaitFor([&] { return stats_.count(requestId) > 0; }, timeoutMs)) return std::nullopt;
  std::string s = stats_[requestId];
  stats_.erase(requestId);
  return s;
}

NetClient::RoomView* NetClient::room(uint32_t ref) {
  auto it = rooms_.find(ref);
  return it == rooms_.end() ? nullptr : &it->second;
}

void NetClient::OnPacket(const uint8_t* data, size_t size, uint8_t channel) {
  const auto packet = DecodeServerPacket(data, size);
  if (!packet) {
    ++malformed_;
    return;
  }
  if (const auto* j = std::get_if<JoinedAnswer>(&*packet)) {
    RoomView& r = rooms_[j->roomRef];
    // Starting from an empty view keeps messages and state of an earlier room with the same ref
    // out of this one.
    r = RoomView{};
    r.ref = j->roomRef;
    r.roomId = j->roomId;
    r.roomName = j->roomName;
    r.sessionId = j->sessionId;
    r.kind = j->stateKind;
    r.state = NewRecord(r.schema());
    answers_[Original(j->requestId)] = {j->roomRef, 0, {}};
    // Unreliable state updates may overtake the answer; they are replayed now.
    auto early = early_.find(j->roomRef);
    if (early != early_.end()) {
      // Taken out of early_ before the replay, because OnPacket may use that map itself. The room
      // is registered by now, so the packets are not put back.
      auto packets = std::move(early->second);
      early_.erase(early);
      for (const auto& [ch, p] : packets) OnPacket(p.data(), p.size(), ch);
    }
    return;
  }
  if (const auto* f = std::get_if<JoinFailedAnswer>(&*packet)) {
    answers_[Original(f->requestId)] = {0, f->code, f->message};
    return;
  }
  if (const auto* e = std::get_if<SeatElsewhereAnswer>(&*packet)) {
    OnSeatElsewhere(e->requestId, e->reservation);
    return;
  }
  if (const auto* a = std::get_if<StatsAnswer>(&*packet)) {
    stats_[a->requestId] = a->json;
    return;
  }
  const uint32_t ref = std::visit(
      [](const auto& x) -> uint32_t {
        if constexpr (requires { x.roomRef; }) return x.roomRef;
        return 0;
      },
      *packet);
  RoomView* r = room(ref);
  if (!r) {
    auto& q = early_[ref];
    // Copied because Handle frees the packet afterwards. Each unknown ref keeps its first 64
    // packets; later ones are dropped.
    if (q.size() < 64) q.emplace_back(channel, std::vector<uint8_t>(data, data + size));
    return;
  }
  if (const auto* m = std::get_if<MessagePacket>(&*packet)) {
    r->inbox.push_back(*m);
  } else if (const auto* s = std::get_if<StatePacket>(&*packet)) {
    // A full state or a reliable patch is always applied; an unreliable one only when newer.
    if (channel == kChannelState && s->seq <= r->lastSeq) return;
    Reader in(s->record);
    StateRecord changes;
    // The whole record is decoded before anything is applied, so a broken one, or one with bytes
    // left over, leaves the state as it was.
    if (!DecodeRecord(in, r->schema(), changes) || !in.Done()) {
      ++malformed_;
      return;
    }
    if (s->full) {
      // A full state starts from a new record, so no earlier change survives in it.
      r->state = NewRecord(r->schema());
      r->haveState = true;
    }
    ApplyChanges(r->state, changes);
    // A reliable patch numbered 11 may come after an unreliable 12; it is applied, but lastSeq
    // stays 12.
    r->lastSeq = std::max(r->lastSeq, s->seq);
    ++r->stateUpdates;
  } else if (std::get_if<LeftAnswer>(&*packet)) {
    r->left = true;
  }
}

}  // namespace net
