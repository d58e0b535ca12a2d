#pragma once

#include <cstdint>
#include <functional>

#include "Formants.h"
#include "Signal.h"

// A stadium full of people, for the goal cheer, the stadium previews and the match music.
namespace soundgen {

// A crowd: a broad murmur plus dozens of overlapping shouted vowels. `energy(t)` 0..1 sets,
// moment by moment, how many are shouting, how high and how loud.
Track Crowd(double seconds, const std::function<double(double)>& energy, std::uint64_t seed);

// Many people clapping once together: dozens of claps smeared over a few tens of milliseconds.
Track CrowdClap(std::uint64_t seed);

// The crowd shouting one chant syllable ("hey!", "oh!") in rough unison.
Track CrowdShout(Vowel vowel, double hz, double seconds, std::uint64_t seed);

struct StadiumCrowd {
  double roar;   // 0..1, loudness of the crowd's murmur
  double chant;  // beats per second of the clapping and chanting
};

// The clip played when a stadium is picked. Each stadium chants in its own way; `index` picks it.
Track StadiumAmbience(const StadiumCrowd& crowd, int index);

// The roar after a goal: swells in a moment and dies away over three seconds.
Track GoalCheer();

}  // namespace soundgen
