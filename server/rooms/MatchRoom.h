#pragma once
// A match room: up to two (one against one) or four (two against two) seats, the host, the phases
// from waiting to playing, the set-up values each player and the host send, and the match itself
// once every player has loaded. The room checks every message against its sender's seat and the
// room phase; what it refuses changes nothing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "net/Payloads.h"
#include "net/Protocol.h"
#include "net/Schema.h"
#include "rooms/Log.h"
#include "rooms/Outbox.h"
#include "rooms/RoomContent.h"
#include "rooms/RoomMatch.h"

namespace rooms {

struct MatchRoomOptions {
  std::string id, name;
  bool isPrivate = false, is2v2 = false, isTablet = false;
  int amountCoins = 0;
  bool tournament = false;  // a match of a tournament: golden goal on a draw, seats by reservation
  int matchNumber = 0;
  float matchSeconds = 90;
  float stateInterval = 0.04f;  // seconds between state updates (25 Hz)
  uint64_t seed = 1;
};

class MatchRoom {
 public:
  MatchRoom(uint32_t ref, MatchRoomOptions options, const RoomContent& content, Log& log);
  ~MatchRoom();

  uint32_t ref() const { return ref_; }
  const std::string& id() const { return opt_.id; }
  const std::string& name() const { return opt_.name; }
  const MatchRoomOptions& options() const { return opt_; }
  int capacity() const { return opt_.is2v2 ? 4 : 2; }
  int seated() const { return seated_; }
  int phase() const { return phase_; }
  // Accepts players through matchmaking: public, still waiting, a free seat, nobody has left.
  bool OpenForMatchmaking() const { return !opt_.isPrivate && !opt_.tournament && Joinable(); }
  bool Joinable() const;
  bool Empty() const { return seated() == 0; }
  std::vector<uint32_t> Clients() const;
  int SlotOf(uint32_t client) const;
  std::vector<std::string> Names() const;

  // Seats the client in the lowest free seat; returns the seat or -1 when the room cannot take it.
  int Join(uint32_t client, const std::string& name);
  // The client left (consented, or it stopped answering). The others hear "player_left" while the
  // match is still to be decided; a team that has nobody left in play surrenders.
  void Leave(uint32_t client);
  MessageOutcome OnMessage(uint32_t client, const net::MessagePacket& message);

  // One 0.02-s tick: steps the match and, when a state update is due, queues the changed fields.
  // Touches nothing outside the room, so rooms tick in parallel.
  void Tick();
  // A server that ticks many rooms in turn finds each one's memory cold in the caches (the network's
  // work in between pushes it out). A room in play keeps the cache lines its next tick reads, noted
  // at the end of its tick; Prefetch asks the processor to start loading them, without waiting, so
  // the server calls it for the next room while it ticks this one, and PrefetchFootprint a room
  // earlier still for the list itself. Neither changes anything.
  // (With several threads the room may be ticking on another one meanwhile; the list's entries are
  // atomic for that, and a stale entry only loads a line for nothing.)
  void Prefetch() const {
    const size_t n = std::min(footprintSize_.load(std::memory_order_relaxed), kFootprintLines);
    for (size_t i = 0; i < n; ++i) __builtin_prefetch(footprint_[i].load(std::memory_order_relaxed), 1);
  }
  void PrefetchFootprint() const {
    // The whole list, without reading its length (that would wait for the line).
    const char* p = reinterpret_cast<const char*>(&footprintSize_);
    for (size_t k = 0; k < sizeof footprintSize_ + sizeof footprint_; k += 64) __builtin_prefetch(p + k);
  }
  // The full state for a joiner.
  std::vector<uint8_t> FullState() const;

  // The decided result of a finished match: the winning side (-1 for a draw) and its player's name.
  struct Result {
    int winnerSide = -1;
    std::string winnerName;
    int goalsLeft = 0, goalsRight = 0;
  };
  std::optional<Result> result() const { return result_; }
  // The result once, the first time it is asked for after the match was decided.
  std::optional<Result> TakeNewResult() {
    if (!result_ || resultTaken_) return std::nullopt;
    resultTaken_ = true;
    return result_;
  }
  bool matchRunning() const { return match_ != nullptr && !result_; }
  const RoomMatch* match() const { return match_.get(); }

  // The head and playing values the seat's player brings to the match (after clamping).
  const MatchPlayer& player(int slot) const { return seats_[slot & 3].player; }

  Outbox& outbox() { return outbox_; }

 private:
  struct Seat {
    uint32_t client = 0;
    std::string name;
    bool headSet = false;
    MatchPlayer player;
    int adCount = -1, heliCount = -1;
  };

  bool IsHost(int slot) const { return slot == host_; }
  void SetPhase(int phase);
  void Broadcast(const std::string& type, const net::Payload& payload, uint32_t except = 0);
  void SendTo(uint32_t client, const std::string& type, const net::Payload& payload);
  net::PlayerRecord Record(int slot) const;
  void StartMatch();
  void Decide(int winnerSide);
  void SendState();
  void MaybeSpawnHelicopter();
  void NoteFootprint();

  uint32_t ref_;
  MatchRoomOptions opt_;
  const RoomContent& content_;
  Log& log_;
  Seat seats_[4];
  int host_ = -1;
  bool someoneLeft_ = false;
  net::FlatState state_, lastSent_, lastReliable_;
  // A leaf the match does not write (seats, set-up, phase) may have changed since the last update:
  // the next one compares every leaf, not only the match's.
  bool roomChanged_ = true;
  uint32_t stateSeq_ = 0;
  double sinceState_ = 0;
  int statesSinceReliable_ = 0;
  std::unique_ptr<RoomMatch> match_;
  std::optional<Result> result_;
  bool resultTaken_ = false;
  double nextHelicopter_ = 0, playTime_ = 0;
  Outbox outbox_;
  // The seats taken and the phase (the state's gameState), kept beside the outbox: the server reads
  // all three of every room after each tick.
  int seated_ = 0, phase_ = 0;
  static constexpr size_t kFootprintLines = 192;
  std::atomic<size_t> footprintSize_{0};
  std::atomic<const void*> footprint_[kFootprintLines];
  // Last: 2.5 KB of generator state that only the match's start and the helicopters read.
  std::mt19937_64 rng_;
};

}  // namespace rooms
