#pragma once
// The room states received during an online match, and the room as it was a little while ago:
// drawing each state as it arrives stutters on any real network (states come 25 times a second,
// frames 60 times, and the network bunches and delays them), so the match is drawn at a render
// time a little behind the newest state, between the two states around it.
//
// Each state is stamped on a smoothed timeline: the expected time after the previous one, pulled
// a tenth of the way towards its actual arrival, so the network's jitter does not shake the
// drawing. The render time stays about two state intervals behind the newest stamp, more when the
// arrivals jitter; it changes speed gently (by at most a tenth) instead of jumping when that
// margin changes. When nothing moves the server sends nothing: a state that arrives after such a
// silence starts the timeline again, and the state before it is held until just before it.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "online/RoomSnapshot.h"

class SnapshotBuffer {
 public:
  static constexpr double kInterval = 0.04;     // the room sends its state 25 times a second
  static constexpr double kMaxDelay = 0.35;     // never further behind than this
  static constexpr double kSilence = 0.5;       // an arrival this much later than expected restarts the timeline
  static constexpr float kTeleport = RoomSnapshot::kPlacement;
  static constexpr size_t kCapacity = 64;
  static constexpr uint32_t kMaxSeqGap = 8;      // a longer gap is a silence, not lost states

  explicit SnapshotBuffer(double interval = kInterval) : interval_(interval) {}

  // A state that arrived at `arrival` (seconds on any steady clock the caller also samples with).
  // `seq`: the room's update number when known (0 otherwise); the room numbers each update it
  // sends, so a gap of a few numbers is that many intervals (states lost on the way).
  void Push(double arrival, const RoomSnapshot& snapshot, uint32_t seq = 0);
  // The room at the render time for `now`; the first state before that, the newest once the
  // render time has passed it (nothing is guessed beyond what arrived). Call with a rising `now`.
  RoomSnapshot Sample(double now);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  const RoomSnapshot& newest() const { return entries_.back().snapshot; }
  double delay() const { return delay_; }    // how far the render time is behind now
  double jitter() const { return jitter_; }  // mean deviation of the arrivals from their expected time
  double targetDelay() const;
  double renderTime() const { return renderTime_; }
  // The velocity of the newest state's ball (units per second, from the two newest states).
  void BallVelocity(float& vx, float& vy) const;

 private:
  struct Entry {
    double stamp;
    RoomSnapshot snapshot;
  };
  double interval_;
  std::deque<Entry> entries_;
  uint32_t lastSeq_ = 0;
  double lastArrival_ = 0, jitter_ = 0, delay_ = 0, lastNow_ = 0, renderTime_ = 0;
  bool sampled_ = false;
};
