#include "rooms/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

#include "net/Payloads.h"
#include "rooms/MemoryDirectory.h"
#include "rooms/Names.h"
#include "rooms/RedisDirectory.h"

namespace rooms {

namespace {

using Clock = std::chrono::steady_clock;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr int kMaxRoomsPerClient = 2;     // a tournament room and its current match room
// A client that sent this many malformed packets is cut: forgotten without a word, so ENet drops
// whatever else it sends on sight (no decoding, no acknowledgement) until it times out on its own
// side. Telling it would only have it reconnect at once, which costs more than ignoring it.
constexpr uint32_t kCutAfter = 32;
constexpr size_t kTickWindow = 500;       // ticks kept for the tick-time figures (10 s)

bool IsChat(const std::string& t) { return t == "send_message" || t == "send_emoji"; }

}  // namespace

bool ParseRoomName(const std::string& name, RoomKind& out) {
  std::string_view s = name;
  RoomKind k;
  if (s.substr(0, 7) == "tablet_") {
    k.tablet = true;
    s.remove_prefix(7);
  }
  if (s.substr(0, 4) == "1v1_") {
    k.type = RoomKind::OneVsOne;
    s.remove_prefix(4);
  } else if (s.substr(0, 4) == "2v2_") {
    k.type = RoomKind::TwoVsTwo;
    s.remove_prefix(4);
  } else if (s.substr(0, 10) == "tournment_") {
    k.type = RoomKind::Tournament;
    s.remove_prefix(10);
  } else {
    return false;
  }
  if (s.empty() || s.size() > 8 || (s.size() > 1 && s[0] == '0')) return false;
  int n = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  if (n > 10'000'000) return false;
  k.amount = n;
  out = k;
  return true;
}

struct RoomServer::Client {
  uint32_t id = 0;
  ENetPeer* peer = nullptr;
  size_t host = 0;              // which of the server's hosts the peer is on
  std::vector<uint32_t> rooms;  // match rooms and tournaments, by ref
  RateLimit packets{120, 240}, requests{5, 10}, commands{30, 60}, chat{2, 5};
  uint32_t malformed = 0;
};

struct RoomServer::Stats {
  std::deque<double> tickMs;
  uint64_t redirected = 0;  // joins answered with a seat on another process
  uint64_t refusedJoins = 0, refusedMessages = 0, unknownMessages = 0, malformed = 0, rateLimited = 0, cut = 0;
  double lastRate = 0;
  std::deque<std::string> results;  // the last decided matches, as JSON
  double downBps = 0, upBps = 0;  // per client in play, averaged over the last second
  double downPps = 0, upPps = 0;  // datagrams, likewise
  int inPlay = 0;
};

RoomServer::RoomServer(ServerConfig config, RoomContent content, std::string secret, Log& log)
    : config_(std::move(config)), content_(std::move(content)), seats_(std::move(secret)), log_(log),
      pool_(std::max(1, config_.threads)), stats_(std::make_unique<Stats>()) {}

RoomServer::~RoomServer() {
  hosts_.Close();  // the hosts go before the network layer does
  enet_deinitialize();
}

bool RoomServer::Start(std::string* error) {
  if (enet_initialize() != 0) {
    if (error) *error = "the network layer did not start";
    return false;
  }
  // One host per thread; the kernel spreads clients over them, not quite evenly, so each may take
  // up to the whole limit (ENet's own cap is 4,095 a host) and OnConnect holds the total.
  const size_t peers = size_t(std::clamp(config_.maxClients, 1, int(ENET_PROTOCOL_MAXIMUM_PEER_ID)));
  if (!hosts_.Open(config_.bind, config_.port, pool_.threads(), peers, config_.timeoutMs, net::kChannelCount, error))
    return false;
  inbox_.resize(hosts_.size());
  port_ = hosts_.port();
  stats_->lastRate = Now();
  if (config_.redis.empty()) {
    directory_ = std::make_unique<MemoryDirectory>();
  } else {
    RedisDirectory::Options o;
    if (!ParseRedisUrl(config_.redis, o.redis, error)) return false;
    o.process = RandomId(12);
    o.address = PublicAddress();
    o.heartbeatMs = config_.heartbeatMs;
    auto redis = std::make_unique<RedisDirectory>(std::move(o), log_);
    redis->Start();
    log_.Info("process " + redis->process() + " in the room directory at " + config_.redis + " as " + PublicAddress());
    directory_ = std::move(redis);
  }
  return true;
}

void RoomServer::Run() {
  // Each tick: until the tick's start the hosts take in datagrams as they come, in parallel, each
  // on its own thread (at most every 2 ms: ENet walks every peer on each service call); at the
  // start what arrived is handled here, on this thread alone, host by host in arrival order, then
  // the rooms step and the state goes out. A command is applied at the next step either way.
  // The tick's time counts from its start, plus any receiving that ran past it.
  //
  // Matchmaking requests (join or create, create, join by id, redeem a reservation) do not wait
  // for the tick: one arriving on any host wakes them all, what arrived so far is handled here as
  // at a tick's start, the answers go out at once, and receiving goes on until the tick. Handling
  // them touches the directory and the rooms only on this thread, while no host is receiving,
  // exactly as at a tick; the rooms step only on the tick.
  const auto step = std::chrono::microseconds(20'000);
  auto next = Clock::now() + step;
  std::vector<Clock::duration> late(hosts_.size());
  const HostSet::Urgent matchmaking = [](const HostSet::Event& e) {
    if (e.type != HostSet::Event::Receive || e.packet->dataLength == 0) return false;
    const uint8_t kind = e.packet->data[0];
    return kind >= uint8_t(net::Kind::JoinOrCreate) && kind <= uint8_t(net::Kind::ConsumeReservation);
  };
  while (!stop_) {
    hosts_.Rest();
    pool_.Run(hosts_.size(), [&](size_t i) { late[i] = hosts_.ReceiveUntil(i, inbox_[i], next, &matchmaking); });
    const bool early = hosts_.woken() && Clock::now() < next;
    const auto start = Clock::now() - *std::max_element(late.begin(), late.end());
    for (std::vector<HostSet::Event>& events : inbox_) {
      for (const HostSet::Event& e : events) {
        switch (e.type) {
          case HostSet::Event::Connect: OnConnect(e); break;
          case HostSet::Event::Disconnect: OnDisconnect(e.client); break;
          case HostSet::Event::Receive:
            OnReceive(e.client, e.packet->data, e.packet->dataLength);
            enet_packet_destroy(e.packet);
            break;
        }
      }
      events.clear();
    }
    if (early) {
      pool_.Run(hosts_.size(), [&](size_t i) { hosts_.Flush(i); });
      continue;
    }
    Tick();
    stats_->tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (stats_->tickMs.size() > kTickWindow) stats_->tickMs.pop_front();
    next += step;
    if (Clock::now() > next + step * 5) next = Clock::now() + step;  // far behind: do not try to catch up
  }
}

void RoomServer::OnConnect(const HostSet::Event& e) {
  if (e.data != net::kProtocolVersion || clients_.size() >= size_t(std::max(1, config_.maxClients))) {
    log_.Debug(e.data != net::kProtocolVersion ? "a client of another protocol version was turned away"
                                               : "a client was turned away: the server is full");
    e.peer->data = nullptr;
    enet_peer_disconnect(e.peer, 0);
    return;
  }
  auto c = std::make_unique<Client>();
  c->id = e.client;
  c->peer = e.peer;
  c->host = hosts_.HostOf(e.peer);
  clients_[c->id] = std::move(c);
}

void RoomServer::Cut(uint32_t id) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  ENetPeer* peer = it->second->peer;
  OnDisconnect(id);
  peer->data = nullptr;
  enet_peer_reset(peer);
}

void RoomServer::OnDisconnect(uint32_t id) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  const std::vector<uint32_t> rooms = it->second->rooms;
  for (uint32_t ref : rooms) OnLeave(*it->second, ref);
  clients_.erase(it);
}

