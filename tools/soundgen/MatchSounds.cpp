#include <array>
#include <cmath>

#include "Effects.h"
#include "Envelopes.h"
#include "Filters.h"
#include "Instruments.h"
#include "Oscillators.h"
#include "Sounds.h"

namespace soundgen {

namespace {

// One blast of a pea whistle: a bright tone near 3 kHz, warbled fast and unevenly by the pea
// spinning in its chamber, over the breath that drives it.
Track Blast(double seconds, double hz, std::uint64_t seed) {
  Rng rng(seed);
  Osc tone, overtone, pea;
  Svf breath;
  breath.Set(hz, 5);
  OnePole jitter(8);
  Track t(ToSamples(seconds));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double rattle = pea.Sine(38 + 400 * jitter.Low(rng.White()));
    // Blowing hardest at the start overblows the pitch a little; it settles as the pea spins up.
    const double f = hz * (1 + 0.03 * rattle + 0.04 * (1 - Ramp(time, 0, 0.08)));
    const float env = Ramp(time, 0, 0.02) * (1 - Ramp(time, seconds - 0.05, 0.05));
    const float flutter = static_cast<float>(0.72 + 0.28 * rattle);
    const float s = tone.Sine(f) + 0.12f * overtone.Sine(2 * f) + 0.35f * breath.Band(rng.White());
    t[i] = env * flutter * s;
  }
  return t;
}

Track Whistle(std::initializer_list<std::array<double, 2>> blasts, std::uint64_t seed) {
  Track t;
  for (const auto& [start, length] : blasts) Mix(t, Blast(length, 3150, Seed(seed, ToSamples(start))), ToSamples(start));
  AddRoom(t, Reverb(0.5, 0.5, 0.6), 0.2f, 0.15);
  Finish(t, 0.002, 0.05);
  return t;
}

}  // namespace

Track WhistleStart() { return Whistle({{0.0, 0.64}}, 11); }

// The final whistle: two short blasts and a long one.
Track WhistleEnd() { return Whistle({{0.0, 0.4}, {0.52, 0.4}, {1.04, 0.82}}, 12); }

Track Kick() {
  // A deep thump of the ball's air, the slap of leather, and the ring of the ball's shell.
  Rng rng(Seed(13));
  Osc thump, shell;
  Svf slap;
  slap.Set(1800, 0.8);
  Track t(ToSamples(0.25));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double hz = 58 + 120 * std::exp(-time / 0.02);
    t[i] = thump.Sine(hz) * Perc(time, 0.001, 0.07) +
           0.6f * slap.Band(rng.White()) * Perc(time, 0.0004, 0.012) +
           0.25f * shell.Sine(265) * Perc(time, 0.001, 0.035);
    t[i] = std::tanh(1.5f * t[i]);
  }
  Finish(t, 0.0005, 0.03);
  return t;
}

Track BallHit() {
  // The post rings like a struck tube (the inharmonic modes of a free bar), muffled by a soft
  // ball, with a hollow knock underneath.
  constexpr std::array<double, 4> kRatio = {1.0, 2.76, 5.40, 8.93};
  constexpr std::array<double, 4> kDecay = {0.16, 0.1, 0.06, 0.035};
  constexpr std::array<float, 4> kLevel = {1.0f, 0.55f, 0.3f, 0.15f};
  Rng rng(Seed(14));
  std::array<Osc, 4> modes;
  Osc knock;
  OnePole dull(2500);
  Track t(ToSamples(0.3));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    float ring = 0;
    for (std::size_t m = 0; m < modes.size(); ++m)
      ring += kLevel[m] * modes[m].Sine(440 * kRatio[m]) * Perc(time, 0.002, kDecay[m]);
    t[i] = 0.5f * ring + 0.8f * knock.Sine(135 * (1 + 0.3 * std::exp(-time / 0.01))) * Perc(time, 0.001, 0.04) +
           0.5f * dull.Low(rng.White()) * Perc(time, 0.0005, 0.006);
  }
  Finish(t, 0.0005, 0.04);
  return t;
}

Track GoalHorn() {
  // Three reeds a minor chord apart, driven hard and ringing round an open stadium.
  Patch reed;
  reed.saw = 0.6f, reed.square = 0.5f, reed.pulseWidth = 0.35;
  reed.unison = 2, reed.detuneCents = 7;
  reed.cutoff = 4200, reed.resonance = 0.9;
  reed.attack = 0.03, reed.decay = 0.4, reed.sustain = 0.9, reed.release = 0.12;
  reed.scoopCents = 90, reed.scoopTime = 0.07;
  reed.vibratoHz = 6.5, reed.vibratoCents = 6, reed.vibratoDelay = 0.1;
  reed.drive = 1.5f;
  Track t;
  int voice = 0;
  for (double hz : {311.1, 370.0, 466.2}) Mix(t, Play(reed, hz, 1.08, Seed(15, ++voice)), 0, 0.5f);
  // The horn's bell lifts the upper mids, where the blast cuts through a crowd.
  Svf bell;
  bell.Set(1500, 1.2);
  for (float& x : t) x += 0.6f * bell.Band(x);
  AddRoom(t, Reverb(0.85, 0.35, 1.0), 0.35f, 0.3);
  Finish(t, 0.002, 0.15);
  return t;
}

}  // namespace soundgen
