#pragma once

#include <cstdint>

#include "Signal.h"

// Synth voices and a drum kit. Each call renders one note, from its attack to the end of its
// release, ready to be mixed wherever it falls.
namespace soundgen {

// A subtractive voice: mixed oscillators through a resonant low-pass with its own envelope.
struct Patch {
  // Oscillator mix; `sub` is a square an octave below.
  float saw = 0, square = 0, triangle = 0, sine = 0, sub = 0;
  double pulseWidth = 0.5;
  // Several copies spread across `detuneCents` thicken pads and leads.
  int unison = 1;
  double detuneCents = 0;
  // Low-pass cutoff; `cutoffEnv` hertz are added at the attack and fall away over `cutoffDecay`.
  double cutoff = 3000, cutoffEnv = 0, cutoffDecay = 0.2, resonance = 0.7;
  double attack = 0.005, decay = 0.3, sustain = 0.7, release = 0.1;
  // Vibrato fades in after `vibratoDelay`, as a player would add it to a held note.
  double vibratoHz = 0, vibratoCents = 0, vibratoDelay = 0.15;
  // The note starts `scoopCents` flat and slides up over `scoopTime`, like a brass player's lip.
  double scoopCents = 0, scoopTime = 0.05;
  float drive = 0;  // tanh saturation
};

// `seconds` is how long the note is held; the result also holds the release.
Track Play(const Patch& patch, double hz, double seconds, std::uint64_t seed = 0);

// Two-operator FM, for bells, mallets and glints: the modulator's depth falls away quickly, so
// the attack is bright and metallic and the tail a pure tone.
struct FmPatch {
  double ratio = 1, index = 1, indexDecay = 0.3;
  double attack = 0.002, decay = 0.5;
};

Track PlayFm(const FmPatch& patch, double hz, double seconds);

Track KickDrum();
Track SnareDrum(std::uint64_t seed);
Track Clap(std::uint64_t seed);
Track HiHat(bool open, std::uint64_t seed);
Track Crash(std::uint64_t seed);
// A tuned drum; a long `decay` makes a timpani.
Track Tom(double hz, double decay = 0.25);

}  // namespace soundgen