void RoomServer::OnReceive(uint32_t id, const uint8_t* data, size_t size) {
  auto it = clients_.find(id);
  if (it == clients_.end()) return;
  Client& c = *it->second;
  const double now = Now();
  if (!c.packets.Allow(now)) {
    ++stats_->rateLimited;
    return;
  }
  const auto packet = net::DecodeClientPacket(data, size);
  if (!packet) {
    ++stats_->malformed;
    if (++c.malformed == kCutAfter) {
      log_.Info("client " + std::to_string(c.id) + " cut after " + std::to_string(kCutAfter) + " malformed packets");
      ++stats_->cut;
      Cut(c.id);
    }
    return;
  }
  if (const auto* m = std::get_if<net::MessagePacket>(&*packet)) {
    Command command;
    RateLimit& limit = IsChat(m->type) ? c.chat : ParseCommand(m->type, command) ? c.commands : c.packets;
    if (&limit != &c.packets && !limit.Allow(now)) {
      ++stats_->rateLimited;
      return;
    }
    OnMessage(c, *m);
    return;
  }
  if (const auto* l = std::get_if<net::LeaveRequest>(&*packet)) {
    OnLeave(c, l->roomRef);
    return;
  }
  const uint32_t requestId = std::visit(
      [](const auto& p) -> uint32_t {
        if constexpr (requires { p.requestId; }) return p.requestId;
        return 0;
      },
      *packet);
  if (!c.requests.Allow(now)) {
    ++stats_->rateLimited;
    Refuse(c, requestId, kRateLimited, "too many requests");
    return;
  }
  if (const auto* j = std::get_if<net::JoinRequest>(&*packet)) OnJoin(c, *j);
  else if (const auto* r = std::get_if<net::ReservationRequest>(&*packet)) OnReservation(c, *r);
  else if (const auto* s = std::get_if<net::StatsRequest>(&*packet)) OnStats(c, s->requestId);
}

