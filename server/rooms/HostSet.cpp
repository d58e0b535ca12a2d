#include "rooms/HostSet.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace rooms {

namespace {

// A bound UDP socket for one host; with share, others may bind the same port (SO_REUSEPORT).
int OpenSocket(const ENetAddress& address, bool share, uint16_t& boundPort) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  const int on = 1;
  if (share && ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0) {
    ::close(fd);
    return -1;
  }
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(address.port);
  sin.sin_addr.s_addr = address.host;  // ENet keeps the address in network order
  if (::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t len = sizeof sin;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) != 0) {
    ::close(fd);
    return -1;
  }
  boundPort = ntohs(sin.sin_port);
  return fd;
}

bool Readable(ENetSocket s) {
  pollfd p{s, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

}  // namespace

// The acknowledgements a host holds back, per peer slot, with the connection they belong to.
struct HostSet::Held {
  struct Slot {
    ENetList acks;
    uint32_t connectID = 0;
    bool listed = false;   // in `slots`
    bool waited = false;   // a flush already passed it over
  };
  std::unique_ptr<Slot[]> slot;
  std::vector<uint16_t> slots;  // peers with held acknowledgements
  ENetPeer* previous = nullptr;  // the peer the previous datagram of this service call was for

  explicit Held(size_t peers) : slot(new Slot[peers]) {
    for (size_t i = 0; i < peers; ++i) enet_list_clear(&slot[i].acks);
  }
  ~Held() {
    for (uint16_t k : slots) Drop(slot[k]);
  }
  static void Drop(Slot& s) {
    while (!enet_list_empty(&s.acks)) enet_free(enet_list_remove(enet_list_begin(&s.acks)));
  }
  // Moves aside what the previous datagram left to acknowledge.
  void HoldPrevious(ENetHost* host) {
    ENetPeer* peer = previous;
    previous = nullptr;
    if (!peer || peer->state != ENET_PEER_STATE_CONNECTED || enet_list_empty(&peer->acknowledgements)) return;
    const size_t k = size_t(peer - host->peers);
    Slot& s = slot[k];
    if (s.listed && s.connectID != peer->connectID) Drop(s);  // an earlier connection's, never sent
    s.connectID = peer->connectID;
    enet_list_move(enet_list_end(&s.acks), enet_list_begin(&peer->acknowledgements),
                   enet_list_previous(enet_list_end(&peer->acknowledgements)));
    if (!s.listed) {
      s.listed = true;
      s.waited = false;
      slots.push_back(uint16_t(k));
    }
  }
  // Gives the held acknowledgements back to their peers before a flush: all of a peer that has
  // something to send, or that was passed over once already; the others wait for one more flush.
  void Release(ENetHost* host) {
    size_t kept = 0;
    for (uint16_t k : slots) {
      Slot& s = slot[k];
      ENetPeer* peer = &host->peers[k];
      if (peer->state != ENET_PEER_STATE_CONNECTED || peer->connectID != s.connectID) {
        Drop(s);  // the connection ended: nobody to acknowledge to
      } else if (!s.waited && enet_list_empty(&peer->outgoingCommands)) {
        s.waited = true;
        slots[kept++] = k;
        continue;
      } else {
        enet_list_move(enet_list_end(&peer->acknowledgements), enet_list_begin(&s.acks),
                       enet_list_previous(enet_list_end(&s.acks)));
      }
      s.listed = false;
    }
    slots.resize(kept);
  }
};

namespace {

// The held acknowledgements of the host whose service call runs on this thread.
thread_local void* tHeld = nullptr;

}  // namespace

// Called by ENet before it handles each datagram: holds back the acknowledgements of the one
// before, then notes whose this one is (from the peer id in its header).
int HostSet::Intercept(ENetHost* host, ENetEvent*) {
  Held* held = static_cast<Held*>(tHeld);
  if (!held) return 0;
  held->HoldPrevious(host);
  if (host->receivedDataLength >= sizeof(enet_uint16)) {
    enet_uint16 word;
    std::memcpy(&word, host->receivedData, sizeof word);
    const unsigned id = ENET_NET_TO_HOST_16(word) & ~unsigned(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (id < host->peerCount) held->previous = &host->peers[id];
  }
  return 0;
}

HostSet::HostSet() = default;
HostSet::~HostSet() { Close(); }

void HostSet::Close() {
  held_.clear();
  for (ENetHost* h : hosts_) enet_host_destroy(h);
  hosts_.clear();
  if (wakeFd_ >= 0) ::close(wakeFd_);
  wakeFd_ = -1;
}

void HostSet::Wake() {
  if (woken_.exchange(true, std::memory_order_acq_rel)) return;
  const uint64_t one = 1;
  if (wakeFd_ >= 0) [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
}

void HostSet::Rest() {
  uint64_t count = 0;
  if (wakeFd_ >= 0) [[maybe_unused]] auto n = ::read(wakeFd_, &count, sizeof count);
  woken_.store(false, std::memory_order_release);
}

bool HostSet::Open(const std::string& bind, uint16_t port, int hosts, size_t peersPerHost, int timeoutMs,
                   int channels, std::string* error, bool holdAcks) {
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, bind.c_str()) != 0) {
    if (error) *error = "--bind: not an IPv4 address: " + bind;
    return false;
  }
  address.port = port;
  timeoutMs_ = uint32_t(std::max(200, timeoutMs));
  if (wakeFd_ < 0) wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  const bool share = hosts > 1;
  for (int i = 0; i < hosts; ++i) {
    uint16_t bound = 0;
    const int fd = OpenSocket(address, share, bound);
    ENetHost* h = fd < 0 ? nullptr : enet_host_create(nullptr, peersPerHost, size_t(channels), 0, 0);
    if (!h) {
      if (fd >= 0) ::close(fd);
      if (error) *error = "cannot listen on " + bind + ":" + std::to_string(address.port);
      return false;
    }
    // The host was made without an address (so ENet left its socket unbound); it takes ours.
    enet_socket_destroy(h->socket);
    h->socket = fd;
    enet_socket_set_option(fd, ENET_SOCKOPT_NONBLOCK, 1);
    // Room for a few milliseconds of a flood between two receiving passes, so players' datagrams
    // are not lost behind junk (the system may grant less).
    enet_socket_set_option(fd, ENET_SOCKOPT_RCVBUF, 4 * ENET_HOST_RECEIVE_BUFFER_SIZE);
    enet_socket_set_option(fd, ENET_SOCKOPT_SNDBUF, ENET_HOST_SEND_BUFFER_SIZE);
    address.port = bound;  // a free port chosen by the first socket is the port for the others
    h->address = address;
    hosts_.push_back(h);
    if (holdAcks) {
      h->intercept = Intercept;
      held_.push_back(std::make_unique<Held>(h->peerCount));
    }
  }
  port_ = address.port;
  return true;
}

void HostSet::Receive(size_t i, std::vector<Event>& out) {
  ENetHost* host = hosts_[i];
  Held* held = i < held_.size() ? held_[i].get() : nullptr;
  ENetEvent ev;
  // A service call reads a bounded number of datagrams; when they were all for nothing (dropped
  // by ENet) it reports no event although more may wait, so go on while the socket has more.
  for (int rounds = 0; rounds < 256; ++rounds) {
    int got;
    for (;;) {
      tHeld = held;
      got = enet_host_service(host, &ev, 0);
      if (held) held->previous = nullptr;  // its acknowledgements went out at the end of the call
      tHeld = nullptr;
      if (got <= 0) break;
      Event e;
      e.peer = ev.peer;
      switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          uint32_t id = nextClient_.fetch_add(1);
          if (id == 0) id = nextClient_.fetch_add(1);
          ev.peer->data = reinterpret_cast<void*>(uintptr_t(id));
          enet_peer_timeout(ev.peer, 0, timeoutMs_, timeoutMs_);
          e.type = Event::Connect;
          e.client = id;
          e.data = ev.data;
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          e.type = Event::Disconnect;
          e.client = uint32_t(reinterpret_cast<uintptr_t>(ev.peer->data));
          ev.peer->data = nullptr;
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          e.type = Event::Receive;
          e.client = uint32_t(reinterpret_cast<uintptr_t>(ev.peer->data));
          e.packet = ev.packet;
          break;
        default: continue;
      }
      out.push_back(e);
    }
    if (got < 0 || !Readable(host->socket)) break;
  }
}

