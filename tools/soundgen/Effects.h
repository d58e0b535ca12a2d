#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "Filters.h"
#include "Signal.h"

// Room and echo effects, and the helpers that apply them to one-shots and to loops.
namespace soundgen {

// A Schroeder-Moorer reverb in the Freeverb layout: eight damped combs in parallel feeding four
// all-passes, with the right channel's delays slightly longer so the room sounds wide.
class Reverb {
 public:
  // `size` 0..1 sets the decay time, `damping` 0..1 how quickly high frequencies die away,
  // `scale` the room's dimensions (1 = a hall, 0.3 = a small room).
  Reverb(double size, double damping, double scale = 1.0);

  std::pair<float, float> Process(float left, float right);

 private:
  struct Line {
    std::vector<float> buffer;
    std::size_t pos = 0;
    float filter = 0;
  };
  struct Channel {
    std::array<Line, 8> combs;
    std::array<Line, 4> allpasses;
  };
  float Run(Channel& ch, float in);

  Channel left_, right_;
  float feedback_, damping_;
};

// A feedback echo whose repeats grow darker, like tape.
class Echo {
 public:
  Echo(double seconds, double feedback, double toneHz = 3500);
  float Process(float x);  // returns the echoes only

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
  float feedback_;
  OnePole tone_;
};

// Mixes a reverb of a mono one-shot into it, extending the track by `tail` seconds.
void AddRoom(Track& t, Reverb room, float wet, double tail);

// Runs a stateful effect over one period of a loop twice and keeps the second pass: the tail
// from the loop's end is then already ringing at its start, so the loop joins without a seam.
template <class Fx>
void ProcessLooped(Track& t, Fx&& fx) {
  for (float x : t) fx(x);
  for (float& x : t) x = fx(x);
}

template <class Fx>
void ProcessLooped(Stereo& s, Fx&& fx) {
  for (std::size_t i = 0; i < s.size(); ++i) fx(s.left[i], s.right[i]);
  for (std::size_t i = 0; i < s.size(); ++i) std::tie(s.left[i], s.right[i]) = fx(s.left[i], s.right[i]);
}

// Rounds off peaks above `threshold` (0..1 of full scale) instead of cutting them: a memoryless
// soft knee that lets a mix be louder without audible clipping.
void SoftLimit(Track& t, float threshold);

}  // namespace soundgen