void RoomServer::SendTo(Client& c, const std::vector<uint8_t>& bytes, uint8_t channel) {
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(c.peer, channel, p) != 0) enet_packet_destroy(p);
}

void RoomServer::Refuse(Client& c, uint32_t requestId, int32_t code, const std::string& why) {
  ++stats_->refusedJoins;
  log_.Debug("client " + std::to_string(c.id) + ": request refused: " + why);
  SendTo(c, net::Encode(net::ServerPacket{net::JoinFailedAnswer{requestId, code, why}}));
}

namespace {

// A join option: absent is fine, present must have the right type.
template <typename T>
bool Option(const OrderedJson& options, const char* key, T& out) {
  auto it = options.find(key);
  if (it == options.end()) return true;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
    out = it->get<std::string>();
  } else {
    if (!it->is_number_integer()) return false;
    const int64_t v = it->get<int64_t>();
    if (v < 0 || v > 10'000'000) return false;
    out = int(v);
  }
  return true;
}

}  // namespace

MatchRoom& RoomServer::NewMatchRoom(MatchRoomOptions options) {
  const uint32_t ref = nextRoom_++;
  if (options.id.empty()) options.id = NewRoomId();
  options.matchSeconds = config_.matchSeconds;
  options.stateInterval = 1.0f / std::clamp(config_.stateRate, 1.0f, 50.0f);
  options.seed = (uint64_t(ref) << 32) ^ uint64_t(UnixNow());
  auto room = std::make_unique<MatchRoom>(ref, std::move(options), content_, log_);
  MatchRoom& r = *room;
  byId_[r.id()] = ref;
  rooms_[ref] = std::move(room);
  return r;
}

std::string RoomServer::NewRoomId() const {
  std::string id;
  do id = RandomId(12);
  while (byId_.count(id));
  return id;
}

std::string RoomServer::PublicAddress() const {
  return config_.publicAddress.empty() ? config_.bind + ":" + std::to_string(port_) : config_.publicAddress;
}

TournamentRoom* RoomServer::TournamentById(const std::string& id) {
  for (auto& [ref, t] : tournaments_)
    if (t->id() == id) return t.get();
  return nullptr;
}

bool RoomServer::Placed(Client& c, uint32_t requestId, const Placement& p, const std::string& name) {
  switch (p.where) {
    case Placement::Where::Unavailable:
      Refuse(c, requestId, kMatchmakingDown, "matchmaking is unavailable");
      return true;
    case Placement::Where::NotFound:
      Refuse(c, requestId, kRoomNotFound, "no open room with that id");
      return true;
    case Placement::Where::Elsewhere: {
      // The seat is held in the directory under the reservation's seat id until it expires.
      const net::SeatReservation seat =
          seats_.Issue(p.roomId, p.roomName, p.address, name, UnixNow(), pendingSeat_);
      SendTo(c, net::Encode(net::ServerPacket{net::SeatElsewhereAnswer{requestId, net::ToJson(seat)}}));
      ++stats_->redirected;
      return true;
    }
    default: return false;
  }
}

