#include <string>
#include <utility>

#include "Crowd.h"
#include "Effects.h"
#include "Instruments.h"
#include "Sequencer.h"
#include "Sounds.h"

// The three music loops. Each is eight bars at a fixed tempo and is rendered as a loop (see
// Sequencer.h), so it repeats without a seam.
namespace soundgen {

namespace {

constexpr int kBars = 8;
constexpr int kSteps = kBars * 16;

Instrument With(const Patch& patch) {
  return [patch](double hz, double seconds, std::uint64_t seed) { return Play(patch, hz, seconds, seed); };
}

// A bell or mallet lets each note ring on past its written length; `transpose` multiplies the pitch.
Instrument With(const FmPatch& patch, double transpose = 1) {
  return [patch, transpose](double hz, double seconds, std::uint64_t) {
    return PlayFm(patch, hz * transpose, seconds + patch.decay);
  };
}

// Drums whose sound never changes are rendered once and reused for every hit.
DrumSound Fixed(Track sound) {
  return [sound = std::move(sound)](std::uint64_t) { return sound; };
}

DrumSound ClosedHat() {
  return [](std::uint64_t seed) { return HiHat(false, seed); };
}

// `bar` played `times` times, then `last`: a groove with a fill at the end of the loop.
std::string ThenFill(std::string_view bar, std::string_view last, int times = kBars - 1) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bar;
  return out + std::string(last);
}

// One hit at the top of the loop.
std::string Once() { return "X" + std::string(kSteps - 1, '.'); }

Patch Bass() {
  Patch p;
  p.saw = 0.5f, p.square = 0.5f, p.sub = 0.5f;
  p.cutoff = 300, p.cutoffEnv = 1200, p.cutoffDecay = 0.08, p.resonance = 1.1;
  p.attack = 0.003, p.decay = 0.15, p.sustain = 0.6, p.release = 0.05;
  return p;
}

Patch Pad() {
  Patch p;
  p.saw = 1, p.unison = 4, p.detuneCents = 14;
  p.cutoff = 1400, p.resonance = 0.6;
  p.attack = 0.15, p.decay = 0.5, p.sustain = 0.8, p.release = 0.4;
  return p;
}

Patch Pluck() {
  Patch p;
  p.saw = 0.6f, p.square = 0.4f, p.unison = 2, p.detuneCents = 6;
  p.cutoff = 900, p.cutoffEnv = 3000, p.cutoffDecay = 0.06;
  p.attack = 0.002, p.decay = 0.12, p.sustain = 0.2, p.release = 0.06;
  return p;
}

}  // namespace

Stereo MenuMusic1() {
  // Sunny and bouncy: a chiptune-flavoured lead over off-beat plucks, 120 BPM in C major.
  constexpr auto chords = "C:16 G:16 Am:16 F:16 C:16 G:16 F:16 G:16";
  Song song(120, kSteps, true);

  Patch lead;
  lead.triangle = 0.7f, lead.square = 0.35f;
  lead.cutoff = 2800, lead.cutoffEnv = 1500, lead.cutoffDecay = 0.15;
  lead.attack = 0.005, lead.decay = 0.2, lead.sustain = 0.6, lead.release = 0.08;
  lead.vibratoHz = 5.5, lead.vibratoCents = 10, lead.vibratoDelay = 0.15;
  song.Melody("E5:2 G5:2 C6:3 B5:1 C6:2 G5:2 E5:4 | D5:2 G5:2 B5:3 A5:1 G5:4 .:4 |"
              "C6:2 B5:2 A5:2 E5:2 A5:3 G5:1 A5:2 C6:2 | A5:3 G5:1 F5:2 A5:2 C6:4 .:4 |"
              "E5:2 G5:2 C6:3 B5:1 C6:2 D6:2 E6:4 | D6:2 B5:2 G5:2 B5:2 D6:4 .:4 |"
              "C6:2 A5:2 F5:2 A5:2 C6:3 A5:1 C6:2 D6:2 | B5:4 G5:2 A5:2 B5:2 D6:2 .:4",
              With(lead), {0.42f, 0.1f, 0.25f, 0.2f, 0.9f});
  song.Stabs(chords, "..x-..x-..x-..x-", With(Pluck()), 55, {0.4f, -0.3f, 0.3f, 0.0f, 0.8f});
  song.Stabs(chords, "x---------------", With(Pad()), 55, {0.16f, 0.3f, 0.5f, 0.0f, 1.0f});
  song.Bass(chords, "R..RO..RR..5O.5.", With(Bass()), 36, {0.55f, 0.0f, 0.05f, 0.0f, 0.8f});

  song.Drums("X.....x.X.......|X.....x.X...x...", Fixed(KickDrum()), {0.8f});
  song.Drums(ThenFill("....X.......X...", "....X.....o.XoXX"), SnareDrum, {0.45f, 0.0f, 0.25f});
  song.Drums("x.o.x.o.x.o.x.ox", ClosedHat(), {0.22f, 0.35f, 0.1f});
  song.Drums(Once(), Crash, {0.25f, -0.2f, 0.3f});
  return song.Master(Reverb(0.6, 0.45, 0.9), 3, 0.3f);
}

