/*
 * Two one-shot jingles written as step patterns. Each sets up its patches, lays parts onto a Song
 * as long as its patterns, and passes it to Finished, which mixes it down to a mono clip of fixed
 * length. Parts line up by step position, so changing one note's length shifts the rest of that
 * line against the others.
 */
#include "Effects.h"
#include "Instruments.h"
#include "Oscillators.h"
#include "Sequencer.h"
#include "Sounds.h"

namespace soundgen {

namespace {

Instrument With(const Patch& patch) {
  // The patch is captured by copy, so the instrument stays valid after the caller's local Patch is
  // gone.
  return [patch](double hz, double seconds, std::uint64_t seed) { return Play(patch, hz, seconds, seed); };
}

Track Finished(Song& song, double seconds) {
  Track t = ToMono(song.Master(Reverb(0.6, 0.4, 0.8), 3, 0.3f, 0.6));
  // Pads with silence or cuts to the exact length first, so that Finish works on the clip's real
  // end.
  t.resize(ToSamples(seconds), 0.0f);
  Finish(t, 0.002, 0.25);
  return t;
}

}  // namespace

Track MatchWon() {
  // A brass fanfare: a running pickup to a held top C, timpani underneath, and a twinkle of
  // bells climbing over the last chord.
  Patch brass;
  brass.saw = 1, brass.unison = 3, brass.detuneCents = 8;
  brass.cutoff = 900, brass.cutoffEnv = 3500, brass.cutoffDecay = 0.15, brass.resonance = 1.0;
  brass.attack = 0.015, brass.decay = 0.4, brass.sustain = 0.75, brass.release = 0.18;
  brass.scoopCents = 40, brass.scoopTime = 0.04;
  brass.vibratoHz = 5.5, brass.vibratoCents = 12, brass.vibratoDelay = 0.3;
  const FmPatch bell{3.5, 1.0, 0.08, 0.001, 0.35};

  Song song(150, 20, false);
  // The lengths fill the song's 20 steps: 1+1+1+3+2+2+10. After the pickup, notes start on steps
  // 3, 6, 8 and 10, the same steps as the stabs and bass.
  song.Melody("G4 C5 E5 G5:3 E5:2 G5:2 C6:10", With(brass), {0.8f, 0.0f, 0.3f, 0.0f, 0.95f});
  song.Stabs("C:6 Am:2 G:2 C:10", "...x--x-x-x---------", With(brass), 55, {0.6f, 0.0f, 0.3f, 0.0f, 0.95f});
  song.Bass("C:6 Am:2 G:2 C:10", "...R--R-5-R---------", With(brass), 36, {0.5f, 0.0f, 0.2f, 0.0f, 0.95f});
  song.Drums("...X..x.x.X.........", [](std::uint64_t) { return Tom(65, 0.5); }, {0.7f, 0.0f, 0.3f});
  song.Drums("..ooxoox.oX.........", SnareDrum, {0.35f, 0.0f, 0.3f});
  song.Drums("..........X.........", Crash, {0.3f, 0.0f, 0.3f});
  song.Arpeggio("C:20", "..........xxxxxxx...",
                [&](double hz, double, std::uint64_t) { return PlayFm(bell, hz, 0.6); }, 84,
                {0.25f, 0.3f, 0.4f, 0.3f});
  return Finished(song, 2.5);
}

Track MatchLost() {
  // A muted trombone sliding down by semitones, the last note sagging and wobbling, a tuba
  // doubling it below.
  Patch trombone;
  trombone.saw = 0.7f, trombone.square = 0.3f, trombone.pulseWidth = 0.45;
  trombone.unison = 2, trombone.detuneCents = 5;
  trombone.cutoff = 650, trombone.cutoffEnv = 1800, trombone.cutoffDecay = 0.12, trombone.resonance = 1.2;
  trombone.attack = 0.03, trombone.decay = 0.25, trombone.sustain = 0.8, trombone.release = 0.12;
  trombone.scoopCents = 60, trombone.scoopTime = 0.06;
  trombone.drive = 0.5f;
  // Copied once the trombone is fully set up, so the two differ in vibrato alone.
  Patch wobbling = trombone;
  wobbling.vibratoHz = 5, wobbling.vibratoCents = 40, wobbling.vibratoDelay = 0.25;

  Song song(120, 18, false);
  const Part lead{0.8f, 0.0f, 0.25f, 0.0f, 0.92f};
  song.Melody("G4:3 F#4:3 F4:3 .:9", With(trombone), lead);
  // Nine steps of rest cover the first line's 3+3+3, so the last note can have its own patch.
  song.Melody(".:9 E4:9", With(wobbling), lead);
  song.Melody("G3:3 F#3:3 F3:3 E3:9", With(trombone), {0.45f, 0.0f, 0.2f, 0.0f, 0.92f});
  song.Drums(".........X........", [](std::uint64_t) { return Tom(55, 0.4); }, {0.5f, 0.0f, 0.3f});
  return Finished(song, 2.5);
}

}  // namespace soundgen
