#include "rooms/MatchRoom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "net/Payloads.h"

namespace rooms {

using namespace net::leaf;

namespace {

constexpr int kPlaying = 2, kSettingUp = 1, kWaiting = 0;
constexpr int32_t kMaxTextIndex = 999;   // ready texts and emoji
constexpr int32_t kMaxPictureCount = 64;  // adverts and helicopters of a match scene
// Every this many state updates one goes out reliably with everything changed since the last
// reliable one, so a lost unreliable update is mended within a second.
constexpr int kReliableEvery = 25;

// Leaves that change nearly every update and may travel unreliably: positions, rotation, clock.
bool Volatile(size_t i) {
  if (i < 4 * kPlayerLeaves) {
    const size_t f = i % kPlayerLeaves;
    return f == xPos || f == yPos;
  }
  if (i < 4 * kPlayerLeaves + kBallLeaves) return i != BallLeaf(isOnFire);
  return i == RoomLeaf(seconds_left);
}

// The leaves RoomMatch::WriteState writes for a match of `players` (positions, item flags, the
// ball, the clock, the score, the golden goal; the constant collider figures are written once when
// the match starts, and a full comparison follows then). In play nothing else changes unless a
// player joins, leaves or sends a message, so an update compares only these.
const std::vector<uint16_t>& MatchLeaves(int players) {
  static const auto make = [](int n) {
    std::vector<uint16_t> out;
    for (int p = 0; p < n; ++p)
      for (size_t f : {xPos, yPos, hasUsedIce, hasUsedX2, isFrozen, isBig, isWalkingLeft, isWalkingRight,
                       isShootingBall, canShootFire})
        out.push_back(uint16_t(PlayerLeaf(p, f)));
    for (size_t f : {ballX, ballY, rotation, isOnFire}) out.push_back(uint16_t(BallLeaf(f)));
    for (size_t f : {seconds_left, goals_left, goals_right, waitingForGoldenGoal}) out.push_back(uint16_t(RoomLeaf(f)));
    std::sort(out.begin(), out.end());  // the patch encoder reads them in rising order
    return out;
  };
  static const std::vector<uint16_t> two = make(2), four = make(4);
  return players == 4 ? four : two;
}

const int32_t* IntOf(const net::Payload& p) { return std::get_if<int32_t>(&p); }
const float* FloatOf(const net::Payload& p) { return std::get_if<float>(&p); }

}  // namespace

MatchRoom::MatchRoom(uint32_t ref, MatchRoomOptions options, const RoomContent& content, Log& log)
    : ref_(ref), opt_(std::move(options)), content_(content), log_(log),
      state_(net::OneVSOneRoomStateSchema()), rng_(opt_.seed) {
  state_[RoomLeaf(amount_coins)].number = float(opt_.amountCoins);
  state_[RoomLeaf(isTablet)].boolean = opt_.isTablet;
  state_[RoomLeaf(isTournment)].boolean = opt_.tournament;
  state_[RoomLeaf(tournmentMatchNumber)].number = float(opt_.matchNumber);
  state_[RoomLeaf(seconds_left)].number = opt_.matchSeconds;
  lastSent_ = lastReliable_ = state_;
}

MatchRoom::~MatchRoom() = default;


bool MatchRoom::Joinable() const { return phase() == kWaiting && !someoneLeft_ && seated() < capacity(); }

std::vector<uint32_t> MatchRoom::Clients() const {
  std::vector<uint32_t> out;
  for (const Seat& s : seats_)
    if (s.client) out.push_back(s.client);
  return out;
}

int MatchRoom::SlotOf(uint32_t client) const {
  for (int i = 0; i < 4; ++i)
    if (client && seats_[i].client == client) return i;
  return -1;
}

std::vector<std::string> MatchRoom::Names() const {
  std::vector<std::string> out;
  for (const Seat& s : seats_)
    if (s.client) out.push_back(s.name);
  return out;
}

net::PlayerRecord MatchRoom::Record(int slot) const {
  const auto L = [&](size_t f) -> const net::Leaf& { return state_[PlayerLeaf(slot, f)]; };
  net::PlayerRecord p;
  p.isHost = L(isHost).boolean;
  p.playerID = L(playerID).number;
  p.selected_head = L(selected_head).number;
  p.side = L(side).number;
  p.xPos = L(xPos).number;
  p.yPos = L(yPos).number;
  p.hasLoaded = L(hasLoaded).boolean;
  p.hasUsedIce = L(hasUsedIce).boolean;
  p.hasUsedX2 = L(hasUsedX2).boolean;
  p.isFrozen = L(isFrozen).boolean;
  p.isBig = L(isBig).boolean;
  p.isWalkingLeft = L(isWalkingLeft).boolean;
  p.isWalkingRight = L(isWalkingRight).boolean;
  p.isShootingBall = L(isShootingBall).boolean;
  p.canShootFire = L(canShootFire).boolean;
  p.playerName = L(playerName).text;
  return p;
}

void MatchRoom::SetPhase(int phase) {
  phase_ = phase;
  state_[RoomLeaf(gameState)].number = float(phase);
}

void MatchRoom::Broadcast(const std::string& type, const net::Payload& payload, uint32_t except) {
  Post(outbox_, net::Encode(net::ServerPacket{net::MessagePacket{ref_, type, payload}}), 0, except);
}

void MatchRoom::SendTo(uint32_t client, const std::string& type, const net::Payload& payload) {
  Post(outbox_, net::Encode(net::ServerPacket{net::MessagePacket{ref_, type, payload}}), client);
}

int MatchRoom::Join(uint32_t client, const std::string& name) {
  if (!Joinable() || SlotOf(client) >= 0) return -1;
  int slot = 0;
  while (slot < capacity() && seats_[slot].client) ++slot;
  if (slot >= capacity()) return -1;
  roomChanged_ = true;
  Seat& seat = seats_[slot];
  seat = Seat{};
  seat.client = client;
  ++seated_;
  seat.name = name;
  if (host_ < 0) host_ = slot;
  state_[PlayerLeaf(slot, isHost)].boolean = host_ == slot;
  state_[PlayerLeaf(slot, playerID)].number = float(slot);
  state_[PlayerLeaf(slot, side)].number = float(slot % 2);
  state_[PlayerLeaf(slot, playerName)].text = name;
  state_[RoomLeaf(ready_to_start)].boolean = seated() == capacity();

  const std::string own = net::ToJson(Record(slot));
  SendTo(client, "assign_player", own);
  Broadcast("player_joined", own, client);
  // The joiner hears of everyone already seated, so its lobby fills every line.
  for (int i = 0; i < capacity(); ++i)
    if (i != slot && seats_[i].client) SendTo(client, "player_joined", net::ToJson(Record(i)));
  log_.Debug("room " + opt_.id + ": " + name + " took seat " + std::to_string(slot));
  return slot;
}

void MatchRoom::Leave(uint32_t client) {
  const int slot = SlotOf(client);
  if (slot < 0) return;
  roomChanged_ = true;
  const std::string name = seats_[slot].name;
  seats_[slot] = Seat{};
  --seated_;
  someoneLeft_ = true;
  if (!result_) Broadcast("player_left", name);
  if (phase() == kWaiting) {
    // Nobody has paid yet: the seat's record is cleared.
    for (size_t f = 0; f < kPlayerLeaves; ++f) state_[PlayerLeaf(slot, f)] = net::Leaf{};
    state_[RoomLeaf(ready_to_start)].boolean = false;
    return;
  }
  // A team with nobody left gives up; a match in play is decided for the other team.
  const int team = slot % 2;
  bool anyone = false;
  for (int i = team; i < capacity(); i += 2) anyone |= seats_[i].client != 0;
  if (!anyone) {
    state_[RoomLeaf(team == 0 ? surrender_left : surrender_right)].boolean = true;
    // The match in play scores the surrender; a tournament match needs a winner even when a
    // player leaves before the kick-off.
    if (!result_ && match_) match_->Surrender(team);
    else if (!result_ && opt_.tournament) Decide(1 - team);
  }
}

void MatchRoom::StartMatch() {
  MatchSetup setup;
  setup.playerCount = capacity();
  for (int i = 0; i < capacity(); ++i) {
    setup.players[i] = seats_[i].player;
    if (!seats_[i].headSet) {
      // A player that never chose keeps the first head with its base values.
      setup.players[i].head = 1;
      setup.players[i].values = content_.Head(1).min;
    }
  }
  setup.stadium = int(state_[RoomLeaf(stadium_id)].number);
  setup.ball = int(state_[RoomLeaf(ball_id)].number);
  setup.matchSeconds = opt_.matchSeconds;
  setup.goldenGoal = opt_.tournament;
  setup.seed = rng_();
  try {
    match_ = std::make_unique<RoomMatch>(setup);
  } catch (const std::exception& e) {
    log_.Error("room " + opt_.id + ": the match cannot be played: " + e.what());
    Decide(-1);
    return;
  }
  match_->WriteState(state_);
  roomChanged_ = true;
  std::uniform_real_distribution<double> first(8, 15);
  nextHelicopter_ = first(rng_);
  if (!RoomMatch::Simulates())
    log_.Warn("room " + opt_.id + ": no match simulation in this build; the clock runs, nothing moves");
  log_.Debug("room " + opt_.id + ": match started");
}

void MatchRoom::Decide(int winnerSide) {
  Result r;
  r.winnerSide = winnerSide;
  r.goalsLeft = match_ ? match_->Goals(0) : 0;
  r.goalsRight = match_ ? match_->Goals(1) : 0;
  if (winnerSide >= 0) r.winnerName = state_[PlayerLeaf(winnerSide, playerName)].text;
  result_ = r;
  log_.Debug("room " + opt_.id + ": match decided, winner side " + std::to_string(winnerSide));
}

MessageOutcome MatchRoom::OnMessage(uint32_t client, const net::MessagePacket& m) {
  const int slot = SlotOf(client);
  if (slot < 0) return MessageOutcome::Refused;
  const std::string& t = m.type;
  const int ph = phase();

  Command command;
  if (ParseCommand(t, command)) {
    if (!matchRunning() || !std::holds_alternative<std::monostate>(m.payload)) return MessageOutcome::Refused;
    match_->Apply(slot, command);
    return MessageOutcome::Accepted;
  }
  roomChanged_ = true;  // whatever the message is, the next update compares everything
  if (t == "send_message" || t == "send_emoji") {
    const int32_t* i = IntOf(m.payload);
    if (!i || *i < 0 || *i > kMaxTextIndex) return MessageOutcome::Refused;
    const std::string json = net::ToJson(net::ReadyTextMessage{std::to_string(slot), std::to_string(*i)});
    Broadcast(t == "send_message" ? "message_broadcast" : "emoji_broadcast", json);
    return MessageOutcome::Accepted;
  }
  if (t == "host_start_setup_game") {
    if (!IsHost(slot) || ph != kWaiting || !state_[RoomLeaf(ready_to_start)].boolean || someoneLeft_)
      return MessageOutcome::Refused;
    SetPhase(kSettingUp);
    return MessageOutcome::Accepted;
  }
  // A player's head and values count until the kick-off: the host may start while another
  // player is still confirming its head.
  const bool choosing = ph == kSettingUp || (ph == kPlaying && !match_);
  if (t == "set_head") {
    const int32_t* id = IntOf(m.payload);
    if (!choosing || !id || !content_.HasHead(*id)) return MessageOutcome::Refused;
    Seat& s = seats_[slot];
    s.headSet = true;
    s.player.head = *id;
    s.player.values = content_.Head(*id).min;
    state_[PlayerLeaf(slot, selected_head)].number = float(*id);
    return MessageOutcome::Accepted;
  }
  if (t == "set_velocity" || t == "set_shoot" || t == "set_jumpForce" || t == "set_angle_shot") {
    const float* v = FloatOf(m.payload);
    Seat& s = seats_[slot];
    if (!choosing || !v || !s.headSet) return MessageOutcome::Refused;
    HeadValues values = s.player.values;
    if (t == "set_velocity") values.velocity = *v;
    else if (t == "set_shoot") values.shoot = *v;
    else if (t == "set_jumpForce") values.jumpForce = *v;
    else values.angleShot = *v;
    s.player.values = content_.Clamp(s.player.head, values);
    return MessageOutcome::Accepted;
  }
  if (t == "set_stadium" || t == "set_ball") {
    const int32_t* i = IntOf(m.payload);
    const int count = t == "set_stadium" ? content_.stadiumCount() : content_.ballCount();
    if (!IsHost(slot) || ph != kSettingUp || !i || *i < 0 || *i >= count) return MessageOutcome::Refused;
    state_[RoomLeaf(t == "set_stadium" ? stadium_id : ball_id)].number = float(*i);
    return MessageOutcome::Accepted;
  }
  if (t == "host_start_game") {
    if (!IsHost(slot) || ph != kSettingUp) return MessageOutcome::Refused;
    SetPhase(kPlaying);
    return MessageOutcome::Accepted;
  }
  if (t == "loading_ready") {
    net::Leaf& loaded = state_[PlayerLeaf(slot, hasLoaded)];
    if (ph != kPlaying || loaded.boolean) return MessageOutcome::Refused;
    loaded.boolean = true;
    bool all = seated() == capacity();
    for (int i = 0; i < capacity(); ++i) all &= state_[PlayerLeaf(i, hasLoaded)].boolean;
    if (all && !match_) StartMatch();
    return MessageOutcome::Accepted;
  }
  if (t == "set_ad_count" || t == "set_heli_count") {
    const int32_t* n = IntOf(m.payload);
    if (ph != kPlaying || !n || *n < 0 || *n > kMaxPictureCount) return MessageOutcome::Refused;
    (t == "set_ad_count" ? seats_[slot].adCount : seats_[slot].heliCount) = *n;
    return MessageOutcome::Accepted;
  }
  return MessageOutcome::Unknown;
}

void MatchRoom::MaybeSpawnHelicopter() {
  if (playTime_ < nextHelicopter_) return;
  std::uniform_real_distribution<double> gap(15, 25);
  nextHelicopter_ = playTime_ + gap(rng_);
  // Every client must be able to show the pictures, so the smallest count reported wins.
  int ads = -1, helis = -1;
  for (int i = 0; i < capacity(); ++i) {
    const Seat& s = seats_[i];
    if (!s.client) continue;
    if (s.adCount >= 0) ads = ads < 0 ? s.adCount : std::min(ads, s.adCount);
    if (s.heliCount >= 0) helis = helis < 0 ? s.heliCount : std::min(helis, s.heliCount);
  }
  if (ads <= 0 || helis <= 0) return;
  const int a = std::uniform_int_distribution<int>(0, ads - 1)(rng_);
  const int h = std::uniform_int_distribution<int>(0, helis - 1)(rng_);
  Broadcast("spawn_helicopter", std::to_string(a) + "-" + std::to_string(h));
}

void MatchRoom::Tick() {
  sinceState_ += RoomMatch::kStep;
  const bool due = sinceState_ + 1e-9 >= opt_.stateInterval;
  if (matchRunning()) {
    match_->Step();
    playTime_ += RoomMatch::kStep;
    for (const MatchEvent& e : match_->TakeEvents()) {
      if (e.type == MatchEvent::ScoreGoal) Broadcast("score_goal", int32_t(0));
      else Broadcast(e.type == MatchEvent::ShotBall ? "shot_ball" : "head_kick", int32_t(e.player));
    }
    // The match's part of the state is only read when it is sent (and at the end); its constant
    // figures were written when it started.
    const bool finished = match_->Finished();
    if (due || finished) match_->WritePlay(state_);
    if (finished) Decide(match_->Winner());
    else MaybeSpawnHelicopter();
  }
  if (due) {
    sinceState_ = 0;
    SendState();
  }
  NoteFootprint();
}

void MatchRoom::NoteFootprint() {
  if (!matchRunning()) {
    footprintSize_.store(0, std::memory_order_relaxed);
    return;
  }
  const void* lines[kFootprintLines];
  std::span<const void*> out(lines);
  size_t n = 0;
  uintptr_t lastLine = 0;
  auto add = [&](const void* p) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~uintptr_t(63);
    if (a != lastLine && n < out.size()) out[n++] = reinterpret_cast<const void*>(lastLine = a);
  };
  // The room's own fields a tick in play reads (the options and seats only when it sends).
  for (const void* p : {static_cast<const void*>(&opt_.stateInterval), static_cast<const void*>(&state_),
                        static_cast<const void*>(&roomChanged_), static_cast<const void*>(&match_),
                        static_cast<const void*>(&result_), static_cast<const void*>(&playTime_),
                        static_cast<const void*>(&outbox_)})
    add(p);
  add(match_.get());
  // A tick that sends the state also writes and compares the match's leaves.
  if (sinceState_ + RoomMatch::kStep + 1e-9 >= opt_.stateInterval)
    for (const net::FlatState* st : {&state_, &lastSent_})
      for (uint16_t i : MatchLeaves(capacity())) add(&(*st)[i]);
  n += match_->Footprint(out.subspan(n));
  for (size_t k = 0; k < n; ++k) footprint_[k].store(lines[k], std::memory_order_relaxed);
  footprintSize_.store(n, std::memory_order_relaxed);
}

