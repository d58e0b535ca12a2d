#include "AutoPilot.h"

#include <cmath>

#include "PitchGeometry.h"

namespace sim {

namespace {
constexpr float kStandBehind = 0.55f;  // how far behind the ball (towards its own goal) it stands
constexpr float kDeadZone = 0.2f;
constexpr float kLobFrom = 7.5f, kLobTo = 11.5f;  // distances to the goal line a lob goes in from
}  // namespace

PlayerCommand AutoPilot::Decide(const MatchState& s, float dt) {
  PlayerCommand cmd;
  const CharacterState& me = s.players[size_t(player_)];
  if (!s.started || s.goalPause || s.ended || !s.ball.inPlay) return cmd;
  // Double size breaks the ice at once; otherwise it is kept for when the ball is close.
  const Vec2 ball = s.ball.position;
  if (me.itemsReady && !me.x2Used && (me.frozen || std::fabs(ball.x - me.position.x) < 3)) cmd.x2 = true;
  if (me.itemsReady && !me.iceUsed) cmd.ice = true;
  if (me.frozen) return cmd;

  const float forward = Forward(me.side);
  const float ahead = (ball.x - me.position.x) * forward;  // > 0: the ball lies towards the attacked goal
  float target = ball.x - forward * (ahead < 0 ? kStandBehind * 2.5f : kStandBehind);
  // Pressed against the opponent without getting anywhere: back off for a moment.
  stuckTime_ = me.run != 0 && std::fabs(me.position.x - stuckX_) < 0.3f ? stuckTime_ + dt : 0;
  if (stuckTime_ == 0) stuckX_ = me.position.x;
  if (stuckTime_ > 0.6f) {
    // Stuck while backing off too (against a wall): stop backing off and try the ball again.
    // The right side backs off a little longer: two automatic players with one head are each
    // other's mirror image, and with the ball at rest between them (a golden goal's kick-off)
    // backing off alike would bring them back to squeeze it at the same moment again and again.
    retreatTime_ = retreatTime_ > 0 ? 0 : me.side == Side::Right ? 0.95f : 0.7f;
    stuckTime_ = 0;
  }
  if (retreatTime_ > 0) {
    retreatTime_ -= dt;
    target = me.position.x - forward * 3;
  }
  const float gap = target - me.position.x;
  cmd.run = int8_t(std::fabs(gap) < kDeadZone ? 0 : gap > 0 ? 1 : -1);

  // Jump for a ball dropping close overhead, or over a ball lying behind on the way back.
  const float height = ball.y - me.position.y;
  // (A ball dropping behind the head would only be knocked back where it came from.)
  const bool overhead = height > 2.6f && height < 5.5f && std::fabs(ball.x - me.position.x) < 1.4f && ahead > -0.3f &&
                        s.ball.velocity.y < 0;
  const bool hurdle = ahead < 0 && ahead > -1.3f && height < 1.2f;
  if (me.grounded && (overhead || hurdle)) cmd.jump = true;

  if (held_) {
    held_ = false;
    return cmd;
  }
  if (!me.canShoot) return cmd;
  const bool fire = me.fireCharge >= 15;
  // A normal shot is a lob: from too close it sails over the goal, so it waits for the right range.
  const float toGoal = pitch::kGoalMouthX - me.position.x * forward;
  if (!fire && (toGoal < kLobFrom || toGoal > kLobTo)) return cmd;
  if (fire)
    cmd.fire = true;
  else
    cmd.kick = true;
  held_ = true;
  return cmd;
}

}  // namespace sim
