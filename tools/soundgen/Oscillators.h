#pragma once

#include <cstdint>

// Band-limited oscillators and seeded noise. Everything is deterministic: the same seed always
// gives the same sound, so a rebuild reproduces every file bit for bit.
namespace soundgen {

// A phase accumulator; each call returns the current sample and advances by one sample at `hz`.
// Saw and square use polyBLEP corrections so high notes do not alias into a harsh fizz.
class Osc {
 public:
  explicit Osc(double phase = 0) : phase_(phase) {}

  float Sine(double hz);
  float Saw(double hz);
  float Square(double hz, double width = 0.5);
  float Triangle(double hz);

 private:
  double Advance(double hz);
  double phase_;
};

// SplitMix64: small, fast and good enough for audio noise and musical dice.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  double Uniform();                    // [0, 1)
  double Range(double lo, double hi);  // [lo, hi)
  int Int(int lo, int hi);             // lo..hi, both included
  float White() { return static_cast<float>(Range(-1, 1)); }
  bool Chance(double p) { return Uniform() < p; }
  double Normal();  // mean 0, deviation 1

 private:
  std::uint64_t state_;
};

// Mixes a few numbers into one well-spread seed, so related sounds get unrelated noise.
std::uint64_t Seed(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0);

// Pink (1/f) noise: white noise tilted down 3 dB per octave, the natural balance of a crowd or wind.
class PinkNoise {
 public:
  explicit PinkNoise(std::uint64_t seed) : rng_(seed) {}
  float Next();

 private:
  Rng rng_;
  double b0_ = 0, b1_ = 0, b2_ = 0;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

}  // namespace soundgen
