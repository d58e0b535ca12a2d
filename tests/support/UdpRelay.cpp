/*
 * Passes datagrams between a client and a server on loopback while imitating a poor link. A single
 * thread receives on both sockets, drops some datagrams, and keeps the rest in a queue ordered by
 * due time until they are sent on from the opposite socket. That thread alone touches the queue
 * and the client address; the stop flag and the counters are atomic because other threads use
 * them.
 */
#include "support/UdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <queue>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

struct Held {
  Clock::time_point due;
  bool towardsServer;
  std::vector<uint8_t> bytes;
  // std::greater uses this to turn the priority queue round, so that the earliest due time is on
  // top.
  bool operator>(const Held& o) const { return due > o.due; }
};

}  // namespace

UdpRelay::UdpRelay(uint16_t serverPort, Link link) : link_(link), serverPort_(serverPort) {
  front_ = socket(AF_INET, SOCK_DGRAM, 0);
  back_ = socket(AF_INET, SOCK_DGRAM, 0);
  // Port 0 lets the system choose a free port for each socket; getsockname then reads back the one
  // clients must use.
  sockaddr_in any = Loopback(0);
  if (front_ < 0 || back_ < 0 || bind(front_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
      bind(back_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
    return;
  socklen_t len = sizeof any;
  getsockname(front_, reinterpret_cast<sockaddr*>(&any), &len);
  port_ = ntohs(any.sin_port);
  thread_ = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
  stop_ = true;
  // The thread must end before its sockets are closed. Datagrams still held are discarded
  // uncounted.
  if (thread_.joinable()) thread_.join();
  if (front_ >= 0) close(front_);
  if (back_ >= 0) close(back_);
}

void UdpRelay::Run() {
  std::mt19937 rng(link_.seed);
  std::uniform_real_distribution<double> unit(0, 1), jitter(-link_.jitter, link_.jitter);
  std::priority_queue<Held, std::vector<Held>, std::greater<Held>> held;
  sockaddr_in client{};
  bool haveClient = false;
  const sockaddr_in server = Loopback(serverPort_);
  std::vector<uint8_t> buffer(65536);
  while (!stop_) {
    pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
    // The 1 ms timeout lets due datagrams and the stop flag be noticed even when nothing arrives.
    poll(fds, 2, 1);
    for (int side = 0; side < 2; ++side) {
      if (!(fds[side].revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = recvfrom(fds[side].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      if (side == 0) {
        // Replies go to whoever sent last on the front socket.
        client = from;
        haveClient = true;
      }
      if (unit(rng) < link_.loss || held.size() >= kMaxHeld) {
        ++dropped_;
        continue;
      }
      // With a delay of 0.075 and jitter of 0.015 the wait lies between 0.060 and 0.090 s; a
      // negative sum becomes 0.
      const double wait = std::max(0.0, link_.delay + jitter(rng));
      held.push({Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait)),
                 side == 0, std::vector<uint8_t>(buffer.begin(), buffer.begin() + n)});
    }
    const auto now = Clock::now();
    while (!held.empty() && held.top().due <= now) {
      // h refers into the queue, so the pop has to come after the send.
      const Held& h = held.top();
      if (h.towardsServer)
        sendto(back_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
      else if (haveClient)
        sendto(front_, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
      ++relayed_;
      held.pop();
    }
  }
}
