#include "Voices.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "Envelopes.h"
#include "Filters.h"
#include "Formants.h"
#include "Oscillators.h"

namespace soundgen {

namespace {

enum class Onset { None, H, Y, W, B, G };

// A syllable as it is spoken: how it starts, the vowel it glides through, and whether it is cut
// off by closed lips ("hup!").
struct Word {
  const char* name;
  Onset onset;
  Vowel from, to;
  bool stop = false;
};

constexpr Word kLaughs[] = {{"ha", Onset::H, Vowel::A, Vowel::A},
                            {"ho", Onset::H, Vowel::O, Vowel::O},
                            {"hee", Onset::H, Vowel::I, Vowel::I},
                            {"heh", Onset::H, Vowel::E, Vowel::E}};
constexpr Word kCheers[] = {{"yeah", Onset::Y, Vowel::Ae, Vowel::Uh},
                            {"woo", Onset::W, Vowel::U, Vowel::U},
                            {"hey", Onset::H, Vowel::E, Vowel::I},
                            {"yay", Onset::Y, Vowel::E, Vowel::I},
                            {"wo", Onset::W, Vowel::O, Vowel::U},
                            {"yo", Onset::Y, Vowel::O, Vowel::O}};
constexpr Word kGrunts[] = {{"hup", Onset::H, Vowel::Uh, Vowel::Uh, true},
                            {"ba", Onset::B, Vowel::A, Vowel::A},
                            {"go", Onset::G, Vowel::O, Vowel::U},
                            {"hi", Onset::H, Vowel::A, Vowel::I},
                            {"bop", Onset::B, Vowel::O, Vowel::O, true},
                            {"hah", Onset::H, Vowel::A, Vowel::A, true}};

enum class Contour { Rising, Falling, Hat, Bounce };

struct Syllable {
  Word word;
  double start, length;
  // Pitch in semitones from the voice's base: a glide from `from` to `to`, bowed up by `bend`.
  double from, to, bend;
  float loudness;
};

// The melody of the exclamation: where each syllable starts and how it moves. The last syllable
// carries the emphasis, the way an excited shout peaks and drops at its end.
void Shape(Syllable& s, Contour contour, int i, int n) {
  const bool last = i == n - 1;
  const double u = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
  double base = 0, glide = 0, bend = 0;
  switch (contour) {
    case Contour::Rising:
      base = -1 + 5 * u, glide = last ? -3 : 1, bend = last ? 4 : 0;
      break;
    case Contour::Falling:
      base = 5 - 6 * u, glide = last ? -4 : -1.5, bend = last ? 1 : 0;
      break;
    case Contour::Hat:
      base = 4 * std::sin(kPi * (i + 0.5) / n), glide = last ? -2 : 0, bend = 2;
      break;
    case Contour::Bounce:
      base = i % 2 ? 4 : 0, glide = i % 2 ? -2 : 2, bend = last ? 3 : 0;
      break;
  }
  s.from = base;
  s.to = base + glide;
  s.bend = bend;
}

std::vector<Syllable> Compose(const HeadVoice& head, Rng& rng) {
  const int mood = rng.Int(0, 2);
  const std::span<const Word> words = mood == 0 ? std::span<const Word>(kLaughs)
                                    : mood == 1 ? std::span<const Word>(kCheers)
                                                : std::span<const Word>(kGrunts);
  auto contour = static_cast<Contour>(rng.Int(0, 3));
  if (mood == 0 && rng.Chance(0.5)) contour = Contour::Falling;  // most laughs run downhill

  // The whole exclamation fits 0.6 to 1.2 s; higher voices talk a touch faster.
  const int n = head.syllables;
  const double budget = std::clamp((0.44 + 0.1 * n) * rng.Range(0.92, 1.08) * std::pow(head.pitch, -0.1), 0.5, 1.06);
  const double slot = budget / (n + 0.6);

  std::vector<Syllable> out;
  const Word* word = &words[rng.Int(0, static_cast<int>(words.size()) - 1)];
  double t = 0.02;
  for (int i = 0; i < n; ++i) {
    if (i > 0 && !rng.Chance(0.55)) word = &words[rng.Int(0, static_cast<int>(words.size()) - 1)];
    const bool last = i == n - 1;
    Syllable s{*word, t, (last ? 1.6 : 0.78) * slot, 0, 0, 0, 1.0f};
    if (word->stop && !last) s.length *= 0.75;  // clipped short by the closing lips
    Shape(s, contour, i, n);
    s.loudness = last ? 1.0f : static_cast<float>(rng.Range(0.75, 0.95));
    out.push_back(s);
    t += slot;
  }
  return out;
}

// The vowel heard at local time `tau` of a syllable: the glide out of its consonant, then its
// own diphthong across the middle.
Formants FormantsAt(const Syllable& s, double tau) {
  const Formants vowel = Blend(FormantsOf(s.word.from), FormantsOf(s.word.to),
                               Ramp(tau, 0.35 * s.length, 0.5 * s.length));
  switch (s.word.onset) {
    case Onset::Y: return Blend(FormantsOf(Vowel::I), vowel, Ramp(tau, 0, 0.09));
    case Onset::W: return Blend(FormantsOf(Vowel::U), vowel, Ramp(tau, 0, 0.09));
    case Onset::B: {
      // Closed lips pull every formant down; opening them lets the vowel bloom.
      Formants closed = FormantsOf(Vowel::U);
      for (double& hz : closed.hz) hz *= 0.8;
      return Blend(closed, vowel, Ramp(tau, 0, 0.04));
    }
    case Onset::G: return Blend(FormantsOf(Vowel::E), vowel, Ramp(tau, 0, 0.05));
    case Onset::H:
    case Onset::None: break;
  }
  return vowel;
}

// Voice loudness and breath noise through a syllable.
void Excitation(const Syllable& s, double tau, float& voicing, float& breath) {
  const Onset onset = s.word.onset;
  const double start = onset == Onset::H ? 0.04 : onset == Onset::G ? 0.018 : 0.0;
  const double attack = onset == Onset::B || onset == Onset::G ? 0.012 : 0.025;
  const double release = s.word.stop ? 0.012 : 0.07;
  voicing = Ramp(tau, start, attack) * (1 - Ramp(tau, s.length - release, release)) * s.loudness;
  // The "h" is breath through the already-shaped mouth, fading as the voice takes over.
  breath = onset == Onset::H ? 0.55f * Ramp(tau, -0.01, 0.02) * (1 - Ramp(tau, 0.03, 0.04)) * s.loudness : 0.0f;
}

// Consonant bursts that bypass the tract: the click of a "g", and the soft pops of a "b" and of
// the lips opening again after "hup".
float Burst(const Syllable& s, double tau, Rng& rng, Svf& shape) {
  double at = -1, hz = 0;
  if (s.word.onset == Onset::G) at = 0, hz = 2200;
  if (s.word.onset == Onset::B) at = 0, hz = 600;
  if (s.word.stop && tau > s.length) at = s.length + 0.03, hz = 1000;
  if (at < 0 || tau < at || tau > at + 0.04) return 0;
  shape.Set(hz, 1.2);
  const Svf::Out out = shape.Process(rng.White());
  const float sound = s.word.onset == Onset::G ? out.band : out.low;
  return 0.35f * s.loudness * sound * Perc(tau - at, 0.001, 0.005);
}

}  // namespace

Track Voice(const HeadVoice& head) {
  Rng rng(Seed(static_cast<std::uint64_t>(head.id), 0x7001ce));
  const std::vector<Syllable> syllables = Compose(head, rng);

  // Each head gets its own vocal size, breathiness and wobble on top of its pitch.
  const double base = 165 * head.pitch;
  const double size = rng.Range(1.06, 1.2) * std::pow(head.pitch, 0.35);
  const float breathiness = static_cast<float>(rng.Range(0.02, 0.08));
  const double vibrato = rng.Range(0.15, 0.45);
  const double vibratoHz = rng.Range(5, 7);

  Glottis glottis(Seed(head.id, 1));
  Tract tract;
  Svf burst;
  OnePole wander(3);  // slow pitch drift, so no two syllables are mechanically exact
  Rng noise(Seed(head.id, 2));

  const Syllable& lastSyllable = syllables.back();
  Track t(ToSamples(lastSyllable.start + lastSyllable.length + 0.1));
  std::size_t current = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    while (current + 1 < syllables.size() && time >= syllables[current + 1].start) ++current;
    const Syllable& s = syllables[current];
    const double tau = time - s.start;
    const double progress = std::clamp(tau / s.length, 0.0, 1.0);

    if (i % 16 == 0) tract.Set(FormantsAt(s, std::min(tau, s.length)), size);
    float voicing, breath;
    Excitation(s, tau, voicing, breath);
    const double semitones = s.from + (s.to - s.from) * progress + s.bend * std::sin(kPi * progress) +
                             vibrato * std::sin(2 * kPi * vibratoHz * time) + 8 * wander.Low(noise.White());
    const double hz = base * std::pow(2.0, semitones / 12);
    const float source = glottis.Next(hz, voicing, breath + breathiness * voicing);
    t[i] = tract.Process(source) + Burst(s, tau, noise, burst);
  }
  Finish(t, 0.003, 0.03);
  return t;
}

}  // namespace soundgen