void RoomServer::OnJoin(Client& c, const net::JoinRequest& r) {
  if (int(c.rooms.size()) >= kMaxRoomsPerClient)
    return Refuse(c, r.requestId, kTooManyRooms, "already in two rooms");
  std::string rawName = "player";
  if (!Option(r.options, "name", rawName)) return Refuse(c, r.requestId, kBadRequest, "option name: a text");
  const std::string name = CleanName(rawName);
  // A seat found elsewhere travels as a reservation under this seat id.
  pendingSeat_ = RandomId(16);
  const int64_t expires = UnixNow() + SeatBook::kLifetime;

  if (r.kind == net::Kind::JoinById) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const Placement p = directory_->TakeById(r.target, pendingSeat_, expires);
      if (Placed(c, r.requestId, p, name)) return;
      auto it = byId_.find(p.roomId);
      MatchRoom* room = it == byId_.end() ? nullptr : rooms_.count(it->second) ? rooms_[it->second].get() : nullptr;
      if (room && !room->options().tournament && room->Joinable())
        return Seat(c, r.requestId, *room, UniqueName(name, room->Names()));
      Forget(p.roomId);  // listed but no longer open here
    }
    return Refuse(c, r.requestId, kRoomNotFound, "no open room with that id");
  }

  RoomKind kind;
  if (!ParseRoomName(r.target, kind)) return Refuse(c, r.requestId, kUnknownRoomKind, "unknown room kind");
  if (kind.type == RoomKind::Tournament) {
    int fee = kind.amount;
    if (!Option(r.options, "fee", fee) || fee != kind.amount || r.kind != net::Kind::JoinOrCreate)
      return Refuse(c, r.requestId, kBadRequest, "a tournament is joined by its fee");
    for (int attempt = 0; attempt < 3; ++attempt) {
      const Placement p = directory_->TakeByName({NewRoomId(), r.target, 4, true, false}, pendingSeat_, expires);
      if (Placed(c, r.requestId, p, name)) return;
      TournamentRoom* t = TournamentById(p.roomId);
      if (p.where == Placement::Where::Opened) {
        const uint32_t ref = nextRoom_++;
        auto room = std::make_unique<TournamentRoom>(ref, p.roomId, r.target, fee, kind.tablet, log_);
        t = room.get();
        tournaments_[ref] = std::move(room);
        listed_.insert(p.roomId);
      }
      if (t && t->Joinable()) return SeatTournament(c, r.requestId, *t, UniqueName(name, t->Names()));
      Forget(p.roomId);
    }
    return Refuse(c, r.requestId, kRoomNotFound, "no open tournament");
  }

  int coins = kind.amount;
  bool isPrivate = false, is2v2 = kind.type == RoomKind::TwoVsTwo;
  if (!Option(r.options, "amount_coins", coins) || !Option(r.options, "isPrivate", isPrivate) ||
      !Option(r.options, "is2v2", is2v2) || coins != kind.amount || is2v2 != (kind.type == RoomKind::TwoVsTwo))
    return Refuse(c, r.requestId, kBadRequest, "options do not match the room name");

  MatchRoomOptions o;
  o.name = r.target;
  o.isPrivate = isPrivate;
  o.is2v2 = is2v2;
  o.isTablet = kind.tablet;
  o.amountCoins = coins;
  const int capacity = is2v2 ? 4 : 2;
  if (r.kind != net::Kind::JoinOrCreate || isPrivate) {
    // A new room: private ones are found only by their id.
    o.id = NewRoomId();
    if (!directory_->Open({o.id, o.name, capacity, !isPrivate, true}))
      return Refuse(c, r.requestId, kMatchmakingDown, "matchmaking is unavailable");
    listed_.insert(o.id);
    MatchRoom& room = NewMatchRoom(o);
    return Seat(c, r.requestId, room, name);
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    const Placement p = directory_->TakeByName({NewRoomId(), r.target, capacity, true, true}, pendingSeat_, expires);
    if (Placed(c, r.requestId, p, name)) return;
    if (p.where == Placement::Where::Opened) {
      o.id = p.roomId;
      listed_.insert(o.id);
      return Seat(c, r.requestId, NewMatchRoom(o), name);
    }
    auto it = byId_.find(p.roomId);
    MatchRoom* room = it == byId_.end() ? nullptr : rooms_.count(it->second) ? rooms_[it->second].get() : nullptr;
    if (room && room->OpenForMatchmaking()) return Seat(c, r.requestId, *room, UniqueName(name, room->Names()));
    Forget(p.roomId);
  }
  Refuse(c, r.requestId, kRoomNotFound, "no open room");
}

