/*
 * Mixes, levels, fades and cleans float buffers at the fixed rate kRate, mostly in place.
 * Sequencer.cpp fills its buses through MixPanned, which either wraps round the destination or
 * grows it. Finish depends on its order: removing the mean after the fades would lift the silent
 * ends again, and levelling comes last because the other steps change the peak.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace soundgen {

namespace {

void MixLooped(Track& dst, const Track& src, std::size_t offset, float gain) {
  // An empty loop has no period, and the modulo below would divide by zero.
  if (dst.empty()) return;
  std::size_t j = offset % dst.size();
  for (float x : src) {
    dst[j] += gain * x;
    if (++j == dst.size()) j = 0;
  }
}

}  // namespace

std::size_t ToSamples(double seconds) {
  return seconds <= 0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

float DbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

void Mix(Track& dst, const Track& src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += gain * src[i];
}

void MixPanned(Stereo& dst, const Track& src, std::size_t offset, float gain, float pan, bool looped) {
  // Maps pan to 0..pi/2. The centre gives cos = sin = 0.707, and the squares of the two gains
  // always add up to the square of `gain`.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4;
  const float left = gain * static_cast<float>(std::cos(angle));
  const float right = gain * static_cast<float>(std::sin(angle));
  if (looped) {
    MixLooped(dst.left, src, offset, left);
    MixLooped(dst.right, src, offset, right);
  } else {
    Mix(dst.left, src, offset, left);
    Mix(dst.right, src, offset, right);
  }
}

void Scale(Track& t, float gain) {
  for (float& x : t) x *= gain;
}

float Peak(const Track& t) {
  float peak = 0;
  for (float x : t) peak = std::max(peak, std::abs(x));
  return peak;
}

void RemoveDc(Track& t, bool loop) {
  if (t.empty()) return;
  // A gentle one-pole high-pass at about 20 Hz, then the exact mean, which the fades keep near 0.
  const double r = 1.0 - 2 * kPi * 20.0 / kRate;
  double x1 = 0, y1 = 0;
  // A loop gets an extra first pass that writes nothing: it only brings the filter to the state it
  // has at the track's end, which the second pass then carries into the start.
  for (int pass = loop ? 0 : 1; pass < 2; ++pass)
    for (float& x : t) {
      const double y = x - x1 + r * y1;
      x1 = x;
      y1 = y;
      if (pass == 1) x = static_cast<float>(y);
    }
  const double mean = std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size());
  for (float& x : t) x -= static_cast<float>(mean);
}

void FadeIn(Track& t, double seconds) {
  const std::size_t n = std::min(ToSamples(seconds), t.size());
  for (std::size_t i = 0; i < n; ++i)
    t[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / n));
}

void FadeOut(Track& t, double seconds) {
  const std::size_t n = std::min(ToSamples(seconds), t.size());
  for (std::size_t i = 0; i < n; ++i)
    t[t.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / n));
}

void Normalise(Track& t, double peakDb) {
  if (const float peak = Peak(t); peak > 0) Scale(t, DbToGain(peakDb) / peak);
}

void Normalise(Stereo& s, double peakDb) {
  if (const float peak = std::max(Peak(s.left), Peak(s.right)); peak > 0) {
    Scale(s.left, DbToGain(peakDb) / peak);
    Scale(s.right, DbToGain(peakDb) / peak);
  }
}

void Finish(Track& t, double fadeIn, double fadeOut) {
  RemoveDc(t);
  FadeIn(t, fadeIn);
  FadeOut(t, fadeOut);
  Normalise(t);
}

// The first sample is almost wholly t[length], which naturally follows the last one kept, so the
// join is smooth. The overhang should not exceed `length`, or the resize cuts the fade off; a
// track shorter than `length` is padded with silence.
void FoldIntoLoop(Track& t, std::size_t length) {
  const std::size_t overhang = t.size() > length ? t.size() - length : 0;
  for (std::size_t i = 0; i < overhang; ++i) {
    // Equal-power cross-fade: right for two unrelated stretches of noise.
    const double a = kPi / 2 * (static_cast<double>(i) + 0.5) / overhang;
    t[i] = static_cast<float>(t[i] * std::sin(a) + t[length + i] * std::cos(a));
  }
  t.resize(length);
}

}  // namespace soundgen
