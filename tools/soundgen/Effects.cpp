/*
 * Sample-by-sample delay effects and a peak limiter. Reverb and Echo hold past sound in circular
 * buffers sized once at construction, so a new instance starts from silence and its output depends
 * on what it was fed before. AddRoom runs a whole track through a reverb, while SoftLimit keeps no
 * state.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Freeverb's delay lengths (in samples at 44.1 kHz), chosen to share no common factors.
constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

Reverb::Reverb(double size, double damping, double scale)
    : feedback_(static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0))),
      damping_(static_cast<float>(0.4 * std::clamp(damping, 0.0, 1.0))) {
  // The floor of 16 samples keeps a tiny `scale` from giving an empty buffer, which Run would
  // index.
  auto length = [&](int samples, int spread) {
    return static_cast<std::size_t>(std::max(16.0, (samples + spread) * scale));
  };
  for (std::size_t i = 0; i < kCombs.size(); ++i) {
    left_.combs[i].buffer.assign(length(kCombs[i], 0), 0.0f);
    right_.combs[i].buffer.assign(length(kCombs[i], kStereoSpread), 0.0f);
  }
  for (std::size_t i = 0; i < kAllpasses.size(); ++i) {
    left_.allpasses[i].buffer.assign(length(kAllpasses[i], 0), 0.0f);
    right_.allpasses[i].buffer.assign(length(kAllpasses[i], kStereoSpread), 0.0f);
  }
}

float Reverb::Run(Channel& ch, float in) {
  float out = 0;
  for (Line& c : ch.combs) {
    const float y = c.buffer[c.pos];
    // This low-pass sits inside the feedback loop, so with damping above 0 the highs fade faster
    // than the lows.
    c.filter = y * (1 - damping_) + c.filter * damping_;
    c.buffer[c.pos] = in + c.filter * feedback_;
    if (++c.pos == c.buffer.size()) c.pos = 0;
    out += y;
  }
  for (Line& a : ch.allpasses) {
    const float y = a.buffer[a.pos];
    // Store before `out` is overwritten below: the buffer needs this stage's input, not its
    // result.
    a.buffer[a.pos] = out + y * 0.5f;
    if (++a.pos == a.buffer.size()) a.pos = 0;
    out = y - out;
  }
  return out;
}

std::pair<float, float> Reverb::Process(float left, float right) {
  // Freeverb's input scaling keeps the eight summed combs near unity gain.
  const float in = (left + right) * 0.015f;
  return {Run(left_, in), Run(right_, in)};
}

Echo::Echo(double seconds, double feedback, double toneHz)
    : buffer_(std::max<std::size_t>(1, ToSamples(seconds)), 0.0f),
      feedback_(static_cast<float>(feedback)),
      tone_(toneHz) {}

float Echo::Process(float x) {
  const float delayed = buffer_[pos_];
  buffer_[pos_] = tone_.Low(x + delayed * feedback_);
  if (++pos_ == buffer_.size()) pos_ = 0;
  return delayed;
}

void AddRoom(Track& t, Reverb room, float wet, double tail) {
  // The added silence lets the loop run on and collect the ringing after the dry sound.
  t.resize(t.size() + ToSamples(tail), 0.0f);
  for (float& x : t) {
    const auto [l, r] = room.Process(x, x);
    x += wet * 0.5f * (l + r);
  }
}

void SoftLimit(Track& t, float threshold) {
  const float knee = 1 - threshold;
  for (float& x : t) {
    const float a = std::abs(x);
    // With a threshold of 0.8, a sample of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95; louder
    // input approaches 1.
    if (a > threshold) x = std::copysign(threshold + knee * std::tanh((a - threshold) / knee), x);
  }
}

}  // namespace soundgen