void RoomServer::Seat(Client& c, uint32_t requestId, MatchRoom& room, const std::string& name) {
  std::vector<uint32_t> others = room.Clients();
  const int slot = room.Join(c.id, name);
  if (slot < 0) return Refuse(c, requestId, kRoomNotFound, "the room is full");
  c.rooms.push_back(room.ref());
  SendTo(c, net::Encode(net::ServerPacket{
                net::JoinedAnswer{requestId, room.ref(), room.id(), room.name(), std::to_string(slot),
                                  net::StateKind::OneVSOne}}));
  SendTo(c, room.FullState());
  if (!room.Joinable()) Unlist(room.ref());
  Flush(room.outbox(), room.Clients());
}

void RoomServer::SeatTournament(Client& c, uint32_t requestId, TournamentRoom& room, const std::string& name) {
  const int slot = room.Join(c.id, name);
  if (slot < 0) return Refuse(c, requestId, kRoomNotFound, "the tournament is full");
  c.rooms.push_back(room.ref());
  SendTo(c, net::Encode(net::ServerPacket{
                net::JoinedAnswer{requestId, room.ref(), room.id(), room.name(), std::to_string(slot),
                                  net::StateKind::Tournment}}));
  SendTo(c, room.FullState());
  if (!room.Joinable()) CloseListed(room.id());
  Flush(room.outbox(), room.Clients());
}

void RoomServer::OnReservation(Client& c, const net::ReservationRequest& r) {
  if (int(c.rooms.size()) >= kMaxRoomsPerClient)
    return Refuse(c, r.requestId, kTooManyRooms, "already in two rooms");
  const auto seat = net::ParseSeatReservation(r.reservation);
  if (!seat) return Refuse(c, r.requestId, kBadRequest, "not a seat reservation");
  switch (seats_.Redeem(*seat, UnixNow())) {
    case SeatBook::Check::Forged: return Refuse(c, r.requestId, kSeatForged, "the reservation is not ours");
    case SeatBook::Check::Expired: return Refuse(c, r.requestId, kSeatExpired, "the reservation has expired");
    case SeatBook::Check::Used: return Refuse(c, r.requestId, kSeatUsed, "the reservation was used already");
    case SeatBook::Check::Ok: break;
  }
  auto it = byId_.find(seat->roomId);
  TournamentRoom* t = it == byId_.end() ? TournamentById(seat->roomId) : nullptr;
  // A seat in a room of ours that is not open here any more: whatever the directory still says of
  // the room goes (the address is signed, so it is ours).
  const bool ours = seat->address == PublicAddress();
  if (!t && (it == byId_.end() || !rooms_.count(it->second))) {
    if (ours) Forget(seat->roomId);
    return Refuse(c, r.requestId, kRoomNotFound, "the reserved room is gone");
  }
  if (!t && reserved_.count(it->second)) {
    // A seat in a tournament's match room, made for one of its two players.
    MatchRoom& room = *rooms_[it->second];
    const auto& names = reserved_[room.ref()].names;
    const std::vector<std::string> seated = room.Names();
    if (std::find(names.begin(), names.end(), seat->playerName) == names.end() ||
        std::find(seated.begin(), seated.end(), seat->playerName) != seated.end())
      return Refuse(c, r.requestId, kRoomNotFound, "no such seat in the room");
    return Seat(c, r.requestId, room, seat->playerName);
  }
  // A seat another process found here through the directory.
  MatchRoom* room = t ? nullptr : rooms_[it->second].get();
  if (t ? !t->Joinable() : !room->Joinable()) {
    if (ours) Forget(seat->roomId);
    return Refuse(c, r.requestId, kRoomNotFound, "the reserved room is gone");
  }
  if (!directory_->available()) return Refuse(c, r.requestId, kMatchmakingDown, "matchmaking is unavailable");
  if (!directory_->Redeem(seat->roomId, seat->sessionId))
    return Refuse(c, r.requestId, kSeatExpired, "the reservation has expired");
  if (t) return SeatTournament(c, r.requestId, *t, UniqueName(seat->playerName, t->Names()));
  Seat(c, r.requestId, *room, UniqueName(seat->playerName, room->Names()));
}

