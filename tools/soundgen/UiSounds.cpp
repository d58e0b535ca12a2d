#include <cmath>

#include "Effects.h"
#include "Envelopes.h"
#include "Filters.h"
#include "Instruments.h"
#include "Oscillators.h"
#include "Sounds.h"

namespace soundgen {

Track ButtonClick() {
  // A tiny tick and a short bright blip falling in pitch: crisp, never piercing.
  Rng rng(Seed(21));
  Osc blip, body;
  Svf tick;
  tick.Set(5000, 0.7);
  Track t(ToSamples(0.08));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double hz = 1200 + 900 * std::exp(-time / 0.008);
    t[i] = 0.6f * blip.Sine(hz) * Perc(time, 0.0005, 0.012) +
           0.4f * body.Sine(420) * Perc(time, 0.0005, 0.01) +
           0.35f * tick.High(rng.White()) * Perc(time, 0.0002, 0.0015);
  }
  Finish(t, 0.0005, 0.02);
  return t;
}

Track Coin() {
  // Two quick notes a fourth apart, a square wave softened at the top, with a bell's glint.
  Patch chip;
  chip.square = 0.7f, chip.triangle = 0.5f;
  chip.cutoff = 6000, chip.attack = 0.002, chip.decay = 0.12, chip.sustain = 0.3, chip.release = 0.05;
  FmPatch glint{3.5, 1.5, 0.05, 0.001, 0.12};
  Track t;
  Mix(t, Play(chip, NoteHz(83), 0.06), 0, 0.6f);  // B5
  const std::size_t second = ToSamples(0.065);
  Mix(t, Play(chip, NoteHz(88), 0.28), second, 0.6f);  // E6
  Mix(t, PlayFm(glint, NoteHz(100), 0.3), second, 0.3f);
  AddRoom(t, Reverb(0.4, 0.5, 0.4), 0.15f, 0.05);
  t.resize(ToSamples(0.4), 0.0f);
  Finish(t, 0.0005, 0.06);
  return t;
}

Track Jump() {
  // A spring: a pitch that shoots up and wobbles, with a breath of air rushing past.
  Rng rng(Seed(22));
  Osc tone;
  Svf whoosh;
  Track t(ToSamples(0.3));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double rise = 1 - std::exp(-time / 0.07);
    const double wobble = 1 + 0.08 * std::sin(2 * kPi * 26 * time) * std::exp(-time / 0.12);
    const double hz = (190 + 430 * rise) * wobble;
    whoosh.Set(700 + 2600 * rise, 1.5);
    t[i] = tone.Triangle(hz) * Perc(time, 0.004, 0.11) + 0.25f * whoosh.Band(rng.White()) * Perc(time, 0.02, 0.06);
  }
  Finish(t, 0.001, 0.05);
  return t;
}

Track Upgrade() {
  // A quick major arpeggio climbing two octaves, then a shower of high glints.
  Patch pluck;
  pluck.square = 0.5f, pluck.triangle = 0.6f, pluck.pulseWidth = 0.3;
  pluck.cutoff = 2500, pluck.cutoffEnv = 5000, pluck.cutoffDecay = 0.08;
  pluck.attack = 0.002, pluck.decay = 0.15, pluck.sustain = 0.25, pluck.release = 0.2;
  Track t;
  const int notes[] = {72, 76, 79, 84, 88, 91};  // C5 E5 G5 C6 E6 G6
  for (int n = 0; n < 6; ++n) Mix(t, Play(pluck, NoteHz(notes[n]), n == 5 ? 0.3 : 0.1, Seed(23, n)), ToSamples(0.06 * n), 0.5f);
  Rng rng(Seed(24));
  const FmPatch glint{3.5, 1.2, 0.04, 0.001, 0.08};
  for (int k = 0; k < 9; ++k)
    Mix(t, PlayFm(glint, rng.Range(2500, 6000), 0.2), ToSamples(0.3 + 0.045 * k + rng.Range(0, 0.02)),
        static_cast<float>(0.25 * (1 - k / 12.0)));
  AddRoom(t, Reverb(0.6, 0.4, 0.6), 0.2f, 0.1);
  t.resize(ToSamples(0.8), 0.0f);
  Finish(t, 0.0005, 0.12);
  return t;
}

}  // namespace soundgen
