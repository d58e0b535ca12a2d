#pragma once

#include <array>

#include "Filters.h"
#include "Oscillators.h"

// Formant synthesis: a buzzing glottal source shaped by the resonances of a vocal tract. The
// cartoon voices and the crowd's shouts are both made this way.
namespace soundgen {

enum class Vowel { A, E, I, O, U, Ae, Uh };

// The first four resonances of a vowel, in hertz, for an adult-sized vocal tract.
struct Formants {
  std::array<double, 4> hz, bandwidth;
};

const Formants& FormantsOf(Vowel v);
// Part way from `a` to `b` (t = 0..1): the glide through a diphthong or a consonant.
Formants Blend(const Formants& a, const Formants& b, double t);

// Four resonators in series. `size` scales every formant: above 1 is a smaller head (a child or
// a cartoon), below 1 a bigger one. The series falls away steeply above the fourth formant, so a
// little of the source's top end is added back alongside, as the higher formants would.
class Tract {
 public:
  void Set(const Formants& f, double size);
  float Process(float x);

 private:
  std::array<Resonator, 4> stage_;
  Svf presence_;
};

// The voice source: a band-limited buzz at the pitch, softened like real vocal folds, with a
// little breath mixed in. `breath` 0..1 turns it from a clear tone to a whisper.
class Glottis {
 public:
  explicit Glottis(std::uint64_t seed) : noise_(seed) {}
  float Next(double hz, float voicing, float breath);

 private:
  Osc osc_;
  OnePole soften_{5000};
  Rng noise_;
};

}  // namespace soundgen