std::vector<uint8_t> MatchRoom::FullState() const {
  net::Writer w;
  net::EncodeRecord(w, state_, nullptr);
  return net::EncodeState(true, ref_, stateSeq_, w.bytes());
}

void MatchRoom::SendState() {
  // One pass finds what changed since the last update; afterwards only those leaves are copied
  // into lastSent_ (a whole copy of the state each update cost more than the encoding).
  // In play, with nothing but the match changing, only the match's leaves are compared.
  uint16_t changedAt[256];
  size_t changed = 0;
  bool onlyVolatile = true, tooMany = false;
  auto compare = [&](size_t i) {
    const net::Leaf &a = state_[i], &b = lastSent_[i];
    // Numbers bit for bit, as the encoder compares them.
    if (std::bit_cast<uint32_t>(a.number) != std::bit_cast<uint32_t>(b.number) || a.boolean != b.boolean ||
        a.text != b.text) {
      if (changed < std::size(changedAt)) changedAt[changed] = uint16_t(i);
      else tooMany = true;
      ++changed;
      if (!Volatile(i)) onlyVolatile = false;
    }
  };
  if (roomChanged_ || !match_) {
    for (size_t i = 0; i < state_.leaves.size(); ++i) compare(i);
    roomChanged_ = false;
  } else {
    for (uint16_t i : MatchLeaves(capacity())) compare(i);
  }
  if (!changed && statesSinceReliable_ + 1 < kReliableEvery) {
    ++statesSinceReliable_;
    return;
  }
  ++stateSeq_;
  // The patch is written once, head and record in one buffer, and shared by every seated client.
  net::Writer w;
  w.Reserve(160);
  net::BeginState(w, false, ref_, stateSeq_);
  if (onlyVolatile && ++statesSinceReliable_ < kReliableEvery) {
    if (!changed) return;
    if (tooMany) net::EncodeRecord(w, state_, &lastSent_);
    else net::EncodeChangedRecord(w, state_, lastSent_, std::span<const uint16_t>(changedAt, changed));
    Post(outbox_, w.Take(), 0, 0, net::kChannelState, false);
  } else {
    statesSinceReliable_ = 0;
    if (net::EncodeRecord(w, state_, &lastReliable_)) Post(outbox_, w.Take(), 0, 0, net::kChannelReliable, true);
    lastReliable_ = state_;
  }
  if (tooMany) lastSent_ = state_;
  else
    for (size_t k = 0; k < changed; ++k) lastSent_[changedAt[k]] = state_[changedAt[k]];
}

}  // namespace rooms
