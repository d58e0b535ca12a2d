#include "rooms/RoomMatch.h"

#include <cmath>

namespace rooms {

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

// Stand-in until the match simulation is built in: the clock runs and the commands set the
// players' flags, but nothing moves and no goal is scored. Rooms say so in their log.
struct RoomMatch::Impl {
  MatchSetup setup;
  double secondsLeft;
  int goals[2] = {0, 0};
  struct Player {
    bool left = false, right = false, usedX2 = false, usedIce = false;
  } players[4];
  std::vector<MatchEvent> events;
  bool waitingForGoldenGoal = false;
};

RoomMatch::RoomMatch(const MatchSetup& setup) : impl_(std::make_unique<Impl>()) {
  impl_->setup = setup;
  impl_->secondsLeft = setup.matchSeconds;
}

RoomMatch::~RoomMatch() = default;

bool RoomMatch::Simulates() { return false; }

void RoomMatch::Apply(int player, Command c) {
  if (player < 0 || player >= impl_->setup.playerCount) return;
  Impl::Player& p = impl_->players[player];
  switch (c) {
    case Command::StartMoveLeft: p.left = true; break;
    case Command::StopMoveLeft: p.left = false; break;
    case Command::StartMoveRight: p.right = true; break;
    case Command::StopMoveRight: p.right = false; break;
    case Command::UseX2: p.usedX2 = true; break;
    case Command::UseIce: p.usedIce = true; break;
    default: break;
  }
}

void RoomMatch::Step() {
  if (Finished()) return;
  impl_->secondsLeft = std::max(0.0, impl_->secondsLeft - kStep);
  if (impl_->secondsLeft <= 0 && impl_->setup.goldenGoal && impl_->goals[0] == impl_->goals[1])
    impl_->waitingForGoldenGoal = true;
}

void RoomMatch::WriteState(net::FlatState& s) const {
  using namespace net::leaf;
  for (int i = 0; i < impl_->setup.playerCount; ++i) {
    const Impl::Player& p = impl_->players[i];
    s[PlayerLeaf(i, isWalkingLeft)].boolean = p.left;
    s[PlayerLeaf(i, isWalkingRight)].boolean = p.right;
    s[PlayerLeaf(i, hasUsedX2)].boolean = p.usedX2;
    s[PlayerLeaf(i, hasUsedIce)].boolean = p.usedIce;
  }
  s[RoomLeaf(seconds_left)].number = float(std::ceil(impl_->secondsLeft * 50 - 1e-6) / 50);
  s[RoomLeaf(goals_left)].number = float(impl_->goals[0]);
  s[RoomLeaf(goals_right)].number = float(impl_->goals[1]);
  s[RoomLeaf(waitingForGoldenGoal)].boolean = impl_->waitingForGoldenGoal;
}

std::vector<MatchEvent> RoomMatch::TakeEvents() { return std::move(impl_->events); }

bool RoomMatch::Finished() const {
  if (impl_->secondsLeft > 0) return false;
  return !(impl_->setup.goldenGoal && impl_->goals[0] == impl_->goals[1]);
}

int RoomMatch::Winner() const {
  if (impl_->goals[0] == impl_->goals[1]) return -1;
  return impl_->goals[0] > impl_->goals[1] ? 0 : 1;
}

float RoomMatch::SecondsLeft() const { return float(impl_->secondsLeft); }
int RoomMatch::Goals(int side) const { return impl_->goals[side & 1]; }

}  // namespace rooms