Stereo MenuMusic2() {
  // Bright synth-pop: four on the floor, a sparkling arpeggio and a plucked hook with a bell
  // an octave above, 125 BPM in G major.
  constexpr auto chords = "G:16 Em:16 C:16 D:16 G:16 Em:16 C:8 D:8 G:16";
  Song song(125, kSteps, true);

  Patch hook;
  hook.square = 0.8f, hook.saw = 0.3f, hook.pulseWidth = 0.25;
  hook.cutoff = 1200, hook.cutoffEnv = 4000, hook.cutoffDecay = 0.1;
  hook.attack = 0.003, hook.decay = 0.25, hook.sustain = 0.4, hook.release = 0.12;
  constexpr auto melody =
      "D5:2 B4:2 D5:2 G5:4 F#5:2 G5:2 A5:2 | B5:3 A5:1 G5:2 E5:2 .:2 E5:2 G5:2 B5:2 |"
      "C6:4 B5:2 A5:2 G5:2 E5:2 G5:2 A5:2 | F#5:4 A5:4 D5:4 .:4 |"
      "D5:2 B4:2 D5:2 G5:4 F#5:2 G5:2 B5:2 | D6:3 B5:1 G5:2 E5:2 .:2 G5:2 B5:2 D6:2 |"
      "E6:4 D6:2 C6:2 B5:2 A5:2 F#5:4 | G5:6 .:2 D5:2 E5:2 F#5:2 A5:2";
  song.Melody(melody, With(hook), {0.38f, -0.1f, 0.3f, 0.25f, 0.85f});
  song.Melody(melody, With(FmPatch{3.5, 0.8, 0.1, 0.002, 0.3}, 2), {0.12f, 0.2f, 0.4f, 0.2f});

  song.Arpeggio(chords, "xxxxxxxxxxxxxxxx", With(FmPatch{2.0, 1.2, 0.05, 0.001, 0.15}), 67,
                {0.16f, 0.4f, 0.3f, 0.2f});
  Patch pad = Pad();
  pad.cutoff = 2000;
  song.Stabs(chords, "x-------x-------", With(pad), 55, {0.15f, -0.3f, 0.5f, 0.0f, 1.0f});
  Patch bass = Bass();
  bass.saw = 1, bass.square = 0, bass.sub = 0.6f, bass.cutoff = 250, bass.cutoffEnv = 1600;
  bass.cutoffDecay = 0.07, bass.resonance = 1.3;
  song.Bass(chords, "R.O.R.O.R.O.R.O.", With(bass), 36, {0.5f, 0.0f, 0.05f, 0.0f, 0.7f});

  song.Drums("X...X...X...X...", Fixed(KickDrum()), {0.8f});
  song.Drums(ThenFill("....X.......X...", "....X.......X.XX"), Clap, {0.4f, 0.0f, 0.3f});
  song.Drums("x..ox..ox..ox..o", ClosedHat(), {0.2f, -0.35f, 0.1f});
  song.Drums("..x...x...x...x.", [](std::uint64_t s) { return HiHat(true, s); }, {0.12f, 0.35f, 0.15f});
  song.Drums(Once(), Crash, {0.25f, 0.2f, 0.3f});
  return song.Master(Reverb(0.65, 0.4, 0.9), 3, 0.32f);
}

