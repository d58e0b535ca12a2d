/*
 * Renders single notes and drum hits into mono tracks, working out tone, noise and envelope sample
 * by sample. Play shapes a stack of oscillators with a filter, saturation and Adsr, while PlayFm
 * bends one sine with another. The drums multiply tones or noise by Perc, and the snare, hi-hat
 * and crash build on NoiseHit and Metal. Noise comes from a seeded Rng, so the same arguments give
 * the same track.
 */
#include "Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Envelopes.h"
#include "Filters.h"
#include "Oscillators.h"

namespace soundgen {

namespace {

// Turns a pitch offset in cents into a frequency ratio: 1200 gives 2, 0 gives 1.
double Cents(double c) { return std::pow(2.0, c / 1200.0); }

// Band-passed white noise with an exponential fall: the body of every noisy drum.
Track NoiseHit(double seconds, double lowHz, double highHz, double decay, std::uint64_t seed) {
  Rng rng(seed);
  Svf hp, lp;
  hp.Set(lowHz, 0.7071);
  lp.Set(highHz, 0.7071);
  Track t(ToSamples(seconds));
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = lp.Low(hp.High(rng.White())) * Perc(static_cast<double>(i) / kRate, 0.0005, decay);
  return t;
}

// Six square waves at unrelated pitches: the metallic shimmer of cymbals.
Track Metal(double seconds, double decay, std::uint64_t seed) {
  constexpr std::array<double, 6> kHz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Rng rng(seed);
  std::array<Osc, 6> osc;
  for (Osc& o : osc) o = Osc(rng.Uniform());
  Svf hp;
  hp.Set(7000, 0.9);
  Track t(ToSamples(seconds));
  for (std::size_t i = 0; i < t.size(); ++i) {
    float s = 0;
    for (std::size_t k = 0; k < osc.size(); ++k) s += osc[k].Square(kHz[k] * 1.7);
    t[i] = (hp.High(s / 6) + 0.15f * rng.White()) * Perc(static_cast<double>(i) / kRate, 0.0005, decay);
  }
  return t;
}

}  // namespace

Track Play(const Patch& p, double hz, double seconds, std::uint64_t seed) {
  Rng rng(seed);
  const int voices = std::max(1, p.unison);
  std::vector<Osc> osc, sub;
  std::vector<double> detune;
  for (int v = 0; v < voices; ++v) {
    osc.emplace_back(rng.Uniform());
    sub.emplace_back(rng.Uniform());
    // Spreads the copies evenly from -detuneCents to +detuneCents: three voices at 8 give -8, 0
    // and 8. A single voice is handled apart because voices - 1 would be a zero divisor.
    detune.push_back(voices == 1 ? 1.0 : Cents(p.detuneCents * (2.0 * v / (voices - 1) - 1)));
  }
  Svf filter;
  Track t(ToSamples(seconds + p.release));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    double f = hz;
    if (p.scoopCents != 0) f *= Cents(-p.scoopCents * (1 - Ramp(time, 0, p.scoopTime)));
    if (p.vibratoCents != 0)
      f *= Cents(p.vibratoCents * Ramp(time, p.vibratoDelay, 0.2) * std::sin(2 * kPi * p.vibratoHz * time));
    float s = 0;
    for (int v = 0; v < voices; ++v) {
      const double fv = f * detune[v];
      if (p.saw != 0) s += p.saw * osc[v].Saw(fv);
      if (p.square != 0) s += p.square * osc[v].Square(fv, p.pulseWidth);
      if (p.triangle != 0) s += p.triangle * osc[v].Triangle(fv);
      if (p.sine != 0) s += p.sine * osc[v].Sine(fv);
      if (p.sub != 0) s += p.sub * sub[v].Square(fv / 2);
    }
    // Detuned copies drift in and out of phase, so their sum grows roughly with the square root of
    // their number; dividing by that keeps the loudness steady as `unison` changes.
    s /= std::sqrt(static_cast<float>(voices));
    filter.Set(p.cutoff + p.cutoffEnv * std::exp(-time / p.cutoffDecay), p.resonance);
    s = filter.Low(s);
    // Dividing by tanh(1 + drive) maps an input of 1 back to 1. The envelope is applied
    // afterwards, so the amount of saturation does not drop as the note fades.
    if (p.drive > 0) s = std::tanh(s * (1 + p.drive)) / std::tanh(1 + p.drive);
    t[i] = s * Adsr(time, seconds, p.attack, p.decay, p.sustain, p.release);
  }
  return t;
}

