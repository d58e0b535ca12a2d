#include "rooms/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

#include "net/Payloads.h"
#include "rooms/Names.h"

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
  return true;
}

void RoomServer::Run() {
  // Each tick: until the tick's start the hosts take in datagrams as they come, in parallel, each
  // on its own thread (at most every 2 ms: ENet walks every peer on each service call); at the
  // start what arrived is handled here, on this thread alone, host by host in arrival order, then
  // the rooms step and the state goes out. A command is applied at the next step either way.
  // The tick's time counts from its start, plus any receiving that ran past it.
  const auto step = std::chrono::microseconds(20'000);
  auto next = Clock::now() + step;
  std::vector<Clock::duration> late(hosts_.size());
  while (!stop_) {
    pool_.Run(hosts_.size(), [&](size_t i) { late[i] = hosts_.ReceiveUntil(i, inbox_[i], next); });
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
  do options.id = RandomId(12);
  while (byId_.count(options.id));
  options.matchSeconds = config_.matchSeconds;
  options.stateInterval = 1.0f / std::clamp(config_.stateRate, 1.0f, 50.0f);
  options.seed = (uint64_t(ref) << 32) ^ uint64_t(UnixNow());
  auto room = std::make_unique<MatchRoom>(ref, std::move(options), content_, log_);
  MatchRoom& r = *room;
  byId_[r.id()] = ref;
  rooms_[ref] = std::move(room);
  return r;
}

void RoomServer::OnJoin(Client& c, const net::JoinRequest& r) {
  if (int(c.rooms.size()) >= kMaxRoomsPerClient)
    return Refuse(c, r.requestId, kTooManyRooms, "already in two rooms");
  std::string rawName = "player";
  if (!Option(r.options, "name", rawName)) return Refuse(c, r.requestId, kBadRequest, "option name: a text");
  const std::string name = CleanName(rawName);

  if (r.kind == net::Kind::JoinById) {
    auto it = byId_.find(r.target);
    MatchRoom* room = it == byId_.end() ? nullptr : rooms_.count(it->second) ? rooms_[it->second].get() : nullptr;
    if (!room || room->options().tournament || !room->Joinable())
      return Refuse(c, r.requestId, kRoomNotFound, "no open room with that id");
    return Seat(c, r.requestId, *room, UniqueName(name, room->Names()));
  }

  RoomKind kind;
  if (!ParseRoomName(r.target, kind)) return Refuse(c, r.requestId, kUnknownRoomKind, "unknown room kind");
  if (kind.type == RoomKind::Tournament) {
    int fee = kind.amount;
    if (!Option(r.options, "fee", fee) || fee != kind.amount || r.kind != net::Kind::JoinOrCreate)
      return Refuse(c, r.requestId, kBadRequest, "a tournament is joined by its fee");
    TournamentRoom* t = nullptr;
    for (auto& [ref, room] : tournaments_)
      if (room->name() == r.target && room->Joinable()) {
        t = room.get();
        break;
      }
    if (!t) {
      const uint32_t ref = nextRoom_++;
      std::string id;
      do id = RandomId(12);
      while (byId_.count(id));
      auto room = std::make_unique<TournamentRoom>(ref, id, r.target, fee, kind.tablet, log_);
      t = room.get();
      tournaments_[ref] = std::move(room);
    }
    return SeatTournament(c, r.requestId, *t, UniqueName(name, t->Names()));
  }

  int coins = kind.amount;
  bool isPrivate = false, is2v2 = kind.type == RoomKind::TwoVsTwo;
  if (!Option(r.options, "amount_coins", coins) || !Option(r.options, "isPrivate", isPrivate) ||
      !Option(r.options, "is2v2", is2v2) || coins != kind.amount || is2v2 != (kind.type == RoomKind::TwoVsTwo))
    return Refuse(c, r.requestId, kBadRequest, "options do not match the room name");

  MatchRoom* room = nullptr;
  if (r.kind == net::Kind::JoinOrCreate && !isPrivate) {
    auto& pool = pools_[r.target];
    for (uint32_t ref : pool) {
      MatchRoom& candidate = *rooms_[ref];
      if (candidate.OpenForMatchmaking()) {
        room = &candidate;
        break;
      }
    }
  }
  if (!room) {
    MatchRoomOptions o;
    o.name = r.target;
    o.isPrivate = isPrivate;
    o.is2v2 = is2v2;
    o.isTablet = kind.tablet;
    o.amountCoins = coins;
    room = &NewMatchRoom(o);
    if (!isPrivate) pools_[r.target].push_back(room->ref());
  }
  Seat(c, r.requestId, *room, UniqueName(name, room->Names()));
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
  if (!room.OpenForMatchmaking()) RemoveFromPools(room.ref());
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
  if (it == byId_.end() || !rooms_.count(it->second))
    return Refuse(c, r.requestId, kRoomNotFound, "the reserved room is gone");
  MatchRoom& room = *rooms_[it->second];
  const auto res = reserved_.find(room.ref());
  const std::vector<std::string> seated = room.Names();
  if (res == reserved_.end() ||
      std::find(res->second.names.begin(), res->second.names.end(), seat->playerName) == res->second.names.end() ||
      std::find(seated.begin(), seated.end(), seat->playerName) != seated.end())
    return Refuse(c, r.requestId, kRoomNotFound, "no such seat in the room");
  Seat(c, r.requestId, room, seat->playerName);
}

void RoomServer::OnLeave(Client& c, uint32_t ref) {
  auto mine = std::find(c.rooms.begin(), c.rooms.end(), ref);
  if (mine == c.rooms.end()) return;
  c.rooms.erase(mine);
  if (auto it = rooms_.find(ref); it != rooms_.end()) {
    it->second->Leave(c.id);
    RemoveFromPools(ref);
    Flush(it->second->outbox(), it->second->Clients());
  } else if (auto t = tournaments_.find(ref); t != tournaments_.end()) {
    t->second->Leave(c.id);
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
    const std::string address = config_.bind + ":" + std::to_string(port_);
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

void RoomServer::RemoveFromPools(uint32_t ref) {
  auto it = rooms_.find(ref);
  if (it == rooms_.end()) return;
  auto pool = pools_.find(it->second->name());
  if (pool == pools_.end()) return;
  auto& v = pool->second;
  v.erase(std::remove(v.begin(), v.end(), ref), v.end());
  if (v.empty()) pools_.erase(pool);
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
    RemoveFromPools(ref);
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
  for (uint32_t ref : gone) tournaments_.erase(ref);

  stats_->inPlay = inPlay;
  const double now = Now();
  if (now - stats_->lastRate >= 1.0) {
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
  OrderedJson results = OrderedJson::array();
  for (const std::string& r : stats_->results) results.push_back(OrderedJson::parse(r));
  j["results"] = std::move(results);
  return j.dump();
}

}  // namespace rooms
