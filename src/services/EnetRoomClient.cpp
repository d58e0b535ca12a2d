#include "services/EnetRoomClient.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "net/NetClient.h"
#include "net/Payloads.h"
#include "platform/Log.h"
#include "services/EmbeddedRooms.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kConnectSeconds = 5;   // a server that has not answered by then is not there
constexpr double kGoodbyeSeconds = 1;   // how long a closed client waits for the server's goodbye

MessagePayload FromWire(const net::Payload& p) {
  if (const auto* i = std::get_if<int32_t>(&p)) return int(*i);
  if (const auto* f = std::get_if<float>(&p)) return *f;
  if (const auto* s = std::get_if<std::string>(&p)) return *s;
  return std::monostate{};
}

// What the protocol can carry: none, an int, a float or a text (a JSON record goes as its text).
net::Payload ToWire(const MessagePayload& p) {
  if (const auto* i = std::get_if<int>(&p)) return int32_t(*i);
  if (const auto* f = std::get_if<float>(&p)) return *f;
  if (const auto* s = std::get_if<std::string>(&p)) return *s;
  if (const auto* j = std::get_if<OrderedJson>(&p)) return j->dump();
  return std::monostate{};
}

}  // namespace

class EnetRoom;

struct EnetRoomClient::Core : std::enable_shared_from_this<EnetRoomClient::Core> {
  net::NetClient net;
  // Every use of `net` holds this: the network thread services the socket under it, the game
  // thread files what arrived, sends and reads the connection under it (recursively: handlers run
  // inside a delivery and send).
  std::recursive_mutex lock;
  std::thread thread;
  int wakeFd = -1;  // wakes the network thread: there is something to send, or it is to stop
  std::atomic<bool> stopping{false};
  // The network thread took in something since the last delivery; or the game did something a
  // delivery must see to (a request, a leave). Without either a frame's delivery has nothing to do.
  std::atomic<bool> arrived{false};
  bool changed = true;
  std::string endpoint;
  Clock::time_point started = Clock::now(), retiredAt{};
  bool retired = false;
  bool failed = false;  // the connection failed or ended; every later request fails at once
  // Requests made before the connection was up, sent once it is.
  std::deque<std::function<uint32_t()>> waiting;
  std::deque<JoinCallback> waitingDone;
  std::map<uint32_t, JoinCallback> joins;  // by request id
  std::map<uint32_t, std::weak_ptr<EnetRoom>> rooms;  // by room ref
  // Connections of this client to the other server processes it was given seats at. Each keeps
  // the rooms joined on it; one with no room and nothing asked of it is closed.
  std::vector<std::shared_ptr<Core>> away;
  bool answered = false;  // some join was answered on this connection

  ~Core();
  // The network thread: services the socket as datagrams arrive and as resends fall due.
  void Run();
  void Wake();
  // What the game queued goes out now (the network thread sends it).
  void FlushSends();

  // A new connection, serviced by DeliverRoomMessages() from now on.
  static std::shared_ptr<Core> Open(const std::string& host, uint16_t port);
  void Request(std::function<uint32_t()> send, JoinCallback done);
  // A join answered with a seat on another process: connects there (or uses the connection this
  // client already has) and redeems the reservation; the room seated there answers the join.
  void Redeem(const std::string& reservation, JoinCallback done);
  bool Idle() const;
  void Retire();
  void Pump();
  void FailAll(const std::string& why);
};

namespace {

std::vector<std::shared_ptr<EnetRoomClient::Core>>& LiveCores() {
  static std::vector<std::shared_ptr<EnetRoomClient::Core>> cores;
  return cores;
}

}  // namespace

class EnetRoom : public Room {
 public:
  EnetRoom(std::shared_ptr<EnetRoomClient::Core> core, uint32_t ref, const net::NetClient::RoomView& view)
      : core_(core), ref_(ref), id_(view.roomId), session_(view.sessionId), name_(view.roomName) {}

  const std::string& roomId() const override { return id_; }
  const std::string& sessionId() const override { return session_; }
  const std::string& name() const override { return name_; }

  void Send(std::string_view type, const MessagePayload& payload) override {
    auto core = core_.lock();
    if (!core || core->retired || left_) return;
    std::lock_guard<std::recursive_mutex> hold(core->lock);
    core->net.Send(ref_, std::string(type), ToWire(payload));
  }
  void OnMessage(std::string type, std::function<void(const MessagePayload&)> handler) override {
    handlers_[std::move(type)] = std::move(handler);
  }
  void OnStateChange(std::function<void(const SyncedRecord&, bool)> handler) override {
    onState_ = std::move(handler);
  }
  void OnLeave(std::function<void(int)> handler) override { onLeave_ = std::move(handler); }
  void OnError(std::function<void(int, const std::string&)> handler) override { onError_ = std::move(handler); }