Track PlayFm(const FmPatch& p, double hz, double seconds) {
  Osc carrier, modulator;
  Track t(ToSamples(seconds));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    // The carrier's frequency swings by `index` times the modulator's frequency.
    const double index = p.index * std::exp(-time / p.indexDecay);
    // With `index` and `ratio` both 1, a 440 Hz note first swings 440 Hz either way; after
    // `indexDecay` seconds the swing is down to about 162 Hz.
    const double bend = index * p.ratio * hz * modulator.Sine(p.ratio * hz);
    t[i] = carrier.Sine(hz + bend) * Perc(time, p.attack, p.decay);
  }
  // Perc falls towards zero without reaching it, so the cut end is faded to avoid a click.
  FadeOut(t, 0.01);
  return t;
}

Track KickDrum() {
  Rng rng(Seed(1));
  Osc body;
  Track t(ToSamples(0.45));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    // The skin's pitch drops fast from a knock to a low boom.
    const double hz = 48 + 115 * std::exp(-time / 0.035);
    const float boom = body.Sine(hz) * Perc(time, 0.001, 0.16);
    const float click = rng.White() * Perc(time, 0.0002, 0.002) * 0.35f;
    t[i] = std::tanh(1.6f * (boom + click)) / std::tanh(1.6f);
  }
  FadeOut(t, 0.01);
  return t;
}

Track SnareDrum(std::uint64_t seed) {
  Track t = NoiseHit(0.3, 1500, 9000, 0.07, seed);
  Osc a, b;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    t[i] = 0.8f * t[i] + 0.5f * a.Sine(185) * Perc(time, 0.001, 0.05) +
           0.25f * b.Sine(330) * Perc(time, 0.001, 0.03);
  }
  FadeOut(t, 0.01);
  return t;
}

Track Clap(std::uint64_t seed) {
  // Three quick slaps and a short room tail: the sound of several hands not quite together.
  Rng rng(seed);
  Svf band;
  band.Set(1200, 1.1);
  Track t(ToSamples(0.3));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    // Perc is 0 for negative times, so subtracting from `time` delays a hit: the slaps begin at 0,
    // 11 and 22 ms, and the longer tail starts with the third.
    float env = Perc(time - 0.022, 0.0005, 0.07);
    for (int k = 0; k < 3; ++k) env += Perc(time - 0.011 * k, 0.0005, 0.004);
    t[i] = band.Band(rng.White()) * env;
  }
  FadeOut(t, 0.01);
  return t;
}

Track HiHat(bool open, std::uint64_t seed) {
  Track t = Metal(open ? 0.5 : 0.12, open ? 0.18 : 0.03, seed);
  FadeOut(t, 0.01);
  return t;
}

Track Crash(std::uint64_t seed) {
  Track t = Metal(2.0, 0.9, seed);
  // A derived seed gives this layer noise of its own instead of repeating what Metal drew.
  Mix(t, NoiseHit(2.0, 4000, 14000, 0.6, Seed(seed, 1)), 0, 0.8f);
  FadeOut(t, 0.3);
  return t;
}

Track Tom(double hz, double decay) {
  Osc body;
  Rng rng(Seed(static_cast<std::uint64_t>(hz)));
  // Five time constants bring the boom down to about e^-5, under 1% of its peak, before the track
  // ends.
  Track t(ToSamples(decay * 5));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double f = hz * (1 + 0.5 * std::exp(-time / 0.02));
    t[i] = body.Sine(f) * Perc(time, 0.001, decay) + 0.1f * rng.White() * Perc(time, 0.0005, 0.01);
  }
  FadeOut(t, 0.02);
  return t;
}

}  // namespace soundgen
