/*
 * Turns a room's text commands into input for the match simulation and turns the simulation's
 * state back into the flat values sent to clients. Between steps, Apply and Surrender only record
 * intent in Impl; Step combines it into one command per player, advances the simulation and
 * translates its events into a queue that waits for TakeEvents. WritePlay and WriteState read the
 * simulation without changing it, shifting positions and units to what the client draws. The same
 * player index is used for the setup, the recorded input, the simulation and the output leaves.
 */
#include "rooms/RoomMatch.h"

#include <cmath>
#include <stdexcept>

#include "sim/MatchSim.h"
#include "sim/PitchGeometry.h"

namespace rooms {

using namespace net::leaf;

// Matches the whole text exactly, case included. On false, `out` is left as the caller had it.
bool ParseCommand(const std::string& type, Command& out) {
  static const std::pair<const char*, Command> kCommands[] = {
      {"start_move_left", Command::StartMoveLeft}, {"stop_move_left", Command::StopMoveLeft},
      {"start_move_right", Command::StartMoveRight}, {"stop_move_right", Command::StopMoveRight},
      {"jump", Command::Jump}, {"shoot_ball", Command::ShootBall}, {"shoot_fire", Command::ShootFire},
      {"use_x2", Command::UseX2}, {"use_ice", Command::UseIce}};
  for (const auto& [name, c] : kCommands)
    if (type == name) {
      out = c;
      return true;
    }
  return false;
}

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFullFireCharge = 15;  // seconds of charge that make the fire shot available

// Players are appended in setup order, which is what keeps room and simulation indices equal.
// playerCount must not exceed 4, the size of the arrays here and in Impl.
sim::MatchConfig ConfigOf(const MatchSetup& setup) {
  sim::MatchConfig c;
  for (int i = 0; i < setup.playerCount; ++i) {
    sim::PlayerConfig p;
    // With four players, 0 and 2 play left, 1 and 3 play right.
    p.side = i % 2 == 0 ? sim::Side::Left : sim::Side::Right;
    p.head = setup.players[i].head;
    p.kind = sim::PlayerKind::Person;
    const HeadValues& v = setup.players[i].values;
    p.values = {v.velocity, v.shoot, v.jumpForce, v.angleShot};
    c.players.push_back(p);
  }
  // Rounds to the nearest whole second, halves away from zero: 90.5 becomes 91.
  c.matchSeconds = int(std::lround(setup.matchSeconds));
  c.goldenGoal = setup.goldenGoal;
  c.seed = setup.seed;
  return c;
}

}  // namespace

// The players' buttons as the sim takes them: the run direction is held from "start_move_*" to
// "stop_move_*"; every other command is a press that acts in the next step.
struct RoomMatch::Impl {
  explicit Impl(const MatchSetup& s) : setup(s), sim(ConfigOf(s)) {}
  MatchSetup setup;
  sim::MatchSim sim;
  struct Held {
    bool left = false, right = false;
  } held[4];
  // Each flag is a latch, so several presses of one button between two steps count as one.
  sim::PlayerCommand pressed[4];
  int surrender = -1;  // the side that gave up, -1 none
  bool waitingForGoldenGoal = false;
  std::vector<MatchEvent> events;
};

