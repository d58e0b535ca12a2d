#pragma once
// A tournament of four: players join by fee and name, mark ready, and the server pairs them into
// two semi-finals (players 1 and 2, players 3 and 4) and then a final between the two winners.
// Each match is a private match room entered with a signed seat reservation; its result comes from
// the server's own match, never from the players.
#include <cstdint>
#include <string>
#include <vector>

#include "net/Protocol.h"
#include "net/Schema.h"
#include "rooms/Log.h"
#include "rooms/Outbox.h"

namespace rooms {

class TournamentRoom {
 public:
  TournamentRoom(uint32_t ref, std::string id, std::string name, int fee, bool isTablet, Log& log);

  uint32_t ref() const { return ref_; }
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  int fee() const { return fee_; }
  bool isTablet() const { return isTablet_; }
  bool Joinable() const { return !started_ && !someoneLeft_ && seated() < 4; }
  bool Empty() const { return seated() == 0; }
  bool Finished() const { return state_[16].boolean; }
  int seated() const;
  std::vector<uint32_t> Clients() const;
  int SlotOf(uint32_t client) const;
  std::vector<std::string> Names() const;
  std::string NameOf(uint32_t client) const;

  int Join(uint32_t client, const std::string& name);
  void Leave(uint32_t client);
  MessageOutcome OnMessage(uint32_t client, const net::MessagePacket& m);

  // A match the server should start now: its number and the two players (client, name), left first.
  struct Pairing {
    int matchNumber;
    uint32_t clients[2];
    std::string names[2];
  };
  std::vector<Pairing> TakePairings();
  // The server's result of a tournament match.
  void OnMatchResult(int matchNumber, const std::string& winnerName);
  // What a player claimed with "matchFinished", kept only to be compared with the server's result.
  int mismatchedClaims() const { return mismatchedClaims_; }

  void Tick();
  std::vector<uint8_t> FullState() const;
  Outbox& outbox() { return outbox_; }

 private:
  struct Seat {
    uint32_t client = 0;
    std::string name;
  };
  void Broadcast(const std::string& type, const net::Payload& payload, uint32_t except = 0);
  void CheckStart();

  uint32_t ref_;
  std::string id_, name_;
  int fee_;
  bool isTablet_;
  Log& log_;
  Seat seats_[4];
  bool started_ = false, someoneLeft_ = false, finalStarted_ = false;
  net::FlatState state_, lastSent_;
  uint32_t stateSeq_ = 0;
  std::vector<Pairing> pairings_;
  std::string results_[3];  // the server's winners of matches 1..3
  std::string players_[3][2];  // who plays matches 1..3
  std::vector<std::string> eliminated_;
  int mismatchedClaims_ = 0;
  Outbox outbox_;
};

}  // namespace rooms
