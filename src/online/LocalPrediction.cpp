#include "online/LocalPrediction.h"

#include <algorithm>
#include <cmath>
#include <vector>

LocalPrediction::LocalPrediction(const sim::MatchConfig& config, int own) : sim_(config), own_(own) {}

void LocalPrediction::Step(const sim::PlayerCommand& own, std::span<const int8_t> othersRun) {
  const sim::MatchState& s = sim_.state();
  std::vector<sim::PlayerCommand> commands(size_t(s.playerCount));
  for (size_t i = 0; i < commands.size(); ++i) {
    if (int(i) == own_) {
      // An item acts when the room says it did (Reconcile), never on the copy's own press.
      commands[i] = own;
      commands[i].x2 = commands[i].ice = false;
    }
    else if (i < othersRun.size()) commands[i].run = othersRun[i];
  }
  const float chargeBefore = own_ >= 0 && own_ < s.playerCount ? s.players[size_t(own_)].fireCharge : 0;
  sim_.Step(commands);
  ++stepsSinceFire_;
  for (int item : {kX2, kIce}) {
    ++stepsSincePress_[item];
    if (item == kX2 ? own.x2 : own.ice) stepsSincePress_[item] = 0;
  }
  if (own.fire && chargeBefore >= kFullCharge && sim_.state().players[size_t(own_)].fireCharge < kFullCharge)
    stepsSinceFire_ = 0;
  history_.push_back(sim_.state().players[size_t(own_)].position);
  while (history_.size() > kHistory) history_.pop_front();
  drawOffset_ = {drawOffset_.x * kDrawDecay, drawOffset_.y * kDrawDecay};
}

void LocalPrediction::Reconcile(const RoomSnapshot& server, double roundTrip, float ballVx, float ballVy) {
  const sim::MatchState& s = sim_.state();
  const double ahead = std::clamp(roundTrip, 0.0, 0.4);
  ahead_ = ahead;
  // The others and the ball, moved on to where they will be when the copy's present reaches the room.
  for (int i = 0; i < s.playerCount && i < server.playerCount; ++i) {
    const RoomSnapshot::Player& p = server.players[size_t(i)];
    if (!p.present) continue;
    // Sizes and ice as the room has them (the own ones too): the copy never decides an item.
    sim_.SetItems(i, p.big, p.frozen, p.usedX2, p.usedIce);
    if (i == own_) {
      roomUsed_[kX2] = p.usedX2;
      roomUsed_[kIce] = p.usedIce;
      continue;
    }
    const sim::Vec2 v = s.players[size_t(i)].velocity;
    const float run = p.walkingLeft ? -1.0f : p.walkingRight ? 1.0f : 0.0f;
    sim_.SetCharacterMotion(i, {p.x + (run != 0 ? v.x * float(ahead) : 0), p.y}, {run != 0 ? v.x : 0, v.y});
  }
  sim_.PlaceBall({server.ballX + ballVx * float(ahead), server.ballY + ballVy * float(ahead)}, {ballVx, ballVy});

  // The own character: compared with the copy one round trip ago.
  if (own_ < 0 || own_ >= server.playerCount || !server.players[size_t(own_)].present) return;
  const RoomSnapshot::Player& mine = server.players[size_t(own_)];
  // The fire charge as the room has it: ready when the room says so, unless the copy spent it
  // so lately that the room's state cannot show the shot yet; not ready before the room's is.
  const float charge = s.players[size_t(own_)].fireCharge;
  if (mine.canShootFire) {
    if (charge < kFullCharge && float(stepsSinceFire_) * sim::kStep > ahead + kChargeHold) sim_.SetFireCharge(own_, kFullCharge);
  } else if (charge > kFullCharge - kChargeHold) {
    sim_.SetFireCharge(own_, kFullCharge - kChargeHold);
  }
  if (history_.empty()) return;
  const size_t back = std::min(history_.size() - 1, size_t(std::lround(ahead / sim::kStep)));
  const sim::Vec2 then = history_[history_.size() - 1 - back];
  const sim::Vec2 error{mine.x - then.x, mine.y - then.y};
  lastError_ = std::hypot(error.x, error.y);
  if (lastError_ < kDeadband) return;
  const float share = lastError_ > kSnap ? 1.0f : kEase;
  const sim::Vec2 fix{error.x * share, error.y * share};
  const sim::CharacterState& c = s.players[size_t(own_)];
  sim_.SetCharacterMotion(own_, {c.position.x + fix.x, c.position.y + fix.y}, c.velocity);
  // What the copy remembers moves with it, so the same difference is not corrected twice; the
  // drawing keeps its place and eases after.
  for (sim::Vec2& h : history_) h = {h.x + fix.x, h.y + fix.y};
  // A placement (a kick-off) is drawn where it is at once.
  if (lastError_ <= RoomSnapshot::kPlacement) drawOffset_ = {drawOffset_.x - fix.x, drawOffset_.y - fix.y};
}

bool LocalPrediction::ItemLeft(Item item) const {
  if (roomUsed_[item]) return false;
  return float(stepsSincePress_[item]) * sim::kStep > ahead_ + kItemHold;
}

sim::Vec2 LocalPrediction::DrawnFeet() const {
  const sim::Vec2 p = sim_.state().players[size_t(own_)].position;
  return {p.x + drawOffset_.x, p.y + drawOffset_.y};
}
