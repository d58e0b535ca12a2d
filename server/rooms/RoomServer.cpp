#include "rooms/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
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
  int joining = 0;              // joins waiting for the directory's answer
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
  if (!hosts_.Open(config_.bind, config_.port, pool_.threads(), peers, config_.timeoutMs, net::kChannelCount, error,
                   config_.holdAcks))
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
    RunDirectory(false);  // the pass's directory calls in one round trip, then the answers
    if (early) {
      pool_.Run(hosts_.size(), [&](size_t i) { hosts_.Flush(i); });
      RunDirectory(true);  // the rooms that filled leave the directory after the answers went out
      continue;
    }
    Tick();
    stats_->tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    RunDirectory(true);  // rooms that closed in the tick leave the directory after the state went out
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

bool RoomServer::Placed(Client& c, uint32_t requestId, const Placement& p, const std::string& name,
                        const std::string& seatId) {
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
          seats_.Issue(p.roomId, p.roomName, p.address, name, UnixNow(), seatId);
      SendTo(c, net::Encode(net::ServerPacket{net::SeatElsewhereAnswer{requestId, net::ToJson(seat)}}));
      ++stats_->redirected;
      return true;
    }
    default: return false;
  }
}

// A join waiting for the directory: what the player asked for was checked before the directory was
// asked; the answer is acted on once the whole pass's batch has come back (RunDirectory()).
struct RoomServer::Joining {
  enum class What { ById, Tournament, ByName } what = What::ByName;
  uint32_t client = 0, requestId = 0;
  std::string target, name;
  std::string seat;  // the id a seat found on another process travels under
  int64_t expires = 0;
  int attempt = 0;
  int fee = 0;
  bool tablet = false;
  MatchRoomOptions options;  // ByName: the room opened here when none has a free seat
  int capacity = 2;
};

void RoomServer::OnJoin(Client& c, const net::JoinRequest& r) {
  if (int(c.rooms.size()) + c.joining >= kMaxRoomsPerClient)
    return Refuse(c, r.requestId, kTooManyRooms, "already in two rooms");
  std::string rawName = "player";
  if (!Option(r.options, "name", rawName)) return Refuse(c, r.requestId, kBadRequest, "option name: a text");
  auto j = std::make_shared<Joining>();
  j->client = c.id;
  j->requestId = r.requestId;
  j->target = r.target;
  j->name = CleanName(rawName);
  // A seat found elsewhere travels as a reservation under this seat id.
  j->seat = RandomId(16);
  j->expires = UnixNow() + SeatBook::kLifetime;

  if (r.kind == net::Kind::JoinById) {
    j->what = Joining::What::ById;
    return AskSeat(c, std::move(j));
  }

  RoomKind kind;
  if (!ParseRoomName(r.target, kind)) return Refuse(c, r.requestId, kUnknownRoomKind, "unknown room kind");
  if (kind.type == RoomKind::Tournament) {
    int fee = kind.amount;
    if (!Option(r.options, "fee", fee) || fee != kind.amount || r.kind != net::Kind::JoinOrCreate)
      return Refuse(c, r.requestId, kBadRequest, "a tournament is joined by its fee");
    j->what = Joining::What::Tournament;
    j->fee = fee;
    j->tablet = kind.tablet;
    return AskSeat(c, std::move(j));
  }

  int coins = kind.amount;
  bool isPrivate = false, is2v2 = kind.type == RoomKind::TwoVsTwo;
  if (!Option(r.options, "amount_coins", coins) || !Option(r.options, "isPrivate", isPrivate) ||
      !Option(r.options, "is2v2", is2v2) || coins != kind.amount || is2v2 != (kind.type == RoomKind::TwoVsTwo))
    return Refuse(c, r.requestId, kBadRequest, "options do not match the room name");

  MatchRoomOptions& o = j->options;
  o.name = r.target;
  o.isPrivate = isPrivate;
  o.is2v2 = is2v2;
  o.isTablet = kind.tablet;
  o.amountCoins = coins;
  j->capacity = is2v2 ? 4 : 2;
  if (r.kind == net::Kind::JoinOrCreate && !isPrivate) return AskSeat(c, std::move(j));

  // A new room: private ones are found only by their id.
  o.id = NewRoomId();
  DirectoryCall call;
  call.op = DirectoryCall::Op::Open;
  call.room = {o.id, o.name, j->capacity, !isPrivate, true};
  ++c.joining;
  Ask(std::move(call), [this, j](const DirectoryCall& answer) {
    auto it = clients_.find(j->client);
    if (it == clients_.end()) {
      // Gone before the answer came: the room is not opened after all.
      if (answer.ok) CloseRoom(j->options.id);
      return;
    }
    Client& c = *it->second;
    --c.joining;
    if (!answer.ok) return Refuse(c, j->requestId, kMatchmakingDown, "matchmaking is unavailable");
    listed_.insert(j->options.id);
    Seat(c, j->requestId, NewMatchRoom(j->options), j->name);
  });
}

