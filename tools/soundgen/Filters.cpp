/*
 * Recursive filters split into a tuning step and a per-sample step. Set turns hertz into
 * coefficients and leaves the running state alone, so retuning does not restart a sound; the other
 * calls advance that state by one sample and must see samples in order.
 */
#include "Filters.h"

#include <algorithm>
#include <cmath>

#include "Signal.h"

namespace soundgen {

namespace {

// Keeps a cutoff inside the range where the filters behave: above a few hertz, below Nyquist.
double SafeHz(double hz) { return std::clamp(hz, 5.0, 0.45 * kRate); }

}  // namespace

void Svf::Set(double hz, double q) {
  const double g = std::tan(kPi * SafeHz(hz) / kRate);
  k_ = 1 / std::max(q, 0.05);
  a1_ = 1 / (1 + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

Svf::Out Svf::Process(float x) {
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

void OnePole::Set(double hz) { a_ = 1 - std::exp(-2 * kPi * SafeHz(hz) / kRate); }

float OnePole::Low(float x) {
  y_ += a_ * (x - y_);
  return static_cast<float>(y_);
}

void Resonator::Set(double hz, double bandwidth) {
  const double r = std::exp(-kPi * bandwidth / kRate);
  c_ = -r * r;
  b_ = 2 * r * std::cos(2 * kPi * SafeHz(hz) / kRate);
  // For a constant input the output settles where y = a_ * x + (b_ + c_) * y, so this choice makes
  // y equal x.
  a_ = 1 - b_ - c_;
}

float Resonator::Process(float x) {
  const double y = a_ * x + b_ * y1_ + c_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

}  // namespace soundgen