RoomMatch::RoomMatch(const MatchSetup& setup) : impl_(std::make_unique<Impl>(setup)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
RoomMatch::~RoomMatch() = default;

bool RoomMatch::Simulates() { return true; }

void RoomMatch::Apply(int player, Command c) {
  if (player < 0 || player >= impl_->setup.playerCount) return;
  Impl::Held& h = impl_->held[player];
  sim::PlayerCommand& p = impl_->pressed[player];
  switch (c) {
    case Command::StartMoveLeft: h.left = true; break;
    case Command::StopMoveLeft: h.left = false; break;
    case Command::StartMoveRight: h.right = true; break;
    case Command::StopMoveRight: h.right = false; break;
    case Command::Jump: p.jump = true; break;
    case Command::ShootBall: p.kick = true; break;
    case Command::ShootFire: p.fire = true; break;
    case Command::UseX2: p.x2 = true; break;
    case Command::UseIce: p.ice = true; break;
  }
}

// The first side to give up stands; later calls change nothing. Only the lowest bit of `side`
// counts, and the simulation hears of it in the next Step.
void RoomMatch::Surrender(int side) {
  if (impl_->surrender < 0) impl_->surrender = side & 1;
}

void RoomMatch::Step() {
  Impl& m = *impl_;
  if (m.sim.state().ended) return;
  sim::PlayerCommand commands[4];
  for (int i = 0; i < m.setup.playerCount; ++i) {
    commands[i] = m.pressed[i];
    // Both directions held cancel out: 1 - 1 = 0. Left alone gives -1, right alone 1.
    commands[i].run = int8_t((m.held[i].right ? 1 : 0) - (m.held[i].left ? 1 : 0));
    // Clearing the presses keeps one jump or shot from repeating in every later step; `held`
    // stays, so running continues.
    m.pressed[i] = {};
  }
  // The side's surrender is carried by a single player's command. The flag is not cleared, so it
  // is sent again each step until the match has ended.
  if (m.surrender >= 0) {
    const int first = m.sim.state().FirstOf(sim::Side(m.surrender));
    if (first >= 0) commands[first].surrender = true;
  }
  m.sim.Step(std::span<const sim::PlayerCommand>(commands, size_t(m.setup.playerCount)));
  const sim::MatchState& s = m.sim.state();
  for (const sim::MatchEvent& e : s.events) {
    switch (e.type) {
      case sim::EventType::Shot:
      case sim::EventType::FireShot: m.events.push_back({MatchEvent::ShotBall, e.player}); break;
      case sim::EventType::Header: m.events.push_back({MatchEvent::HeadKick, e.player}); break;
      // For a goal the event's `player` field carries the scoring event's side, not a player
      // index.
      case sim::EventType::Goal: m.events.push_back({MatchEvent::ScoreGoal, e.side}); break;
      default: break;
    }
  }
  // The server decides the golden goal at once: time is up with a draw, the next goal wins.
  if (s.goldenGoalPending) {
    // Stays set for the rest of the match; WritePlay hides it once the match has ended.
    m.waitingForGoldenGoal = true;
    m.sim.StartGoldenGoal();
  }
}

void RoomMatch::WritePlay(net::FlatState& st) const {
  const sim::MatchState& s = impl_->sim.state();
  for (int i = 0; i < impl_->setup.playerCount; ++i) {
    const sim::CharacterState& c = s.players[size_t(i)];
    // The client draws a character 0.5 below its reported height (1.5 while big): report the feet
    // that much higher.
    st[PlayerLeaf(i, xPos)].number = c.position.x;
    // A character at height 2 is reported at 2.5, or at 3.5 while big.
    st[PlayerLeaf(i, yPos)].number = c.position.y + (c.big ? 1.5f : 0.5f);
    st[PlayerLeaf(i, hasUsedIce)].boolean = c.iceUsed;
    st[PlayerLeaf(i, hasUsedX2)].boolean = c.x2Used;
    st[PlayerLeaf(i, isFrozen)].boolean = c.frozen;
    st[PlayerLeaf(i, isBig)].boolean = c.big;
    st[PlayerLeaf(i, isWalkingLeft)].boolean = c.walking && c.run < 0;
    st[PlayerLeaf(i, isWalkingRight)].boolean = c.walking && c.run > 0;
    st[PlayerLeaf(i, isShootingBall)].boolean = c.kicking;
    st[PlayerLeaf(i, canShootFire)].boolean = c.fireCharge >= kFullFireCharge;
  }
  // The client draws the ball 0.3 above its reported height and turns radians into degrees.
  st[BallLeaf(ballX)].number = s.ball.position.x;
  st[BallLeaf(ballY)].number = s.ball.position.y - 0.3f;
  // The simulation's angle is in degrees: 90 is sent as about 1.5708.
  st[BallLeaf(rotation)].number = s.ball.rotation / kDegreesPerRadian;
  st[BallLeaf(isOnFire)].boolean = s.ball.onFire;
  st[RoomLeaf(seconds_left)].number = float(s.secondsLeft);
  st[RoomLeaf(goals_left)].number = float(s.score[0]);
  st[RoomLeaf(goals_right)].number = float(s.score[1]);
  st[RoomLeaf(waitingForGoldenGoal)].boolean = impl_->waitingForGoldenGoal && !s.ended;
}

void RoomMatch::WriteState(net::FlatState& st) const {
  WritePlay(st);

  // The server's colliders, for the client's debug overlay: the crossbars, the goal-line
  // detectors and the roofs of the goals, and a person's foot sensor (left goal mirrored).
  namespace p = sim::pitch;
  const float barX = p::kGoalMouthX - p::kCrossbarX * p::kGoalWidth, barY = p::kGroundTop + p::kCrossbarY * p::kGoalHeight;
  // The values fill consecutive leaves from LeftPostX on, so their order must match the schema's.
  // Each crossbar takes five values, each detector and the roof four: centre x, centre y, width,
  // height.
  const float values[] = {-barX, barY, p::kCrossbarW * p::kGoalWidth, p::kCrossbarH * p::kGoalHeight, 0,
                          barX, barY, p::kCrossbarW * p::kGoalWidth, p::kCrossbarH * p::kGoalHeight, 0,
                          -(p::kGoalMouthX + p::kLineDepth / 2), p::kGroundTop + p::kGoalHeight / 2, p::kLineDepth,
                          p::kGoalHeight, p::kGoalMouthX + p::kLineDepth / 2, p::kGroundTop + p::kGoalHeight / 2,
                          p::kLineDepth, p::kGoalHeight, 0, p::kGroundTop + p::kGoalHeight, 2 * p::kWallX, 0.1f};
  for (size_t k = 0; k < std::size(values); ++k) st[RoomLeaf(LeftPostX) + k].number = values[k];
  const float foot[] = {p::kPersonKickReach / 2, p::kKickZoneY, p::kPersonKickReach, p::kKickZoneH};
  for (size_t k = 0; k < 4; ++k) st[RoomLeaf(FootSensorX) + k].number = foot[k];
}

size_t RoomMatch::Footprint(std::span<const void*> out) const {
  size_t n = 0;
  // Rounds down to a 64-byte line, since Impl may start in the middle of one. An Impl of 100 bytes
  // at 0x1030 ends at 0x1093 and gives three lines: 0x1000, 0x1040 and 0x1080.
  const uintptr_t first = reinterpret_cast<uintptr_t>(impl_.get()) & ~uintptr_t(63);
  const uintptr_t last = reinterpret_cast<uintptr_t>(impl_.get()) + sizeof(Impl) - 1;
  for (uintptr_t a = first; a <= last && n < out.size(); a += 64) out[n++] = reinterpret_cast<const void*>(a);
  // The simulation gets only the room left in `out`, which may be none; n never exceeds
  // out.size(), so the subspan is valid.
  return n + impl_->sim.Footprint(out.subspan(n));
}

// Moving the vector out empties the queue, so each event is handed over once. Until then the
// events of successive steps pile up in order.
std::vector<MatchEvent> RoomMatch::TakeEvents() { return std::move(impl_->events); }

bool RoomMatch::Finished() const { return impl_->sim.state().ended; }

// Judged by the score alone; before the end it gives whoever leads at the moment.
int RoomMatch::Winner() const {
  const auto& score = impl_->sim.state().score;
  if (score[0] == score[1]) return -1;
  return score[0] > score[1] ? 0 : 1;
}

float RoomMatch::SecondsLeft() const { return float(impl_->sim.state().secondsLeft); }
int RoomMatch::Goals(int side) const { return impl_->sim.state().score[size_t(side & 1)]; }

}  // namespace rooms