void RoomServer::AskSeat(Client& c, std::shared_ptr<Joining> j) {
  DirectoryCall call;
  call.seatId = j->seat;
  call.expires = j->expires;
  switch (j->what) {
    case Joining::What::ById:
      call.op = DirectoryCall::Op::TakeById;
      call.roomId = j->target;
      break;
    case Joining::What::Tournament:
      call.op = DirectoryCall::Op::TakeByName;
      call.room = {NewRoomId(), j->target, 4, true, false};
      break;
    case Joining::What::ByName:
      call.op = DirectoryCall::Op::TakeByName;
      call.room = {NewRoomId(), j->target, j->capacity, true, true};
      break;
  }
  ++c.joining;
  Ask(std::move(call), [this, j](const DirectoryCall& answer) { OnSeatFound(j, answer.placement); });
}

void RoomServer::OnSeatFound(const std::shared_ptr<Joining>& j, const Placement& p) {
  auto it = clients_.find(j->client);
  if (it == clients_.end()) return GiveBack(p);
  Client& c = *it->second;
  --c.joining;
  if (Placed(c, j->requestId, p, j->name, j->seat)) return;
  // Here or Opened: seated now, unless the room stopped taking players here before the directory
  // heard of it; then it leaves the directory and the directory is asked again.
  switch (j->what) {
    case Joining::What::ById: {
      auto r = byId_.find(p.roomId);
      MatchRoom* room = r == byId_.end() ? nullptr : rooms_.count(r->second) ? rooms_[r->second].get() : nullptr;
      if (room && !room->options().tournament && room->Joinable())
        return Seat(c, j->requestId, *room, UniqueName(j->name, room->Names()));
      break;
    }
    case Joining::What::Tournament: {
      TournamentRoom* t = TournamentById(p.roomId);
      if (p.where == Placement::Where::Opened) {
        const uint32_t ref = nextRoom_++;
        auto room = std::make_unique<TournamentRoom>(ref, p.roomId, j->target, j->fee, j->tablet, log_);
        t = room.get();
        tournaments_[ref] = std::move(room);
        listed_.insert(p.roomId);
      }
      if (t && t->Joinable()) return SeatTournament(c, j->requestId, *t, UniqueName(j->name, t->Names()));
      break;
    }
    case Joining::What::ByName: {
      if (p.where == Placement::Where::Opened) {
        MatchRoomOptions o = j->options;
        o.id = p.roomId;
        listed_.insert(o.id);
        return Seat(c, j->requestId, NewMatchRoom(o), j->name);
      }
      auto r = byId_.find(p.roomId);
      MatchRoom* room = r == byId_.end() ? nullptr : rooms_.count(r->second) ? rooms_[r->second].get() : nullptr;
      if (room && room->OpenForMatchmaking()) return Seat(c, j->requestId, *room, UniqueName(j->name, room->Names()));
      break;
    }
  }
  Forget(p.roomId);  // listed but no longer open here
  if (++j->attempt < 3) return AskSeat(c, j);
  Refuse(c, j->requestId, kRoomNotFound,
         j->what == Joining::What::ById         ? "no open room with that id"
         : j->what == Joining::What::Tournament ? "no open tournament"
                                                : "no open room");
}

void RoomServer::GiveBack(const Placement& p) {
  // The player left before the directory answered. A room opened for them is not opened; a seat
  // taken for them in a room here is counted free again; one held on another process lapses with
  // its reservation.
  if (p.where == Placement::Where::Opened) CloseRoom(p.roomId);
  else if (p.where == Placement::Where::Here) Recount(p.roomId);
}

void RoomServer::Recount(const std::string& id) {
  if (!listed_.count(id)) return;
  DirectoryCall call;
  call.op = DirectoryCall::Op::Open;  // a room the directory holds has its free seats counted again
  auto it = byId_.find(id);
  if (it != byId_.end() && rooms_.count(it->second)) {
    const MatchRoom& room = *rooms_[it->second];
    if (!room.Joinable()) return;
    call.room = {id, room.name(), room.capacity(), !room.options().isPrivate, true, room.seated()};
  } else if (const TournamentRoom* t = TournamentById(id); t && t->Joinable()) {
    call.room = {id, t->name(), 4, true, false, t->seated()};
  } else {
    return;
  }
  Ask(std::move(call));
}

