#include "Oscillators.h"

#include <cmath>

#include "Signal.h"

namespace soundgen {

namespace {

// The polyBLEP residual: smooths the step of a discontinuity spread over one sample either side.
double Blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

double Osc::Advance(double hz) {
  const double p = phase_;
  phase_ += hz / kRate;
  phase_ -= std::floor(phase_);
  return p;
}

float Osc::Sine(double hz) { return static_cast<float>(std::sin(2 * kPi * Advance(hz))); }

float Osc::Saw(double hz) {
  const double dt = hz / kRate;
  const double t = Advance(hz);
  return static_cast<float>(2 * t - 1 - Blep(t, dt));
}

float Osc::Square(double hz, double width) {
  const double dt = hz / kRate;
  const double t = Advance(hz);
  double v = t < width ? 1 : -1;
  v += Blep(t, dt);
  double down = t - width;
  down -= std::floor(down);
  v -= Blep(down, dt);
  return static_cast<float>(v);
}

float Osc::Triangle(double hz) {
  // A naive triangle is already soft enough (harmonics fall 12 dB per octave) not to alias audibly.
  const double t = Advance(hz);
  return static_cast<float>(4 * std::abs(t - 0.5) - 1);
}

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

double Rng::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

int Rng::Int(int lo, int hi) {
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

double Rng::Normal() {
  // Box-Muller; 1 - Uniform() is never 0, so the logarithm is always finite.
  const double u = 1 - Uniform(), v = Uniform();
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPi * v);
}

std::uint64_t Seed(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  Rng r(a * 0x9e3779b97f4a7c15ull ^ b * 0xc2b2ae3d27d4eb4full ^ c * 0x165667b19e3779f9ull);
  return r.Next();
}

float PinkNoise::Next() {
  // Paul Kellet's three-pole approximation, accurate to about 0.5 dB across the audible range.
  const double w = rng_.White();
  b0_ = 0.99765 * b0_ + w * 0.0990460;
  b1_ = 0.96300 * b1_ + w * 0.2965164;
  b2_ = 0.57000 * b2_ + w * 1.0526913;
  return static_cast<float>((b0_ + b1_ + b2_ + w * 0.1848) * 0.2);
}

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace soundgen
