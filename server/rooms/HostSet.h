#pragma once
// The server's network side: one ENet host per thread, all on the same UDP port (SO_REUSEPORT, so
// the kernel spreads clients over the sockets by address and a client always lands on the same
// one). An ENet host is single-threaded, so each host is only ever touched by one thread at a
// time: Receive(i) and Flush(i) may run for different hosts in parallel; everything else (sending
// to a peer, cutting one) happens while no host is being received or flushed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct _ENetPacket;
struct _ENetEvent;

namespace rooms {

class HostSet {
 public:
  struct Event {
    enum Type : uint8_t { Connect, Disconnect, Receive } type;
    uint32_t client = 0;      // the client id the peer carries (given on connect)
    uint32_t data = 0;        // the connect's data word (the protocol version)
    _ENetPeer* peer = nullptr;
    _ENetPacket* packet = nullptr;  // Receive: owned by the taker, released with enet_packet_destroy
  };

  HostSet();
  ~HostSet();
  HostSet(const HostSet&) = delete;
  HostSet& operator=(const HostSet&) = delete;

  // Opens `hosts` hosts on bind:port (port 0: one free port for all), each taking up to
  // peersPerHost peers. A peer that says nothing for timeoutMs is disconnected. With holdAcks the
  // hosts hold back acknowledgements between flushes (see Held).
  bool Open(const std::string& bind, uint16_t port, int hosts, size_t peersPerHost, int timeoutMs,
            int channels, std::string* error, bool holdAcks = false);
  void Close();
  uint16_t port() const { return port_; }
  size_t size() const { return hosts_.size(); }

  // Takes in everything waiting on host i and appends its events in arrival order. A connecting
  // peer gets its client id here, so later events of the same batch already carry it.
  void Receive(size_t i, std::vector<Event>& out);
  // Receives on host i as datagrams arrive until the deadline, so the work of taking them in
  // (junk included) falls in the time between ticks. Returns how long it was still receiving
  // after the deadline. With `urgent`: an event it holds wakes every host (Wake()), and a host
  // that is woken returns at once, before the deadline, so the events can be answered now.
  using Urgent = std::function<bool(const Event&)>;
  std::chrono::steady_clock::duration ReceiveUntil(size_t i, std::vector<Event>& out,
                                                   std::chrono::steady_clock::time_point deadline,
                                                   const Urgent* urgent = nullptr);
  // Ends every host's ReceiveUntil early; woken() holds until Rest().
  void Wake();
  bool woken() const { return woken_.load(std::memory_order_acquire); }
  // Clears the wake-up; called while no host is receiving.
  void Rest();
  // Sends what is queued on host i, and with holdAcks the acknowledgements held back since the last
  // flush (see Held): those of a peer that gets a datagram now ride in it; a peer that gets none
  // gets them alone at the next flush at the latest.
  void Flush(size_t i);
  // The host a peer belongs to.
  size_t HostOf(const _ENetPeer* peer) const;
  // Bytes and datagrams sent and received on all hosts since the last call.
  struct Traffic {
    uint64_t sentBytes = 0, receivedBytes = 0, sentDatagrams = 0, receivedDatagrams = 0;
  };
  Traffic TakeTraffic();

 private:
  // ENet acknowledges a reliable command in a datagram of its own, sent in the same service call
  // that took the command in. With holdAcks a host holds back those acknowledgements between
  // flushes instead (its intercept callback, called before each datagram, moves the
  // acknowledgements the previous datagram queued aside), so they travel with the peer's next state
  // or message. Only the last datagram of each service call is acknowledged at once. The peer's
  // round trip, as its ENet measures it from the acknowledgements, then includes the wait.
  struct Held;
  static int Intercept(_ENetHost* host, _ENetEvent* event);
  std::vector<std::unique_ptr<Held>> held_;  // per host, with holdAcks
  std::vector<_ENetHost*> hosts_;
  uint16_t port_ = 0;
  uint32_t timeoutMs_ = 10000;
  std::atomic<uint32_t> nextClient_{1};
  std::atomic<bool> woken_{false};
  int wakeFd_ = -1;  // an eventfd the receiving hosts also wait on
};

}  // namespace rooms
