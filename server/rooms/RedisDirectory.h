#pragma once
// The room directory shared by several brovanta-rooms processes through Redis. Each process
// registers itself (its public address and load) under a key that expires unless its heartbeat
// renews it; its rooms are listed by name with their free seats. Every change of a seat count is
// one Lua script, which Redis runs alone, so two processes never take the same seat and never open
// two rooms of a name where one with a free seat exists.
//
// Keys (all under "brovanta:"):
//   proc:P         hash addr, players, rooms; expires after the heartbeat time
//   procs          set of process ids that registered (swept once their proc key is gone)
//   rooms:P        set of the room ids process P hosts
//   room:R         hash name, proc, free, listed, byid, order
//   open:NAME      sorted set of the listed rooms of that name with a free seat, by opening order
//   pending:R      sorted set of the seats other processes handed out for R, by expiry
//   order          counter giving each listed room its place
//
// The server's thread talks to Redis only when it seats someone or closes a room, with a short
// time-out, and sends what one receiving pass asks of the directory as one batch (Run()); the heartbeat has a thread and a connection of its own. While Redis does not answer,
// matchmaking is refused (one line says so, and one when it answers again); the rooms already
// running go on, since nothing in a tick waits for the directory.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rooms/Log.h"
#include "rooms/RoomDirectory.h"

struct redisContext;
struct redisReply;

namespace rooms {

struct RedisEndpoint {
  std::string host;
  uint16_t port = 6379;
};
// "redis://HOST:PORT" or "redis://HOST" (port 6379).
bool ParseRedisUrl(const std::string& url, RedisEndpoint& out, std::string* error);

class RedisDirectory final : public RoomDirectory {
 public:
  struct Options {
    RedisEndpoint redis;
    std::string process;   // this process's id in the directory
    std::string address;   // its public address, "host:port", named in the seats it hosts
    int heartbeatMs = 3000;  // a process not heard of for this long drops out with its rooms
  };
  RedisDirectory(Options options, Log& log);
  ~RedisDirectory() override;

  // Registers the process and starts the heartbeat. Redis not answering is not fatal: one line
  // says so and matchmaking waits for it.
  void Start();
  // For one that only looks (a test, a tool): connects without registering; true when Redis answers.
  bool Connect();

  Placement TakeByName(const DirectoryRoom& room, const std::string& seatId, int64_t expires) override;
  Placement TakeById(const std::string& roomId, const std::string& seatId, int64_t expires) override;
  bool Open(const DirectoryRoom& room) override;
  void Close(const std::string& roomId) override;
  bool Redeem(const std::string& roomId, const std::string& seatId) override;
  // One round trip for the whole batch (hiredis pipelining).
  void Run(std::vector<DirectoryCall>& calls) override;
  std::vector<ListedRoom> List(const std::string& name) override;
  void SetLoad(int players, int rooms) override {
    players_ = players;
    rooms_ = rooms;
  }
  bool available() const override { return up_; }
  uint64_t generation() const override { return generation_; }
  void Sync(const std::vector<DirectoryRoom>& open) override;
  const char* kind() const override { return "redis"; }
  const std::string& process() const { return opt_.process; }

 private:
  // Runs a script on the server thread's connection; nullptr when Redis did not answer.
  redisReply* Eval(const char* script, const std::vector<std::string>& args);
  redisReply* EvalOn(redisContext*& ctx, int timeoutMs, const char* script, const std::vector<std::string>& args);
  // Connects ctx if it is not; false (and Down()) when Redis does not answer.
  bool Connected(redisContext*& ctx, int timeoutMs);
  // Queues one script on ctx without waiting; Read() takes the answers in the order they were queued.
  static void Append(redisContext* ctx, const char* script, const std::vector<std::string>& args);
  // The next answer on ctx; nullptr (and Down(), and ctx closed when the connection failed) when
  // Redis did not answer or answered with an error.
  redisReply* Read(redisContext*& ctx);
  // The script and arguments of a call, and its answer taken from a reply (freed; nullptr: not answered).
  std::pair<const char*, std::vector<std::string>> Script(const DirectoryCall& c) const;
  void Answer(DirectoryCall& c, redisReply* reply);
  Placement ToPlacement(redisReply* reply, const std::string& name);
  void Beat();
  void HeartbeatLoop();
  void Down(const std::string& why);
  void Up();
  std::string Where() const;

  Options opt_;
  Log& log_;
  redisContext* ctx_ = nullptr;   // the server thread's
  redisContext* beat_ = nullptr;  // the heartbeat thread's
  std::atomic<bool> up_{false}, saidDown_{false};
  std::atomic<int> players_{0}, rooms_{0};
  std::atomic<uint64_t> generation_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};

}  // namespace rooms