void RoomServer::OnLeave(Client& c, uint32_t ref) {
  auto mine = std::find(c.rooms.begin(), c.rooms.end(), ref);
  if (mine == c.rooms.end()) return;
  c.rooms.erase(mine);
  if (auto it = rooms_.find(ref); it != rooms_.end()) {
    it->second->Leave(c.id);
    Unlist(ref);
    Flush(it->second->outbox(), it->second->Clients());
  } else if (auto t = tournaments_.find(ref); t != tournaments_.end()) {
    t->second->Leave(c.id);
    if (!t->second->Joinable()) CloseListed(t->second->id());
    Flush(t->second->outbox(), t->second->Clients());
  }
  SendTo(c, net::Encode(net::ServerPacket{net::LeftAnswer{ref, 1000}}));
}

void RoomServer::OnMessage(Client& c, const net::MessagePacket& m) {
  if (std::find(c.rooms.begin(), c.rooms.end(), m.roomRef) == c.rooms.end()) {
    ++stats_->refusedMessages;
    return;
  }
  MessageOutcome outcome = MessageOutcome::Unknown;
  if (auto it = rooms_.find(m.roomRef); it != rooms_.end()) {
    outcome = it->second->OnMessage(c.id, m);
    Flush(it->second->outbox(), it->second->Clients());
  } else if (auto t = tournaments_.find(m.roomRef); t != tournaments_.end()) {
    outcome = t->second->OnMessage(c.id, m);
    Flush(t->second->outbox(), t->second->Clients());
    StartPairings(*t->second);
  }
  if (outcome == MessageOutcome::Refused) {
    ++stats_->refusedMessages;
    log_.Debug("client " + std::to_string(c.id) + ": \"" + m.type + "\" refused");
  } else if (outcome == MessageOutcome::Unknown) {
    ++stats_->unknownMessages;
    log_.Debug("client " + std::to_string(c.id) + ": unknown message type dropped");
  }
}

void RoomServer::StartPairings(TournamentRoom& t) {
  for (const TournamentRoom::Pairing& p : t.TakePairings()) {
    MatchRoomOptions o;
    o.name = "tournment_match";
    o.isPrivate = true;
    o.isTablet = t.isTablet();
    o.tournament = true;
    o.matchNumber = p.matchNumber;
    MatchRoom& room = NewMatchRoom(o);
    reserved_[room.ref()] = {t.ref(), p.matchNumber, {p.names[0], p.names[1]}, Now()};
    const std::string address = PublicAddress();
    for (int i = 0; i < 2; ++i) {
      auto it = clients_.find(p.clients[i]);
      if (it == clients_.end()) continue;
      const net::SeatReservation seat = seats_.Issue(room.id(), room.name(), address, p.names[i], UnixNow());
      SendTo(*it->second, net::Encode(net::ServerPacket{
                              net::MessagePacket{t.ref(), "tournament_match_entry", net::ToJson(seat)}}));
    }
    log_.Debug("tournament " + t.id() + ": match " + std::to_string(p.matchNumber) + " in room " + room.id());
  }
}