void RoomServer::CloseRoom(const std::string& id) {
  DirectoryCall call;
  call.op = DirectoryCall::Op::Close;
  call.roomId = id;
  Ask(std::move(call));
}

void RoomServer::Ask(DirectoryCall call, std::function<void(const DirectoryCall&)> then) {
  asked_.push_back(std::move(call));
  then_.push_back(std::move(then));
}

void RoomServer::RunDirectory(bool all) {
  // What the pass asked goes to the directory as one batch, in the order it was asked; acting on
  // the answers may ask again (a retry, a room that filled and closes), which is the next batch.
  // Calls nobody waits for (closes) may wait for the next batch unless `all`, so the answers
  // already made go out first.
  while (!asked_.empty() &&
         (all || std::any_of(then_.begin(), then_.end(), [](const auto& f) { return bool(f); }))) {
    std::vector<DirectoryCall> calls;
    std::vector<std::function<void(const DirectoryCall&)>> then;
    calls.swap(asked_);
    then.swap(then_);
    directory_->Run(calls);
    for (size_t i = 0; i < calls.size(); ++i)
      if (then[i]) then[i](calls[i]);
  }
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
  if (int(c.rooms.size()) + c.joining >= kMaxRoomsPerClient)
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
  DirectoryCall call;
  call.op = DirectoryCall::Op::Redeem;
  call.roomId = seat->roomId;
  call.seatId = seat->sessionId;
  ++c.joining;
  Ask(std::move(call), [this, id = c.id, requestId = r.requestId, seat = *seat, ours](const DirectoryCall& answer) {
    auto it = clients_.find(id);
    if (it == clients_.end()) {
      if (answer.ok) Recount(seat.roomId);  // the seat it held is free again
      return;
    }
    Client& c = *it->second;
    --c.joining;
    if (!answer.ok) return Refuse(c, requestId, kSeatExpired, "the reservation has expired");
    // The room may have stopped taking players while the directory answered.
    auto r = byId_.find(seat.roomId);
    TournamentRoom* t = r == byId_.end() ? TournamentById(seat.roomId) : nullptr;
    MatchRoom* room = t || r == byId_.end() || !rooms_.count(r->second) ? nullptr : rooms_[r->second].get();
    if (t ? !t->Joinable() : !room || !room->Joinable()) {
      if (ours) Forget(seat.roomId);
      return Refuse(c, requestId, kRoomNotFound, "the reserved room is gone");
    }
    if (t) return SeatTournament(c, requestId, *t, UniqueName(seat.playerName, t->Names()));
    Seat(c, requestId, *room, UniqueName(seat.playerName, room->Names()));
  });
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
  RunDirectory(true);  // what was asked before goes first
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
  CloseRoom(id);
}

void RoomServer::CloseListed(const std::string& id) {
  if (listed_.erase(id)) CloseRoom(id);
}

void RoomServer::Tick() {
  std::vector<MatchRoom*> rooms;
  rooms.reserve(rooms_.size());
  for (auto& [ref, room] : rooms_) rooms.push_back(room.get());
  // A room's memory is cold by its tick: while one room ticks, the next one's lines are on their
  // way in, and the list of them for the one after (MatchRoom::Prefetch). The threads take runs of
  // neighbouring rooms, so the next room is ticked by the thread that asked for it.
  constexpr size_t kRun = 32;
  pool_.Run((rooms.size() + kRun - 1) / kRun, [&](size_t run) {
    const size_t end = std::min(rooms.size(), (run + 1) * kRun);
    for (size_t i = run * kRun; i < end; ++i) {
      if (i + 2 < end) rooms[i + 2]->PrefetchFootprint();
      if (i + 1 < end) rooms[i + 1]->Prefetch();
      rooms[i]->Tick();
    }
  });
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
  std::vector<TournamentRoom*> pairNow;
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
          pairNow.push_back(t->second.get());
        }
        reserved_.erase(res);
      }
    }
    if (room->Empty() && !awaited) gone.push_back(ref);
  }
  // Pairing opens rooms, which must not happen while the loop above walks them (a rehash would
  // pull the map out from under its iterator).
  for (TournamentRoom* t : pairNow) StartPairings(*t);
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
