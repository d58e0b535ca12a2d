/*
 * Runs a four-player bracket as a small state machine whose visible half lives in state_. Joins
 * and mark_ready messages change that state, and CheckStart queues pairings once everyone needed
 * is ready. The owner collects them with TakePairings, plays the matches and reports back through
 * OnMatchResult, which opens the final after both semi-finals. Tick posts what changed since
 * lastSent_ to the outbox. Pairings must be taken before their results are reported, since taking
 * them records who plays.
 */
#include "rooms/TournamentRoom.h"

#include <algorithm>

#include "net/Payloads.h"

namespace rooms {

namespace {
// Leaves of TournmentRoomState (it has no child records, so leaf = wire index).
constexpr size_t kName[4] = {0, 2, 4, 6}, kReady[4] = {1, 3, 5, 7};
// The final's winner (12) has no ready flag, as no match follows it.
constexpr size_t kWinner[3] = {8, 10, 12}, kWinnerReady[2] = {9, 11};
// Finished() in the header reads leaf 16, the final's flag, by number, so the two must change
// together.
constexpr size_t kStage = 13, kFinished[3] = {14, 15, 16}, kFee = 17;
constexpr int kStage2 = 1;
}  // namespace

TournamentRoom::TournamentRoom(uint32_t ref, std::string id, std::string name, int fee, bool isTablet, Log& log)
    : ref_(ref), id_(std::move(id)), name_(std::move(name)), fee_(fee), isTablet_(isTablet), log_(log),
      state_(net::TournmentRoomStateSchema()) {
  state_[kFee].number = float(fee);
  // Starting from equal states keeps the fee out of the first Tick's changes; FullState carries
  // it.
  lastSent_ = state_;
}

int TournamentRoom::seated() const {
  int n = 0;
  for (const Seat& s : seats_) n += s.client != 0;
  return n;
}

std::vector<uint32_t> TournamentRoom::Clients() const {
  std::vector<uint32_t> out;
  for (const Seat& s : seats_)
    if (s.client) out.push_back(s.client);
  return out;
}

int TournamentRoom::SlotOf(uint32_t client) const {
  // Client 0 marks an empty seat, so it must not match one.
  for (int i = 0; i < 4; ++i)
    if (client && seats_[i].client == client) return i;
  return -1;
}

std::vector<std::string> TournamentRoom::Names() const {
  std::vector<std::string> out;
  for (const Seat& s : seats_)
    if (s.client) out.push_back(s.name);
  return out;
}

std::string TournamentRoom::NameOf(uint32_t client) const {
  const int slot = SlotOf(client);
  return slot < 0 ? std::string() : seats_[slot].name;
}

void TournamentRoom::Broadcast(const std::string& type, const net::Payload& payload, uint32_t except) {
  Post(outbox_, net::Encode(net::ServerPacket{net::MessagePacket{ref_, type, payload}}), 0, except);
}

int TournamentRoom::Join(uint32_t client, const std::string& name) {
  // Joinable() means at least one seat is empty, which is what ends the search below before slot
  // 4.
  if (!Joinable() || SlotOf(client) >= 0) return -1;
  int slot = 0;
  while (seats_[slot].client) ++slot;
  seats_[slot] = {client, name};
  state_[kName[slot]].text = name;
  state_[kReady[slot]].boolean = false;
  return slot;
}

void TournamentRoom::Leave(uint32_t client) {
  const int slot = SlotOf(client);
  if (slot < 0) return;
  // Copied before the seat is cleared, because the check for eliminated players goes by name.
  const std::string name = seats_[slot].name;
  seats_[slot] = Seat{};
  // A player knocked out, or anyone after the final, leaves without ending it for the others.
  if (Finished() || std::find(eliminated_.begin(), eliminated_.end(), name) != eliminated_.end()) return;
  // This is never reset: from here on the room takes no joins and refuses every mark_ready.
  someoneLeft_ = true;
  Broadcast("player_left_tournment", std::string());
  // Once the matches have begun, the name stays in the state although the seat is empty.
  if (!started_) {
    state_[kName[slot]].text.clear();
    state_[kReady[slot]].boolean = false;
  }
}

MessageOutcome TournamentRoom::OnMessage(uint32_t client, const net::MessagePacket& m) {
  const int slot = SlotOf(client);
  if (slot < 0) return MessageOutcome::Refused;
  if (m.type == "mark_ready") {
    if (!std::holds_alternative<std::monostate>(m.payload) || someoneLeft_ || Finished())
      return MessageOutcome::Refused;
    // Before stage 2 the flag belongs to the seat; in stage 2 it belongs to the winner's place,
    // found by name, so a knocked-out player is refused.
    if (int(state_[kStage].number) != kStage2) {
      if (started_ || state_[kReady[slot]].boolean) return MessageOutcome::Refused;
      state_[kReady[slot]].boolean = true;
    } else {
      const std::string& name = seats_[slot].name;
      int which = -1;
      for (int i = 0; i < 2; ++i)
        if (state_[kWinner[i]].text == name) which = i;
      if (which < 0 || state_[kWinnerReady[which]].boolean || finalStarted_) return MessageOutcome::Refused;
      state_[kWinnerReady[which]].boolean = true;
    }
    CheckStart();
    return MessageOutcome::Accepted;
  }
  if (m.type == "matchFinished") {
    const auto* text = std::get_if<std::string>(&m.payload);
    if (!text) return MessageOutcome::Refused;
    const auto claim = net::ParseTournmentMatchResult(*text);
    if (!claim || claim->matchNumber < 1 || claim->matchNumber > 3) return MessageOutcome::Refused;
    // The server decides every result; a claim only tells whether a client saw the same.
    const std::string& decided = results_[claim->matchNumber - 1];
    if (!decided.empty() && decided != claim->winnerName) {
      ++mismatchedClaims_;
      log_.Warn("tournament " + id_ + ": a claim for match " + std::to_string(claim->matchNumber) +
                " differs from the server's result; ignored");
    }
    return MessageOutcome::Accepted;
  }
  return MessageOutcome::Unknown;
}

void TournamentRoom::CheckStart() {
  if (!started_) {
    if (seated() < 4) return;
    for (size_t r : kReady)
      if (!state_[r].boolean) return;
    // Set before queueing, so later calls skip this branch and the semi-finals are queued once.
    started_ = true;
    pairings_.push_back({1, {seats_[0].client, seats_[1].client}, {seats_[0].name, seats_[1].name}});
    pairings_.push_back({2, {seats_[2].client, seats_[3].client}, {seats_[2].name, seats_[3].name}});
    return;
  }
  if (int(state_[kStage].number) == kStage2 && !finalStarted_ && state_[kWinnerReady[0]].boolean &&
      state_[kWinnerReady[1]].boolean) {
    finalStarted_ = true;
    Pairing p{3, {0, 0}, {state_[kWinner[0]].text, state_[kWinner[1]].text}};
    // Winners are stored by name only, so their clients are looked up in the seats. If the winners
    // sat in seats 1 and 2, match 3 gets those two clients, with the winner of match 1 on the
    // left.
    for (int i = 0; i < 2; ++i)
      for (const Seat& s : seats_)
        if (s.client && s.name == p.names[i]) p.clients[i] = s.client;
    pairings_.push_back(p);
  }
}

// Hands each pairing out once, as the move leaves the queue empty. The names are kept in players_
// so that OnMatchResult can tell who lost.
std::vector<TournamentRoom::Pairing> TournamentRoom::TakePairings() {
  for (const Pairing& p : pairings_)
    for (int i = 0; i < 2; ++i) players_[p.matchNumber - 1][i] = p.names[i];
  return std::move(pairings_);
}

void TournamentRoom::OnMatchResult(int matchNumber, const std::string& winnerName) {
  // The first result of a match stands; repeats and numbers outside 1..3 are ignored.
  if (matchNumber < 1 || matchNumber > 3 || !results_[matchNumber - 1].empty()) return;
  results_[matchNumber - 1] = winnerName;
  // With Ann and Bob in match 1 and Ann the winner, Bob is added here and can then leave without
  // ending the tournament for the others.
  for (const std::string& n : players_[matchNumber - 1])
    if (!n.empty() && n != winnerName) eliminated_.push_back(n);
  state_[kWinner[matchNumber - 1]].text = winnerName;
  state_[kFinished[matchNumber - 1]].boolean = true;
  // The semi-finals may end in either order; the stage moves on with the second of them.
  if (state_[kFinished[0]].boolean && state_[kFinished[1]].boolean) state_[kStage].number = kStage2;
  log_.Debug("tournament " + id_ + ": match " + std::to_string(matchNumber) + " won by " + winnerName);
}

void TournamentRoom::Tick() {
  net::Writer w;
  if (!net::EncodeRecord(w, state_, &lastSent_)) return;
  // Counted only when something is posted, so an idle tick leaves no gap in the sequence.
  ++stateSeq_;
  Post(outbox_, net::EncodeState(false, ref_, stateSeq_, w.bytes()), 0, 0, net::kChannelReliable, true);
  lastSent_ = state_;
}

// May already hold changes that no Tick has sent; the next Tick sends those again.
std::vector<uint8_t> TournamentRoom::FullState() const {
  net::Writer w;
  net::EncodeRecord(w, state_, nullptr);
  return net::EncodeState(true, ref_, stateSeq_, w.bytes());
}

}  // namespace rooms