void RoomServer::Flush(Outbox& out, const std::vector<uint32_t>& clients) {
  if (out.empty()) return;
  // One packet for all the room's clients on one host (a packet's count of users is not shared
  // safely between hosts that send in parallel); rooms rarely span more than two hosts.
  struct PerHost {
    size_t host;
    ENetPacket* packet;
  };
  constexpr size_t kMade = 8;
  PerHost made[kMade];
  for (const Outgoing& o : out) {
    size_t count = 0;
    auto send = [&](uint32_t id) {
      auto it = clients_.find(id);
      if (it == clients_.end()) return;
      const Client& c = *it->second;
      ENetPacket* p = nullptr;
      for (size_t k = 0; k < count && !p; ++k)
        if (made[k].host == c.host) p = made[k].packet;
      if (!p) {
        if (count == kMade) return;  // no room has that many clients
        p = enet_packet_create(o.bytes->data(), o.bytes->size(), o.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        made[count++] = {c.host, p};
      }
      enet_peer_send(c.peer, o.channel, p);  // a refused send leaves the packet unused
    };
    if (o.client) send(o.client);
    else
      for (uint32_t id : clients)
        if (id != o.except) send(id);
    for (size_t k = 0; k < count; ++k)
      if (made[k].packet->referenceCount == 0) enet_packet_destroy(made[k].packet);
  }
  out.clear();
}

void RoomServer::Unlist(uint32_t ref) {
  auto it = rooms_.find(ref);
  if (it != rooms_.end()) CloseListed(it->second->id());
}

void RoomServer::ReopenListed() {
  // The directory may have forgotten our waiting rooms (Redis restarted, or our heartbeat ran out
  // while it did not answer), or still list rooms closed meanwhile: it hears again what is open.
  directoryGeneration_ = directory_->generation();
  std::vector<DirectoryRoom> open;
  for (auto& [ref, room] : rooms_)
    if (listed_.count(room->id()) && room->Joinable())
      open.push_back({room->id(), room->name(), room->capacity(), !room->options().isPrivate, true, room->seated()});
  for (auto& [ref, t] : tournaments_)
    if (listed_.count(t->id()) && t->Joinable()) open.push_back({t->id(), t->name(), 4, true, false, t->seated()});
  directory_->Sync(open);
  log_.Info(std::to_string(open.size()) + " waiting rooms told to the directory again");
}

void RoomServer::Forget(const std::string& id) {
  listed_.erase(id);
  directory_->Close(id);
}

void RoomServer::CloseListed(const std::string& id) {
  if (listed_.erase(id)) directory_->Close(id);
}

void RoomServer::Tick() {
  std::vector<MatchRoom*> rooms;
  rooms.reserve(rooms_.size());
  for (auto& [ref, room] : rooms_) rooms.push_back(room.get());
  pool_.Run(rooms.size(), [&](size_t i) { rooms[i]->Tick(); });
  // What the rooms queued goes to the hosts in parallel, each host taking its own clients' share.
  struct Queued {
    MatchRoom* room;
    std::vector<uint32_t> clients;
  };
  std::vector<Queued> queued;
  for (MatchRoom* r : rooms)
    if (!r->outbox().empty()) queued.push_back({r, r->Clients()});
  if (hosts_.size() > 1) {
    // Each host sends its share at once. What the bookkeeping after it queues (results,
    // tournament news) leaves with the host's next receiving pass, within 2 ms: one hand-over
    // between threads fewer a tick.
    pool_.Run(hosts_.size(), [&](size_t h) {
      for (const Queued& q : queued) FlushHost(q.room->outbox(), q.clients, h);
      hosts_.Flush(h);
    });
    for (const Queued& q : queued) q.room->outbox().clear();
    AfterTick();
  } else {
    for (const Queued& q : queued) Flush(q.room->outbox(), q.clients);
    AfterTick();
    hosts_.Flush(0);
  }
}

void RoomServer::FlushHost(const Outbox& out, const std::vector<uint32_t>& clients, size_t host) {
  for (const Outgoing& o : out) {
    ENetPacket* p = nullptr;
    auto send = [&](uint32_t id) {
      auto it = clients_.find(id);
      if (it == clients_.end() || it->second->host != host) return;
      if (!p) p = enet_packet_create(o.bytes->data(), o.bytes->size(), o.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
      enet_peer_send(it->second->peer, o.channel, p);  // a refused send leaves the packet unused
    };
    if (o.client) send(o.client);
    else
      for (uint32_t id : clients)
        if (id != o.except) send(id);
    if (p && p->referenceCount == 0) enet_packet_destroy(p);
  }
}

void RoomServer::AfterTick() {
  int inPlay = 0;
  std::vector<uint32_t> gone;
  for (auto& [ref, room] : rooms_) {
    if (!room->outbox().empty()) Flush(room->outbox(), room->Clients());
    if (room->phase() == 2) inPlay += room->seated();
    auto res = reserved_.find(ref);
    // A tournament's room waits for its reserved players, but not for ever.
    const bool awaited = res != reserved_.end() && !room->result() && Now() - res->second.created < 60;
    if (const auto result = room->TakeNewResult()) {
      OrderedJson r;
      r["room"] = room->id();
      r["goals_left"] = result->goalsLeft;
      r["goals_right"] = result->goalsRight;
      r["winner_side"] = result->winnerSide;
      r["seconds_left"] = room->match() ? room->match()->SecondsLeft() : 0.0f;
      stats_->results.push_back(r.dump());
      if (stats_->results.size() > 32) stats_->results.pop_front();
      if (res != reserved_.end()) {
        auto t = tournaments_.find(res->second.tournament);
        if (t != tournaments_.end()) {
          // Only a decided winner moves a tournament on; the golden goal leaves no draw.
          if (result->winnerSide >= 0) t->second->OnMatchResult(res->second.matchNumber, result->winnerName);
          StartPairings(*t->second);
        }
        reserved_.erase(res);
      }
    }
    if (room->Empty() && !awaited) gone.push_back(ref);
  }
  for (uint32_t ref : gone) {
    Unlist(ref);
    byId_.erase(rooms_[ref]->id());
    reserved_.erase(ref);
    rooms_.erase(ref);
  }
  gone.clear();
  for (auto& [ref, t] : tournaments_) {
    t->Tick();
    Flush(t->outbox(), t->Clients());
    StartPairings(*t);
    if (t->Empty()) gone.push_back(ref);
  }
  for (uint32_t ref : gone) {
    CloseListed(tournaments_[ref]->id());
    tournaments_.erase(ref);
  }

  stats_->inPlay = inPlay;
  if (directory_->generation() != directoryGeneration_ && directory_->available()) ReopenListed();
  const double now = Now();
  if (now - stats_->lastRate >= 1.0) {
    int seated = 0;
    for (const auto& [ref, room] : rooms_) seated += room->seated();
    directory_->SetLoad(seated, int(rooms_.size()));
    const double dt = now - stats_->lastRate;
    const double players = std::max(1, inPlay);
    const HostSet::Traffic t = hosts_.TakeTraffic();
    stats_->downBps = double(t.sentBytes) / dt / players;
    stats_->upBps = double(t.receivedBytes) / dt / players;
    stats_->downPps = double(t.sentDatagrams) / dt / players;
    stats_->upPps = double(t.receivedDatagrams) / dt / players;
    stats_->lastRate = now;
  }
}

void RoomServer::OnStats(Client& c, uint32_t requestId) {
  SendTo(c, net::Encode(net::ServerPacket{net::StatsAnswer{requestId, StatsJson()}}));
}

std::string RoomServer::StatsJson() const {
  std::vector<double> ticks(stats_->tickMs.begin(), stats_->tickMs.end());
  std::sort(ticks.begin(), ticks.end());
  auto pct = [&](double q) { return ticks.empty() ? 0.0 : ticks[std::min(ticks.size() - 1, size_t(q * double(ticks.size())))]; };
  int seated = 0;
  for (const auto& [ref, room] : rooms_) seated += room->seated();
  OrderedJson j;
  j["rooms"] = rooms_.size();
  j["tournaments"] = tournaments_.size();
  j["clients"] = clients_.size();
  j["seated"] = seated;
  j["in_play"] = stats_->inPlay;
  j["refused"] = stats_->refusedJoins;
  j["refused_messages"] = stats_->refusedMessages;
  j["unknown_messages"] = stats_->unknownMessages;
  j["malformed"] = stats_->malformed;
  j["rate_limited"] = stats_->rateLimited;
  j["cut"] = stats_->cut;
  j["tick_p50_ms"] = std::round(pct(0.5) * 1000) / 1000;
  j["tick_p99_ms"] = std::round(pct(0.99) * 1000) / 1000;
  j["down_Bps"] = std::round(stats_->downBps);
  j["up_Bps"] = std::round(stats_->upBps);
  j["down_datagrams_per_s"] = std::round(stats_->downPps * 10) / 10;
  j["up_datagrams_per_s"] = std::round(stats_->upPps * 10) / 10;
  j["threads"] = pool_.threads();
  j["hosts"] = hosts_.size();
  j["simulates"] = RoomMatch::Simulates();
  j["directory"] = directory_->kind();
  j["directory_up"] = directory_->available();
  j["redirected"] = stats_->redirected;
  OrderedJson results = OrderedJson::array();
  for (const std::string& r : stats_->results) results.push_back(OrderedJson::parse(r));
  j["results"] = std::move(results);
  return j.dump();
}

}  // namespace rooms
