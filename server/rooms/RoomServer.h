#pragma once
// The room server: ENet hosts on UDP (one a thread, see HostSet) that matchmakes players into
// rooms by name and options, runs the rooms and tournaments, steps every playing room's match each
// 0.02 s (spread over the configured threads) and sends the changed state at the state rate. It trusts nothing a client
// says: every packet is decoded with its sizes checked, every message checked against the sender's
// seat and the room's phase, and each client is held to rate limits.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/Protocol.h"
#include "rooms/HostSet.h"
#include "rooms/Log.h"
#include "rooms/MatchRoom.h"
#include "rooms/RateLimit.h"
#include "rooms/RoomDirectory.h"
#include "rooms/RoomContent.h"
#include "rooms/SeatBook.h"
#include "rooms/TournamentRoom.h"
#include "rooms/WorkerPool.h"

struct _ENetHost;
struct _ENetPeer;

namespace rooms {

struct ServerConfig {
  std::string bind = "127.0.0.1";
  uint16_t port = 2567;       // 0: any free port (see RoomServer::port())
  int threads = 1;            // threads that step the rooms, each with its own network host
  float matchSeconds = 90;
  float stateRate = 25;       // state updates a second
  int timeoutMs = 10000;      // a client silent this long has left
  int maxClients = 4000;
  // Acknowledgements of clients' commands wait for the client's next state or message instead of
  // going alone (fewer datagrams; the clients' measured round trip then includes the wait).
  bool holdAcks = false;
  // The room directory: empty for this process's own; "redis://HOST:PORT" for one shared with
  // other processes, which hand out seats here at publicAddress (default bind:port).
  std::string redis;
  std::string publicAddress;
  int heartbeatMs = 3000;     // a process not heard of for this long leaves the shared directory
};

// Join refusals, as sent in JoinFailed.
enum JoinError : int32_t {
  kBadRequest = 4000,
  kUnknownRoomKind = 4001,
  kRoomNotFound = 4002,
  kSeatForged = 4003,
  kSeatExpired = 4004,
  kSeatUsed = 4005,
  kTooManyRooms = 4006,
  kMatchmakingDown = 4010,  // the shared room directory does not answer
  kRateLimited = 4029,
};

class RoomServer {
 public:
  RoomServer(ServerConfig config, RoomContent content, std::string secret, Log& log);
  ~RoomServer();

  bool Start(std::string* error);
  uint16_t port() const { return port_; }
  // Runs until Stop() (safe from a signal handler or another thread).
  void Run();
  void Stop() { stop_ = true; }

 private:
  struct Client;
  struct Stats;

  void OnConnect(const HostSet::Event& e);
  void OnDisconnect(uint32_t client);
  void OnReceive(uint32_t client, const uint8_t* data, size_t size);
  // Forgets a client that sends only junk without telling it (see PROTOCOL.md).
  void Cut(uint32_t client);
  void OnJoin(Client& c, const net::JoinRequest& r);
  void OnReservation(Client& c, const net::ReservationRequest& r);
  void OnLeave(Client& c, uint32_t roomRef);
  void OnMessage(Client& c, const net::MessagePacket& m);
  void OnStats(Client& c, uint32_t requestId);
  void Refuse(Client& c, uint32_t requestId, int32_t code, const std::string& why);
  void Seat(Client& c, uint32_t requestId, MatchRoom& room, const std::string& name);
  void SeatTournament(Client& c, uint32_t requestId, TournamentRoom& room, const std::string& name);

  MatchRoom& NewMatchRoom(MatchRoomOptions options);
  std::string NewRoomId() const;
  std::string PublicAddress() const;
  TournamentRoom* TournamentById(const std::string& id);
  // Answers a join the directory placed nowhere here (refused, or a seat elsewhere); false when
  // the seat is here and the caller seats the player.
  bool Placed(Client& c, uint32_t requestId, const Placement& p, const std::string& name, const std::string& seatId);
  // The room no longer takes anyone: out of the directory (once).
  void CloseListed(const std::string& id);
  // The directory offered a room that is not open here (any more): out of it, whatever we thought.
  void Forget(const std::string& id);
  void ReopenListed();
  void Unlist(uint32_t ref);
  // The directory's side of matchmaking. Calls are queued with what to do with their answers and
  // sent together by RunDirectory(), once a receiving pass has been handled: one round trip for
  // the pass however many joins it holds. Without `all`, calls nobody waits for may stay queued
  // for the next batch (they go first in it).
  struct Joining;
  void Ask(DirectoryCall call, std::function<void(const DirectoryCall&)> then = {});
  void RunDirectory(bool all);
  void AskSeat(Client& c, std::shared_ptr<Joining> j);
  void OnSeatFound(const std::shared_ptr<Joining>& j, const Placement& p);
  void GiveBack(const Placement& p);       // a seat taken for a client that left meanwhile
  void Recount(const std::string& id);     // the directory counts the room's free seats again
  void CloseRoom(const std::string& id);
  void Tick();
  void AfterTick();
  void StartPairings(TournamentRoom& t);
  void Flush(Outbox& out, const std::vector<uint32_t>& clients);
  // Queues on host i what the outbox holds for those of the clients on that host (one packet per
  // message); safe for different hosts in parallel.
  void FlushHost(const Outbox& out, const std::vector<uint32_t>& clients, size_t host);
  void SendTo(Client& c, const std::vector<uint8_t>& bytes, uint8_t channel = 0);
  std::string StatsJson() const;

  ServerConfig config_;
  RoomContent content_;
  SeatBook seats_;
  Log& log_;
  WorkerPool pool_;
  HostSet hosts_;
  std::vector<std::vector<HostSet::Event>> inbox_;  // per host, what the last receive took in
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};

  uint32_t nextRoom_ = 1;
  std::unordered_map<uint32_t, std::unique_ptr<Client>> clients_;
  std::unordered_map<uint32_t, std::unique_ptr<MatchRoom>> rooms_;
  std::unordered_map<uint32_t, std::unique_ptr<TournamentRoom>> tournaments_;
  std::unordered_map<std::string, uint32_t> byId_;
  std::unique_ptr<RoomDirectory> directory_;
  std::unordered_set<std::string> listed_;  // rooms of ours the directory lists as taking players
  std::vector<DirectoryCall> asked_;        // queued for the next RunDirectory()
  std::vector<std::function<void(const DirectoryCall&)>> then_;
  uint64_t directoryGeneration_ = 0;
  struct Reserved {
    uint32_t tournament = 0;
    int matchNumber = 0;
    std::vector<std::string> names;
    double created = 0;
  };
  std::unordered_map<uint32_t, Reserved> reserved_;  // tournament match room -> who may sit there
  std::unique_ptr<Stats> stats_;
};

// Reads the room kind from a room name: "1v1_N", "2v2_N", "tournment_N", each optionally after
// "tablet_"; N a decimal amount 0..10,000,000 without leading zeros.
struct RoomKind {
  enum Type { OneVsOne, TwoVsTwo, Tournament } type = OneVsOne;
  bool tablet = false;
  int amount = 0;
};
bool ParseRoomName(const std::string& name, RoomKind& out);

}  // namespace rooms