  const SyncedRecord& state() const override {
    if (auto core = core_.lock())
      if (const auto* view = core->net.room(ref_)) return view->state;
    static const SyncedRecord empty;
    return empty;
  }

  uint32_t stateSeq() const override {
    if (auto core = core_.lock())
      if (const auto* view = core->net.room(ref_)) return view->lastSeq;
    return 0;
  }
  double roundTripSeconds() const override {
    auto core = core_.lock();
    if (!core || core->retired) return 0;
    std::lock_guard<std::recursive_mutex> hold(core->lock);
    return core->net.RoundTripMs() / 1000.0;
  }

  void Leave(bool consented) override {
    if (left_) return;
    left_ = true;
    if (auto core = core_.lock(); core && !core->retired) {
      std::lock_guard<std::recursive_mutex> hold(core->lock);
      core->net.Leave(ref_, consented);
      core->changed = true;
    }
  }

  // Runs what arrived for this room since the last call. Returns false when the client was
  // closed by one of the handlers (nothing more is delivered then).
  bool Deliver(EnetRoomClient::Core& core) {
    net::NetClient::RoomView* view = core.net.room(ref_);
    if (!view) return true;
    if (view->stateUpdates != seenUpdates_) {
      seenUpdates_ = view->stateUpdates;
      const bool first = !sawState_;
      sawState_ = true;
      if (onState_) onState_(view->state, first);
      if (core.retired) return false;
    }
    if (!view->inbox.empty()) {  // (an empty deque still costs an allocation to make)
      std::deque<net::MessagePacket> inbox;
      view->inbox.swap(inbox);
      for (net::MessagePacket& m : inbox) {
        auto it = handlers_.find(m.type);
        if (it == handlers_.end() || !it->second) {
          DebugLog("rooms: no handler for \"" + m.type + "\" in room " + id_ + "; dropped");
          continue;
        }
        auto handler = it->second;  // a handler may register another in its place
        handler(FromWire(m.payload));
        if (core.retired) return false;
      }
    }
    view = core.net.room(ref_);
    if (view && view->left && !leaveSeen_) {
      leaveSeen_ = true;
      left_ = true;
      if (onLeave_) onLeave_(0);
      if (core.retired) return false;
    }
    return true;
  }

 private:
  std::weak_ptr<EnetRoomClient::Core> core_;
  uint32_t ref_;
  std::string id_, session_, name_;
  std::map<std::string, std::function<void(const MessagePayload&)>> handlers_;
  std::function<void(const SyncedRecord&, bool)> onState_;
  std::function<void(int)> onLeave_;
  std::function<void(int, const std::string&)> onError_;
  int seenUpdates_ = 0;
  bool sawState_ = false, leaveSeen_ = false, left_ = false;
};

std::shared_ptr<EnetRoomClient::Core> EnetRoomClient::Core::Open(const std::string& host, uint16_t port) {
  auto core = std::make_shared<Core>();
  core->endpoint = host + ":" + std::to_string(port);
  core->net.FollowSeatElsewhere(false);  // a seat elsewhere gets a connection of its own
  if (!core->net.StartConnect(host, port)) core->failed = true;
  core->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (core->wakeFd < 0) {
    DebugLog("rooms: no wake-up for the network thread");
    core->failed = true;
  } else {
    core->thread = std::thread([c = core.get()] { c->Run(); });
  }
  LiveCores().push_back(core);
  return core;
}

EnetRoomClient::Core::~Core() {
  if (thread.joinable()) {
    stopping = true;
    Wake();
    thread.join();
  }
  if (wakeFd >= 0) ::close(wakeFd);
  net.Flush();  // what was queued last still goes out
}

void EnetRoomClient::Core::Run() {
  for (;;) {
    int fd, dueMs;
    {
      std::lock_guard<std::recursive_mutex> hold(lock);
      if (net.Service()) arrived = true;
      fd = net.socket();
      dueMs = net.ServiceDueMs();
    }
    pollfd p[2] = {{wakeFd, POLLIN, 0}, {fd, POLLIN, 0}};
    const int n = ::poll(p, fd >= 0 ? 2 : 1, dueMs);
    if (stopping) return;
    if (n > 0 && (p[0].revents & POLLIN)) {
      uint64_t count;
      [[maybe_unused]] const ssize_t got = ::read(wakeFd, &count, sizeof count);
    }
    // A socket that cannot be waited on is serviced on the clock alone.
    if (n > 0 && (p[1].revents & (POLLNVAL | POLLERR)) && !(p[0].revents & POLLIN))
      std::this_thread::sleep_for(std::chrono::milliseconds(dueMs));
  }
}