std::chrono::steady_clock::duration HostSet::ReceiveUntil(size_t i, std::vector<Event>& out,
                                                          std::chrono::steady_clock::time_point deadline,
                                                          const Urgent* urgent) {
  using Clock = std::chrono::steady_clock;
  Clock::duration late{};
  // Waits for the wake-up (and with socket, a datagram too) until `until`.
  auto wait = [&](Clock::time_point until, bool socket) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    timespec span{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
    pollfd p[2];
    nfds_t n = 0;
    if (socket) p[n++] = {hosts_[i]->socket, POLLIN, 0};
    if (urgent && wakeFd_ >= 0) p[n++] = {wakeFd_, POLLIN, 0};
    if (n == 0) std::this_thread::sleep_until(until);
    else ::ppoll(p, n, &span, nullptr);
  };
  for (;;) {
    const auto begin = Clock::now();
    const size_t before = out.size();
    Receive(i, out);
    const auto end = Clock::now();
    if (end > deadline) late += end - std::max(begin, deadline);
    if (end >= deadline) return late;
    if (urgent) {
      for (size_t k = before; k < out.size(); ++k)
        if ((*urgent)(out[k])) {
          Wake();
          break;
        }
      if (woken()) return late;
    }
    // Every service call walks all the host's peers, so passes come at most every 2 ms, each
    // taking in whatever gathered meanwhile.
    const auto pass = std::min(deadline, begin + std::chrono::milliseconds(2));
    wait(pass, false);
    if (urgent && woken()) return late;
    if (Clock::now() >= deadline) continue;
    wait(deadline, true);
    if (urgent && woken()) return late;
  }
}

void HostSet::Flush(size_t i) {
  if (i < held_.size()) held_[i]->Release(hosts_[i]);
  enet_host_flush(hosts_[i]);
}

size_t HostSet::HostOf(const ENetPeer* peer) const {
  for (size_t i = 0; i < hosts_.size(); ++i)
    if (peer >= hosts_[i]->peers && peer < hosts_[i]->peers + hosts_[i]->peerCount) return i;
  return 0;
}

HostSet::Traffic HostSet::TakeTraffic() {
  Traffic t;
  for (ENetHost* h : hosts_) {
    t.sentBytes += h->totalSentData;
    t.receivedBytes += h->totalReceivedData;
    t.sentDatagrams += h->totalSentPackets;
    t.receivedDatagrams += h->totalReceivedPackets;
    h->totalSentData = h->totalReceivedData = h->totalSentPackets = h->totalReceivedPackets = 0;
  }
  return t;
}

}  // namespace rooms
