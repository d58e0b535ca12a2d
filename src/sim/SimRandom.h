#pragma once
// The match's own random generator: a seeded 64-bit permuted congruential generator, so a match
// draws the same numbers on every machine and never shares a stream with another match.
#include <cstdint>

namespace sim {

class SimRandom {
 public:
  explicit SimRandom(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed) {
    state_ = 0;
    Next();
    state_ += seed;
    Next();
  }

  uint32_t Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  }

  // A whole number from a to b, both included.
  int Int(int a, int b) {
    if (b <= a) return a;
    const uint64_t span = uint64_t(int64_t(b) - int64_t(a)) + 1;
    return int(int64_t(a) + int64_t(uint64_t(Next()) % span));
  }

  // A float from a to b, both included.
  float Float(float a, float b) {
    const float u = float(Next() >> 8) / float(0xFFFFFF);  // 24 bits: 0..1 inclusive
    return a + (b - a) * u;
  }

  uint64_t state() const { return state_; }

 private:
  uint64_t state_ = 0;
};

}  // namespace sim