void EnetRoomClient::Core::Wake() {
  if (wakeFd < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(wakeFd, &one, sizeof one);
}

void EnetRoomClient::Core::FlushSends() {
  // Only the game thread sends, so what it queued is its own to know.
  if (net.TakeUnsent()) Wake();
}

void EnetRoomClient::Core::Redeem(const std::string& reservation, JoinCallback done) {
  const auto seat = net::ParseSeatReservation(reservation);
  std::string host;
  uint16_t port = 0;
  if (!seat || !EnetRoomClient::ParseEndpoint(seat->address, &host, &port)) {
    DebugLog("rooms: a seat elsewhere without a usable reservation");
    if (done) done(nullptr, RoomError{4003, "a seat elsewhere without a usable reservation"});
    return;
  }
  std::shared_ptr<Core> target;
  if (seat->address == endpoint) target = shared_from_this();
  for (const auto& c : away)
    if (!target && c->endpoint == seat->address && !c->failed && !c->retired) target = c;
  if (!target) {
    target = Open(host, port);
    away.push_back(target);
  }
  Core* t = target.get();
  t->Request([t, reservation] { return t->net.ConsumeSeatReservation(reservation); }, std::move(done));
}

bool EnetRoomClient::Core::Idle() const {
  if (!waiting.empty() || !joins.empty()) return false;
  for (const auto& [ref, weak] : rooms)
    if (!weak.expired()) return false;
  return true;
}

void EnetRoomClient::Core::Retire() {
  retired = true;
  retiredAt = Clock::now();
  joins.clear();
  waiting.clear();
  waitingDone.clear();
  {
    std::lock_guard<std::recursive_mutex> hold(lock);
    net.BeginDisconnect();
  }
  Wake();
  for (auto& c : away) c->Retire();
  away.clear();
}

void EnetRoomClient::Core::Request(std::function<uint32_t()> send, JoinCallback done) {
  changed = true;
  if (failed || retired) {
    // Answered on the next delivery, like any other answer.
    waiting.push_back(nullptr);
    waitingDone.push_back(std::move(done));
    return;
  }
  if (net.connected()) {
    std::lock_guard<std::recursive_mutex> hold(lock);
    joins[send()] = std::move(done);
    return;
  }
  waiting.push_back(std::move(send));
  waitingDone.push_back(std::move(done));
}

void EnetRoomClient::Core::FailAll(const std::string& why) {
  if (!failed) DebugLog("rooms: " + endpoint + ": " + why);
  failed = true;
  std::vector<JoinCallback> callbacks;
  for (auto& d : waitingDone) callbacks.push_back(std::move(d));
  for (auto& [id, d] : joins) callbacks.push_back(std::move(d));
  waiting.clear();
  waitingDone.clear();
  joins.clear();
  for (auto& done : callbacks)
    if (done) done(nullptr, RoomError{-1, why});
}

void EnetRoomClient::Core::Pump() {
  // A connection that is up, with nothing arrived, asked or going on elsewhere: nothing to run.
  if (!arrived.load() && !changed && net.connected() && waiting.empty() && joins.empty() && away.empty()) return;
  auto self = shared_from_this();  // a handler may close the client that owns this
  std::lock_guard<std::recursive_mutex> hold(lock);
  arrived = false;
  changed = false;
  net.Dispatch();
  if (retired) return;
  if (!net.connected()) {
    const double waited = std::chrono::duration<double>(Clock::now() - started).count();
    if (net.gone() || waited > kConnectSeconds || failed) {
      if (!waiting.empty() || !joins.empty() || !failed)
        FailAll(net.gone() && waited <= kConnectSeconds ? "the connection failed" : "no answer from the room server");
      // Rooms joined on this connection are gone with it.
      for (auto& [ref, weak] : std::map(rooms))
        if (auto room = weak.lock()) {
          if (!room->Deliver(*this)) return;
        }
    }
    return;
  }
  while (!waiting.empty()) {
    auto send = std::move(waiting.front());
    auto done = std::move(waitingDone.front());
    waiting.pop_front();
    waitingDone.pop_front();
    if (send) joins[send()] = std::move(done);
    else if (done) done(nullptr, RoomError{-1, "the room server is not reachable"});
    if (retired) return;
  }
  for (auto it = joins.begin(); it != joins.end();) {
    std::optional<net::NetClient::JoinAnswer> answer = net.TakeJoin(it->first);
    if (!answer) {
      ++it;
      continue;
    }
    JoinCallback done = std::move(it->second);
    it = joins.erase(it);
    answered = true;
    if (!answer->elsewhere.empty()) {
      Redeem(answer->elsewhere, std::move(done));
    } else if (answer->ref == 0) {
      DebugLog("rooms: join refused (" + std::to_string(answer->code) + " " + answer->message + ")");
      if (done) done(nullptr, RoomError{answer->code, answer->message});
    } else {
      const net::NetClient::RoomView* view = net.room(answer->ref);
      auto room = std::make_shared<EnetRoom>(self, answer->ref, *view);
      rooms[answer->ref] = room;
      if (done) done(room, std::nullopt);
    }
    if (retired) return;
    it = joins.begin();  // a callback may have made new requests
  }
  // Handlers run here add no rooms and take none away (joins are answered above), so the map is
  // walked as it is.
  for (auto it = rooms.begin(); it != rooms.end();) {
    auto room = it->second.lock();
    if (!room) {
      it = rooms.erase(it);
      continue;
    }
    if (!room->Deliver(*this)) return;
    ++it;
  }
  // A connection elsewhere that has served its rooms (or failed) is closed.
  for (auto it = away.begin(); it != away.end();) {
    Core& c = **it;
    if (c.retired || (c.Idle() && (c.failed || c.answered))) {
      c.Retire();
      it = away.erase(it);
    } else {
      ++it;
    }
  }
}

EnetRoomClient::EnetRoomClient(std::string host, uint16_t port) : core_(Core::Open(host, port)) {}

EnetRoomClient::~EnetRoomClient() { core_->Retire(); }

void EnetRoomClient::Create(std::string_view roomName, const OrderedJson& options, JoinCallback done) {
  Core* c = core_.get();
  c->Request([c, n = std::string(roomName), options] { return c->net.Create(n, options); }, std::move(done));
}

void EnetRoomClient::JoinOrCreate(std::string_view roomName, const OrderedJson& options, JoinCallback done) {
  Core* c = core_.get();
  c->Request([c, n = std::string(roomName), options] { return c->net.JoinOrCreate(n, options); }, std::move(done));
}

void EnetRoomClient::JoinById(std::string_view roomId, const OrderedJson& options, JoinCallback done) {
  Core* c = core_.get();
  c->Request([c, id = std::string(roomId), options] { return c->net.JoinById(id, options); }, std::move(done));
}

void EnetRoomClient::ConsumeSeatReservation(const OrderedJson& reservation, JoinCallback done) {
  Core* c = core_.get();
  c->Request([c, text = reservation.dump()] { return c->net.ConsumeSeatReservation(text); }, std::move(done));
}

bool EnetRoomClient::ParseEndpoint(std::string_view endpoint, std::string* host, uint16_t* port) {
  const size_t colon = endpoint.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= endpoint.size()) return false;
  const std::string_view digits = endpoint.substr(colon + 1);
  if (digits.size() > 5) return false;
  unsigned value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + unsigned(ch - '0');
  }
  if (value == 0 || value > 65535) return false;
  *host = std::string(endpoint.substr(0, colon));
  *port = uint16_t(value);
  return true;
}

