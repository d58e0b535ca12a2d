// The online match's render clock: the room's states drawn a little behind the newest, between
// the two around the render time, whatever the network does to their arrival.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "online/SnapshotBuffer.h"

namespace {

constexpr double kInterval = SnapshotBuffer::kInterval;
constexpr float kSpeed = 10;  // units a second: the ball moves steadily along x

RoomSnapshot At(double t) {
  RoomSnapshot s;
  s.playerCount = 2;
  s.players[0].present = s.players[1].present = true;
  s.ballX = float(kSpeed * t);
  s.players[0].x = float(-kSpeed * t);
  return s;
}

struct Link {
  const char* name;
  double jitter;  // arrivals spread uniformly over +- this
  double loss;    // share of states lost
};

// The room sends 25 states a second of a ball moving steadily; they arrive over `link`; the
// game draws at 60 frames a second. Returns the drawn ball's x per frame.
std::vector<float> Play(const Link& link, double seconds, SnapshotBuffer& buffer, unsigned seed = 7) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-link.jitter, link.jitter), draw(0, 1);
  struct Arrival {
    double at, sent;
  };
  std::vector<Arrival> arrivals;
  for (double sent = 0; sent < seconds; sent += kInterval)
    if (draw(rng) >= link.loss) arrivals.push_back({sent + 0.075 + jitter(rng), sent});
  std::sort(arrivals.begin(), arrivals.end(), [](const Arrival& a, const Arrival& b) { return a.at < b.at; });
  std::vector<float> drawn;
  size_t next = 0;
  double newestSent = -1;
  for (double now = 0.075; now < seconds; now += 1.0 / 60) {
    // A state older than one already applied is dropped, as the room client drops it.
    for (; next < arrivals.size() && arrivals[next].at <= now; ++next) {
      if (arrivals[next].sent <= newestSent) continue;
      newestSent = arrivals[next].sent;
      buffer.Push(now, At(arrivals[next].sent), uint32_t(std::lround(arrivals[next].sent / kInterval)) + 1);
    }
    if (!buffer.empty()) drawn.push_back(buffer.Sample(now).ballX);

  }
  return drawn;
}

TEST(SnapshotBuffer, SteadyStatesAreDrawnTwoIntervalsBehindAndExactlyBetween) {
  SnapshotBuffer buffer;
  for (int i = 0; i < 10; ++i) buffer.Push(1 + i * kInterval, At(i * kInterval));
  EXPECT_NEAR(buffer.delay(), 2 * kInterval, 1e-9);
  // Render time 1.30 - 0.08 = 1.22 on the arrival clock, the room's 0.22: between its 6th and 7th state.
  const RoomSnapshot s = buffer.Sample(1 + 9 * kInterval - 0.02 + 0.001);
  const double render = 9 * kInterval - 0.02 + 0.001 - 2 * kInterval;
  EXPECT_NEAR(s.ballX, kSpeed * render, 1e-3);
  EXPECT_NEAR(s.players[0].x, -kSpeed * render, 1e-3);
}

// Over every link the drawn ball moves forward only, never further in a frame than it travels in
// one state interval, and the margin behind the newest state grows with the jitter.
TEST(SnapshotBuffer, TheDrawnBallNeverJumpsOverALossyJitteryLink) {
  const Link links[] = {
      {"clean", 0, 0}, {"2% lost", 0, 0.02}, {"20 ms jitter", 0.02, 0}, {"20 ms jitter, 2% lost", 0.02, 0.02},
      {"40 ms jitter, 5% lost", 0.04, 0.05}};
  for (const Link& link : links) {
    SCOPED_TRACE(link.name);
    SnapshotBuffer buffer;
    const std::vector<float> drawn = Play(link, 20, buffer);
    float biggest = 0;
    for (size_t i = 1; i < drawn.size(); ++i) {
      EXPECT_GE(drawn[i], drawn[i - 1] - 1e-4f) << "frame " << i;
      biggest = std::max(biggest, drawn[i] - drawn[i - 1]);
    }
    // Within one interval's travel (the render clock may run a tenth fast while it catches up).
    EXPECT_LE(biggest, kSpeed * kInterval * 1.1f);
    EXPECT_GE(buffer.delay(), 2 * kInterval - 1e-9);
    EXPECT_LE(buffer.delay(), SnapshotBuffer::kMaxDelay);
    if (link.jitter > 0) EXPECT_GT(buffer.delay(), 2 * kInterval);
  }
}

TEST(SnapshotBuffer, AfterASilenceTheHeldStateDoesNotSlideTowardsTheNextOne) {
  // The ball lies still (the room sends nothing), then is kicked 3 s later.
  SnapshotBuffer buffer;
  RoomSnapshot still = At(0);
  still.ballX = 2;
  buffer.Push(1.0, still);
  for (double now = 1.0; now < 4.0; now += 1.0 / 60) EXPECT_FLOAT_EQ(buffer.Sample(now).ballX, 2);
  RoomSnapshot kicked = still;
  kicked.ballX = 2.4f;
  buffer.Push(4.0, kicked);
  // Still where it lay until just before the kick is drawn, then on its way within an interval.
  EXPECT_FLOAT_EQ(buffer.Sample(4.0).ballX, 2);
  float last = 2;
  for (double now = 4.0; now < 4.3; now += 1.0 / 60) {
    const float x = buffer.Sample(now).ballX;
    EXPECT_LE(x - last, 0.4f * 1.05f);
    last = x;
  }
  EXPECT_FLOAT_EQ(last, 2.4f);
}

TEST(SnapshotBuffer, APlacementIsDrawnAtOnceAndTheTurnGoesTheShortWay) {
  RoomSnapshot a = At(0), b = At(0);
  a.ballX = -8;
  b.ballX = 0;  // the kick-off spot: put there, not flown there
  a.ballRotation = 3.1f;
  b.ballRotation = -3.1f;  // 0.08 rad further round, across the half turn
  const RoomSnapshot half = RoomSnapshot::Between(a, b, 0.5f, RoomSnapshot::kPlacement);
  EXPECT_FLOAT_EQ(half.ballX, 0);
  EXPECT_NEAR(half.ballRotation, 3.1f + 0.0416f, 1e-3);
  // Flags and the score are the earlier state's until the later one is reached.
  b.goalsLeft = 1;
  EXPECT_EQ(RoomSnapshot::Between(a, b, 0.9f, RoomSnapshot::kPlacement).goalsLeft, 0);
  EXPECT_EQ(RoomSnapshot::Between(a, b, 1.0f, RoomSnapshot::kPlacement).goalsLeft, 1);
}

}  // namespace
