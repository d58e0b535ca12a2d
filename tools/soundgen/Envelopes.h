#pragma once

#include <algorithm>
#include <cmath>

// Envelopes as plain functions of time, so a sound can ask for its level at any moment.
namespace soundgen {

// A hit: linear rise over `attack`, then an exponential fall with time constant `decay`.
inline float Perc(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// A held note: attack, exponential decay towards `sustain`, then a release that reaches exactly
// zero after `release` seconds (so a note can be cut at its end without a click).
inline float Adsr(double t, double gate, double attack, double decay, double sustain,
                  double release) {
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    return sustain + (1 - sustain) * std::exp(-(u - attack) / decay);
  };
  if (t < 0) return 0;
  if (t < gate) return static_cast<float>(held(t));
  if (release <= 0 || t >= gate + release) return 0;
  const double r = 1 - (t - gate) / release;
  return static_cast<float>(held(gate) * r * r);
}

// 0 before `start`, a smooth S-curve up to 1 over `length` seconds.
inline float Ramp(double t, double start, double length) {
  const double u = std::clamp((t - start) / length, 0.0, 1.0);
  return static_cast<float>(u * u * (3 - 2 * u));
}

}  // namespace soundgen
