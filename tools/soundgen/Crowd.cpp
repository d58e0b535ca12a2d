#include "Crowd.h"

#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "Envelopes.h"
#include "Filters.h"
#include "Oscillators.h"

namespace soundgen {

namespace {

constexpr Vowel kCrowdVowels[] = {Vowel::A, Vowel::O, Vowel::E, Vowel::Ae, Vowel::U, Vowel::Uh};

// One person's shout: a rough voice holding a vowel, its pitch sliding by `glide` semitones.
Track Shout(double seconds, double hz, Vowel vowel, double glide, double size, std::uint64_t seed) {
  Rng rng(seed);
  Glottis glottis(Seed(seed, 1));
  Tract tract;
  tract.Set(FormantsOf(vowel), size);
  const double attack = rng.Range(0.04, 0.12), release = std::min(0.25, seconds / 2);
  const double vibratoHz = rng.Range(4, 7);
  Track t(ToSamples(seconds));
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double u = time / seconds;
    const double f = hz * std::pow(2.0, (glide * u + 0.3 * std::sin(2 * kPi * vibratoHz * time)) / 12);
    const float env = Ramp(time, 0, attack) * (1 - Ramp(time, seconds - release, release));
    // Shouting voices are hoarse: plenty of breath rides on the buzz.
    t[i] = env * tract.Process(glottis.Next(f, 1.0f, 0.35f));
  }
  return t;
}

// A voice from the crowd: men, women and children in roughly stadium proportions.
double CrowdPitch(Rng& rng) {
  const double who = rng.Uniform();
  if (who < 0.55) return rng.Range(105, 175);
  if (who < 0.9) return rng.Range(185, 290);
  return rng.Range(260, 380);
}

}  // namespace

Track Crowd(double seconds, const std::function<double(double)>& energy, std::uint64_t seed) {
  // Rendered with a lead-in that is dropped, so the clip opens on a crowd already in full voice.
  const double lead = 0.8;
  const std::size_t leadSamples = ToSamples(lead);
  auto energyAt = [&](double t) { return std::clamp(energy(std::max(0.0, t - lead)), 0.0, 1.0); };
  Track bed(ToSamples(seconds + lead), 0.0f);

  // The murmur: pink noise in the band of voices, brighter and louder as the crowd heats up,
  // breathing slowly as groups in the stands rise and fall.
  PinkNoise pink(Seed(seed, 1));
  PinkNoise rumbleNoise(Seed(seed, 2));
  Svf high, low;
  OnePole rumble(110);
  Rng rng(Seed(seed, 3));
  const double phase1 = rng.Uniform(), phase2 = rng.Uniform();
  for (std::size_t i = 0; i < bed.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double e = energyAt(t);
    if (i % 32 == 0) {
      high.Set(220, 0.6);
      low.Set(1100 + 2600 * e, 0.6);
    }
    const double swell = 1 + 0.18 * std::sin(2 * kPi * (0.31 * t + phase1)) + 0.12 * std::sin(2 * kPi * (0.73 * t + phase2));
    bed[i] = static_cast<float>((0.3 + 0.7 * e) * swell) * low.Low(high.High(pink.Next())) * 1.3f +
             0.25f * rumble.Low(rumbleNoise.Next());
  }

  // The shouts: scattered in time, more of them and higher when the energy is up.
  const double busiest = 40;
  for (double t = 0; t < seconds + lead;) {
    t += -std::log(1 - rng.Uniform()) / busiest;
    const double e = energyAt(t);
    if (!rng.Chance((5 + 35 * e) / busiest)) continue;
    const double length = rng.Range(0.25, 1.1);
    const double hz = CrowdPitch(rng) * (1 + 0.3 * e);
    const Vowel vowel = kCrowdVowels[rng.Int(0, 5)];
    const double glide = rng.Range(-4, 5);
    const float level = static_cast<float>(rng.Range(0.25, 1.0) * (0.4 + 0.6 * e) * 0.12);
    Mix(bed, Shout(length, hz, vowel, glide, rng.Range(0.95, 1.25), rng.Next()), ToSamples(t), level);
  }
  bed.erase(bed.begin(), bed.begin() + static_cast<std::ptrdiff_t>(leadSamples));
  bed.resize(ToSamples(seconds));
  return bed;
}

