#pragma once
// A lossy, slow loopback link for network tests: a UDP relay between one client and a server on
// 127.0.0.1. Each datagram, either way, is dropped with probability `loss` or held for `delay`
// seconds plus a uniform jitter of up to +-`jitter` (so datagrams may overtake each other, as on
// a real network). Bounded: at most kMaxHeld datagrams wait at once (more are dropped and
// counted), and the relay's thread ends with the object.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

class UdpRelay {
 public:
  struct Link {
    double loss = 0.02;    // share of datagrams dropped, each way
    double delay = 0.075;  // seconds each way
    double jitter = 0.015; // +- seconds on top of the delay
    uint32_t seed = 1;
  };
  static constexpr size_t kMaxHeld = 20000;

  // Relays to 127.0.0.1:serverPort; clients connect to 127.0.0.1:port().
  UdpRelay(uint16_t serverPort, Link link);
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  uint16_t port() const { return port_; }
  size_t relayed() const { return relayed_; }
  size_t dropped() const { return dropped_; }

 private:
  void Run();
  Link link_;
  int front_ = -1, back_ = -1;  // the client's side, and the socket towards the server
  uint16_t port_ = 0, serverPort_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> relayed_{0}, dropped_{0};
  std::thread thread_;
};
