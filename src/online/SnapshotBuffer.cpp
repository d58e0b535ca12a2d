#include "online/SnapshotBuffer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPull = 0.1;          // how far a stamp moves from its expected time towards its arrival
constexpr double kJitterGain = 1.0 / 16;
constexpr double kJitterMargin = 2.5;  // jitter deviations of render margin beyond two intervals
constexpr double kMaxRateChange = 0.1; // the render clock runs between 0.9 and 1.1 times real time
}  // namespace

double SnapshotBuffer::targetDelay() const {
  return std::clamp(2 * interval_ + kJitterMargin * jitter_, 2 * interval_, kMaxDelay);
}

void SnapshotBuffer::Push(double arrival, const RoomSnapshot& snapshot, uint32_t seq) {
  const uint32_t gap = seq && lastSeq_ && seq > lastSeq_ && seq - lastSeq_ <= kMaxSeqGap ? seq - lastSeq_ : 1;
  lastSeq_ = seq;
  if (entries_.empty()) {
    entries_.push_back({arrival, snapshot});
    lastArrival_ = arrival;
    delay_ = targetDelay();
    return;
  }
  const Entry& last = entries_.back();
  const double expected = last.stamp + interval_ * gap;
  double stamp;
  if (arrival - expected > kSilence) {
    // After a silence: the previous state held until just before this one.
    RoomSnapshot held = last.snapshot;
    entries_.push_back({arrival - interval_, held});
    stamp = arrival;
  } else {
    const double deviation = arrival - expected;
    jitter_ += (std::fabs(deviation) - jitter_) * kJitterGain;
    stamp = expected + kPull * deviation;
    // Never stamped after its arrival, and always after the state before it.
    stamp = std::clamp(stamp, last.stamp + interval_ / 4, std::max(arrival, last.stamp + interval_ / 4));
    // Late enough that the drawing has already held the state before it past its time: it is
    // reached from where the drawing is, over half an interval, instead of at once.
    if (sampled_) stamp = std::max(stamp, renderTime_ + interval_ / 2);
  }
  entries_.push_back({stamp, snapshot});
  lastArrival_ = arrival;
  while (entries_.size() > kCapacity) entries_.pop_front();
}

RoomSnapshot SnapshotBuffer::Sample(double now) {
  if (entries_.empty()) return {};
  // The render clock: `delay_` eases towards its target, so the drawing never jumps in time.
  const double target = targetDelay();
  if (sampled_) {
    const double dt = std::max(0.0, now - lastNow_);
    delay_ += std::clamp(target - delay_, -kMaxRateChange * dt, kMaxRateChange * dt);
  } else {
    delay_ = target;
  }
  sampled_ = true;
  lastNow_ = now;
  // Far behind after a silence or a burst: catch up at once rather than draw stale states.
  const double newest = entries_.back().stamp;
  double render = now - delay_;
  if (newest - render > kMaxDelay + interval_) render = newest - target;
  renderTime_ = std::max(render, renderTime_);
  render = renderTime_;

  // States older than the one before the render time are no longer needed.
  while (entries_.size() > 2 && entries_[1].stamp <= render) entries_.pop_front();
  const Entry& a = entries_.front();
  if (render <= a.stamp || entries_.size() == 1) return a.snapshot;
  const Entry& b = entries_[1];
  const float f = float((render - a.stamp) / (b.stamp - a.stamp));
  return RoomSnapshot::Between(a.snapshot, b.snapshot, f, kTeleport);
}

void SnapshotBuffer::BallVelocity(float& vx, float& vy) const {
  vx = vy = 0;
  if (entries_.size() < 2) return;
  const Entry& a = entries_[entries_.size() - 2];
  const Entry& b = entries_.back();
  const double dt = b.stamp - a.stamp;
  if (dt <= 0 || dt > 4 * interval_) return;
  const float dx = b.snapshot.ballX - a.snapshot.ballX, dy = b.snapshot.ballY - a.snapshot.ballY;
  if (std::hypot(dx, dy) > kTeleport) return;
  vx = float(dx / dt);
  vy = float(dy / dt);
}
