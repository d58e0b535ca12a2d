/*
 * Turns a recorded match into a compact byte string and back, and writes or reads that string as a
 * file. Finish copies the score and state hash out of a simulation, Encode lays settings,
 * commands, surrenders, actions and result end to end, and Decode reads them in the same order,
 * refusing input that breaks a rule. The layout has no field names or tags, so the two must change
 * together. Save and Load wrap them with file access.
 */
#include "Replay.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "MatchSim.h"

namespace sim {

namespace {

constexpr char kMagic[4] = {'B', 'R', 'V', 'R'};
constexpr uint8_t kVersion = 2;
constexpr uint8_t kFirstVersion = 1;  // no save-me offers, no actions between steps
// 720,000 steps; Decode checks a length against this before reserving memory for it.
constexpr uint32_t kMaxSteps = 50 * 60 * 60 * 4;  // four hours of play
constexpr uint32_t kMaxActions = 100000;

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(char(v)); }
  // Lowest byte first whatever the machine's byte order: 0x01020304 is stored as 04 03 02 01.
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(uint8_t(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  // Copies the bit pattern rather than a rounded text form, so a decoded setting is exactly the
  // recorded one and the match can play out identically.
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Bytes(const char* p, size_t n) { out_.append(p, n); }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads past the end give zeros and clear ok_, which never comes back. A caller can therefore read
// a group of fields and test ok() once, before relying on them. It keeps a reference, so the
// string must outlive it.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool ok() const { return ok_; }
  bool done() const { return pos_ == in_.size(); }
  uint8_t U8() {
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return uint8_t(in_[pos_++]);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t(U8()) << (8 * i);
    return v;
  }
  int32_t I32() { return int32_t(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }

 private:
  const std::string& in_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace

// Meant for the state after the last recorded step: the score and hash are what a playback can be
// compared with.
void Replay::Finish(const MatchSim& sim) {
  leftScore = sim.state().score[0];
  rightScore = sim.state().score[1];
  finalHash = sim.Hash();
}

std::string Replay::Encode() const {
  Writer w;
  w.Bytes(kMagic, 4);
  w.U8(kVersion);
  w.U8(uint8_t(config.players.size()));
  for (const PlayerConfig& p : config.players) {
    w.U8(uint8_t(p.side));
    w.U8(uint8_t(p.kind));
    w.I32(p.head);
    w.F32(p.values.speed), w.F32(p.values.shoot), w.F32(p.values.jump), w.F32(p.values.angle);
    w.F32(p.speedFactor), w.F32(p.jumpFactor);
    w.U8(uint8_t((p.x2Allowed ? 1 : 0) | (p.iceAllowed ? 2 : 0)));
  }
  w.I32(config.goalVariant), w.I32(config.obstacle), w.I32(config.matchSeconds);
  w.U8(config.goldenGoal), w.U8(config.firstGoalDecides);
  w.I32(config.lives);
  w.I32(config.saveMeOffers);
  w.U8(config.computerItems), w.U8(config.training);
  w.I32(config.levelUser);
  w.U64(config.seed);

  const size_t n = config.players.size();
  // One byte per player. A player without a command in that step gets 0, which unpacks to no
  // input.
  auto packed = [&](size_t step) {
    std::string bytes(n, '\0');
    for (size_t p = 0; p < n; ++p) bytes[p] = char(p < steps[step].size() ? steps[step][p].Pack() : 0);
    return bytes;
  };
  w.U32(uint32_t(steps.size()));
  // Run-length coding: a run count, then one step's bytes. With two players, 120 equal steps take
  // 4 + 2 = 6 bytes instead of 240.
  for (size_t i = 0; i < steps.size();) {
    const std::string bytes = packed(i);
    size_t j = i + 1;
    while (j < steps.size() && packed(j) == bytes) ++j;
    w.U32(uint32_t(j - i));
    w.Bytes(bytes.data(), bytes.size());
    i = j;
  }
  // The packed byte has no bit for a surrender, so these are listed by step and player; a
  // surrender does not split a run either.
  std::vector<std::pair<uint32_t, uint8_t>> surrenders;
  for (size_t i = 0; i < steps.size(); ++i)
    for (size_t p = 0; p < steps[i].size() && p < n; ++p)
      if (steps[i][p].surrender) surrenders.push_back({uint32_t(i), uint8_t(p)});
  w.U32(uint32_t(surrenders.size()));
  for (const auto& [step, player] : surrenders) w.U32(step), w.U8(player);
  w.U32(uint32_t(actions.size()));
  for (const Action& a : actions) w.U32(a.beforeStep), w.U8(uint8_t(a.what));
  w.I32(leftScore), w.I32(rightScore);
  w.U64(finalHash);
  return w.take();
}

// On failure `error` is written through, so it must not be null; on success it is left alone.
std::optional<Replay> Replay::Decode(const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Replay> {
    *error = "not a readable replay: " + why;
    return std::nullopt;
  };
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0) return fail("it does not start with BRVR");
  Reader r(bytes);
  for (int i = 0; i < 4; ++i) r.U8();
  const uint8_t version = r.U8();
  if (version != kVersion && version != kFirstVersion) return fail("it was written by another version of the game");
  Replay out;
  MatchConfig& c = out.config;
  const int players = r.U8();
  if (players != 2 && players != 4) return fail("it has " + std::to_string(players) + " players");
  for (int i = 0; i < players; ++i) {
    PlayerConfig p;
    const uint8_t side = r.U8(), kind = r.U8();
    // Checked before the casts, so no value outside the known sides and kinds enters the config.
    if (side > 1 || kind > 1) return fail("a player's side or kind is unknown");
    p.side = Side(side);
    p.kind = PlayerKind(kind);
    p.head = r.I32();
    p.values.speed = r.F32(), p.values.shoot = r.F32(), p.values.jump = r.F32(), p.values.angle = r.F32();
    p.speedFactor = r.F32(), p.jumpFactor = r.F32();
    const uint8_t flags = r.U8();
    p.x2Allowed = flags & 1;
    p.iceAllowed = flags & 2;
    c.players.push_back(p);
  }
  c.goalVariant = r.I32(), c.obstacle = r.I32(), c.matchSeconds = r.I32();
  c.goldenGoal = r.U8(), c.firstGoalDecides = r.U8();
  c.lives = r.I32();
  // A first-version replay lacks this field and keeps the config's default.
  if (version >= 2) c.saveMeOffers = r.I32();
  c.computerItems = r.U8(), c.training = r.U8();
  c.levelUser = r.I32();
  c.seed = r.U64();
  // Tested before Problem(), so zeros from a cut-off input aren't reported as bad settings.
  if (!r.ok()) return fail("it ends inside the match settings");
  if (const char* problem = c.Problem()) return fail(problem);

  const uint32_t total = r.U32();
  if (!r.ok() || total > kMaxSteps) return fail("its length is out of range");
  out.steps.reserve(total);
  while (out.steps.size() < total) {
    const uint32_t count = r.U32();
    std::vector<PlayerCommand> commands(static_cast<size_t>(players));
    for (auto& cmd : commands) cmd = PlayerCommand::Unpack(r.U8());
    // A zero count would loop without progress. The subtraction cannot wrap, since the loop runs
    // only while fewer than `total` steps are stored.
    if (!r.ok() || count == 0 || count > total - out.steps.size()) return fail("its command log is damaged");
    out.steps.insert(out.steps.end(), count, commands);
  }
  const uint32_t surrenders = r.U32();
  if (!r.ok() || surrenders > total) return fail("its surrenders are damaged");
  for (uint32_t i = 0; i < surrenders; ++i) {
    const uint32_t step = r.U32();
    const uint8_t player = r.U8();
    if (!r.ok() || step >= total || player >= players) return fail("a surrender is out of range");
    out.steps[step][player].surrender = true;
  }
  if (version >= 2) {
    const uint32_t actions = r.U32();
    if (!r.ok() || actions > kMaxActions) return fail("its actions between steps are damaged");
    uint32_t last = 0;
    for (uint32_t i = 0; i < actions; ++i) {
      const uint32_t step = r.U32();
      const uint8_t what = r.U8();
      // Steps may repeat but not go back, and `total` itself is allowed: an action after the last
      // step.
      if (!r.ok() || step > total || step < last || what >= kReplayActions)
        return fail("an action between steps is out of range");
      last = step;
      out.actions.push_back({step, ReplayAction(what)});
    }
  }
  out.leftScore = r.I32(), out.rightScore = r.I32();
  out.finalHash = r.U64();
  if (!r.ok()) return fail("it ends early");
  if (!r.done()) return fail("it has bytes after its end");
  return out;
}

bool Replay::Save(const std::string& path, std::string* error) const {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = Encode();
  f.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes buffered bytes, so a late write failure still shows in the test below.
  f.close();
  if (!f) {
    *error = "cannot write the replay " + path;
    return false;
  }
  return true;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = "cannot read the replay " + path;
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << f.rdbuf();
  std::optional<Replay> r = Decode(bytes.str(), error);
  if (!r) *error = path + ": " + *error;
  return r;
}

}  // namespace sim