Stereo MatchMusic() {
  // Driving and tense, to sit under the match: a dotted riff over pounding eighths, the crowd
  // clapping on the backbeat and shouting "hey!" every other bar, 128 BPM in E minor.
  constexpr auto chords = "Em:16 Em:16 C:16 D:16 Em:16 Em:16 C:16 B:16";
  Song song(128, kSteps, true);

  Patch riff;
  riff.saw = 0.7f, riff.square = 0.3f, riff.unison = 2, riff.detuneCents = 8;
  riff.cutoff = 1800, riff.cutoffEnv = 2500, riff.cutoffDecay = 0.12;
  riff.attack = 0.003, riff.decay = 0.2, riff.sustain = 0.5, riff.release = 0.08, riff.drive = 0.5f;
  song.Melody("E4:3 E4:3 G4:2 A4:3 G4:3 E4:2 | E4:3 E4:3 G4:2 B4:3 A4:3 G4:2 |"
              "C5:3 B4:3 G4:2 E4:3 G4:3 C5:2 | D5:3 C5:3 A4:2 F#4:3 A4:3 D5:2 |"
              "E4:3 E4:3 G4:2 A4:3 G4:3 E4:2 | E4:3 E4:3 G4:2 B4:3 A4:3 G4:2 |"
              "C5:3 B4:3 G4:2 E4:3 G4:3 C5:2 | D#5:3 B4:3 F#4:2 D#4:3 F#4:3 B4:2",
              With(riff), {0.32f, 0.2f, 0.2f, 0.15f, 0.85f});

  Patch power;
  power.saw = 1, power.unison = 3, power.detuneCents = 10;
  power.cutoff = 1500, power.cutoffEnv = 2500, power.cutoffDecay = 0.1, power.drive = 2.0f;
  power.attack = 0.003, power.decay = 0.2, power.sustain = 0.5, power.release = 0.05;
  song.Stabs(chords, "x--.x--.x-.x--..", With(power), 52, {0.28f, -0.35f, 0.2f, 0.0f, 0.85f});
  Patch bass = Bass();
  bass.saw = 0.8f, bass.square = 0.4f, bass.cutoff = 400, bass.cutoffEnv = 1400, bass.drive = 1.0f;
  bass.decay = 0.1, bass.release = 0.03;
  song.Bass(chords, "R.R.R.R.R.R.O.R.", With(bass), 36, {0.5f, 0.0f, 0.0f, 0.0f, 0.7f});

  song.Drums(ThenFill("X...X...X...X...", "X...X...X.X.X.XX"), Fixed(KickDrum()), {0.8f});
  song.Drums(ThenFill("....X.......X...", "....X...X.o.XoXX"), SnareDrum, {0.45f, 0.0f, 0.25f});
  song.Drums("XoxoXoxoXoxoXoxo", ClosedHat(), {0.18f, 0.3f, 0.1f});
  song.Drums(ThenFill(std::string(16, '.'), "............x.xx"),
             [](std::uint64_t) { return Tom(110, 0.2); }, {0.4f, -0.3f, 0.2f});
  song.Drums(Once(), Crash, {0.25f, -0.2f, 0.3f});

  // The stadium: a crowd bed folded into a loop of exactly the song's length, hand claps with
  // the snare, and a shout on the last beat of every second bar.
  Track crowd = Crowd(static_cast<double>(song.Length()) / kRate + 1.0, [](double) { return 0.45; }, 0xc0ffee);
  FoldIntoLoop(crowd, song.Length());
  song.Add(crowd, 0, {0.5f, 0.0f, 0.1f});
  song.Drums("....X.......X...", CrowdClap, {0.25f, 0.15f, 0.2f});
  song.Drums(std::string(16, '.') + "............X...",
             [](std::uint64_t s) { return CrowdShout(Vowel::E, 170, 0.26, s); }, {0.5f, 0.0f, 0.3f});
  return song.Master(Reverb(0.65, 0.45, 1.0), 3, 0.25f);
}

}  // namespace soundgen
