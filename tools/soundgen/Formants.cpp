#include "Formants.h"

#include <cmath>

namespace soundgen {

const Formants& FormantsOf(Vowel v) {
  // Classic averages from vowel measurements, with bandwidths a little wide for a softer,
  // rounder cartoon sound.
  static const Formants kA{{730, 1090, 2440, 3400}, {90, 110, 160, 250}};
  static const Formants kE{{530, 1840, 2480, 3500}, {80, 110, 160, 250}};
  static const Formants kI{{290, 2250, 3000, 3700}, {70, 120, 170, 250}};
  static const Formants kO{{500, 850, 2500, 3400}, {80, 100, 160, 250}};
  static const Formants kU{{310, 870, 2250, 3300}, {70, 100, 160, 250}};
  static const Formants kAe{{660, 1720, 2410, 3400}, {90, 110, 160, 250}};
  static const Formants kUh{{640, 1190, 2390, 3400}, {90, 110, 160, 250}};
  switch (v) {
    case Vowel::A: return kA;
    case Vowel::E: return kE;
    case Vowel::I: return kI;
    case Vowel::O: return kO;
    case Vowel::U: return kU;
    case Vowel::Ae: return kAe;
    case Vowel::Uh: return kUh;
  }
  return kA;
}

Formants Blend(const Formants& a, const Formants& b, double t) {
  Formants out;
  for (std::size_t i = 0; i < 4; ++i) {
    // Glide in the log domain: the ear hears formant moves as ratios, not hertz.
    out.hz[i] = a.hz[i] * std::pow(b.hz[i] / a.hz[i], t);
    out.bandwidth[i] = a.bandwidth[i] + (b.bandwidth[i] - a.bandwidth[i]) * t;
  }
  return out;
}

void Tract::Set(const Formants& f, double size) {
  for (std::size_t i = 0; i < stage_.size(); ++i) stage_[i].Set(f.hz[i] * size, f.bandwidth[i] * size);
  presence_.Set(f.hz[3] * size * 1.4, 0.8);
}

float Tract::Process(float x) {
  const float air = presence_.Band(x);
  for (Resonator& r : stage_) x = r.Process(x);
  return x + 0.1f * air;
}

float Glottis::Next(double hz, float voicing, float breath) {
  // A falling saw has the sharp closing edge of a glottal pulse; the low-pass gives it the
  // gentler spectral slope of a relaxed voice.
  const float buzz = soften_.Low(-osc_.Saw(hz));
  return voicing * buzz + breath * noise_.White();
}

}  // namespace soundgen