// ---- The process-wide entry points ----

namespace {
std::string& Endpoint() {
  static std::string endpoint;
  return endpoint;
}
}  // namespace

void SetRoomServerEndpoint(std::string endpoint) { Endpoint() = std::move(endpoint); }
const std::string& RoomServerEndpoint() { return Endpoint(); }

std::unique_ptr<RoomClient> CreateRoomClient(std::string_view endpoint) {
  if (endpoint == "off") return nullptr;
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  if (endpoint.empty()) {
    port = EmbeddedRooms::Ensure();
  } else if (!EnetRoomClient::ParseEndpoint(endpoint, &host, &port)) {
    DebugLog("rooms: not a HOST:PORT address: " + std::string(endpoint));
    return nullptr;
  }
  return std::make_unique<EnetRoomClient>(host, port);
}

double RoomClockSeconds() {
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void DeliverRoomMessages() {
  auto& cores = LiveCores();
  // A handler may create clients (added at the end, and delivered to in this pass) or close them
  // (kept until the goodbye below), so the pass goes by index, holding each.
  for (size_t i = 0; i < cores.size(); ++i) {
    std::shared_ptr<EnetRoomClient::Core> core = cores[i];
    if (!core->retired) core->Pump();
    core->FlushSends();
  }
  for (auto it = cores.begin(); it != cores.end();) {
    EnetRoomClient::Core& c = **it;
    if (c.retired) {
      {
        std::lock_guard<std::recursive_mutex> hold(c.lock);
        c.net.Dispatch();
      }
      const double since = std::chrono::duration<double>(Clock::now() - c.retiredAt).count();
      if (c.net.gone() || since > kGoodbyeSeconds) {
        it = cores.erase(it);
        continue;
      }
    }
    ++it;
  }
}

void FlushRoomMessages() {
  for (const auto& core : LiveCores()) core->FlushSends();
}