Track CrowdClap(std::uint64_t seed) {
  Rng rng(seed);
  Track t(ToSamples(0.16), 0.0f);
  for (int person = 0; person < 40; ++person) {
    Svf band;
    band.Set(rng.Range(900, 2400), 1.4);
    const double decay = rng.Range(0.005, 0.012);
    const float level = static_cast<float>(rng.Range(0.4, 1.0));
    const std::size_t at = ToSamples(std::clamp(0.03 + 0.012 * rng.Normal(), 0.0, 0.08));
    for (std::size_t i = 0; at + i < t.size(); ++i)
      t[at + i] += level * band.Band(rng.White()) * Perc(static_cast<double>(i) / kRate, 0.0004, decay);
  }
  FadeOut(t, 0.02);
  return t;
}

Track CrowdShout(Vowel vowel, double hz, double seconds, std::uint64_t seed) {
  Rng rng(seed);
  Track t;
  for (int person = 0; person < 16; ++person) {
    const double pitch = hz * (rng.Chance(0.3) ? 2 : 1) * (1 + 0.03 * rng.Normal());
    const std::size_t at = ToSamples(std::max(0.0, 0.02 + 0.015 * rng.Normal()));
    Mix(t, Shout(seconds, pitch, vowel, -1.5, rng.Range(1.0, 1.2), rng.Next()), at, 0.12f);
  }
  return t;
}

Track StadiumAmbience(const StadiumCrowd& crowd, int index) {
  const double seconds = 2.0;
  const std::uint64_t seed = Seed(0x57ad, static_cast<std::uint64_t>(index));
  Track t = Crowd(seconds, [&](double) { return 0.25 + 0.6 * crowd.roar; }, seed);
  Scale(t, static_cast<float>(crowd.roar));

  // Each stadium chants its own way: the vowel, the pitch and the rhythm come from its index.
  const Vowel vowel = kCrowdVowels[index % 4];
  const double hz = 150 + 25 * (index % 5);
  const int style = index % 3;
  const double beat = 1 / crowd.chant;
  const int shoutEvery = crowd.chant > 2.5 ? 4 : 2;
  int k = 0;
  for (double at = 0.1; at < seconds - 0.2; at += beat, ++k) {
    Mix(t, CrowdClap(Seed(seed, 10 + k)), ToSamples(at), 0.5f);
    if (style == 2 && at + beat / 2 < seconds - 0.2) Mix(t, CrowdClap(Seed(seed, 100 + k)), ToSamples(at + beat / 2), 0.35f);
    if (style == 1) {
      // A two-note chant on every beat, alternating low and high.
      Mix(t, CrowdShout(vowel, hz * (k % 2 ? 1.26 : 1.0), std::min(0.3, beat * 0.8), Seed(seed, 200 + k)),
          ToSamples(at), 0.6f);
    } else if (k % shoutEvery == 0) {
      Mix(t, CrowdShout(vowel, hz * 1.2, 0.26, Seed(seed, 200 + k)), ToSamples(at), 0.7f);
    }
  }
  t.resize(ToSamples(seconds), 0.0f);
  RemoveDc(t);
  FadeIn(t, 0.03);
  FadeOut(t, 0.35);
  return t;
}

Track GoalCheer() {
  const double seconds = 3.0;
  // The crowd erupts within a third of a second, holds its breath's worth, then dies away.
  auto energy = [](double t) { return 0.35 + 0.65 * Ramp(t, 0, 0.3) - 0.45 * Ramp(t, 1.2, 1.6); };
  Track t = Crowd(seconds, energy, 0x60a1);
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double swell = 0.15 + 0.85 * Ramp(time, 0, 0.35);
    const double fade = 1 - Ramp(time, 1.1, seconds - 1.1);
    t[i] *= static_cast<float>(swell * fade);
  }
  AddRoom(t, Reverb(0.7, 0.5, 1.0), 0.25f, 0.0);
  Finish(t, 0.01, 0.2);
  return t;
}

}  // namespace soundgen
