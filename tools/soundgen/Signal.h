#pragma once

#include <cstddef>
#include <vector>

// The sample buffers every generator works in, and the finishing steps they share.
namespace soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Track = std::vector<float>;

struct Stereo {
  Track left, right;
  std::size_t size() const { return left.size(); }
};

std::size_t ToSamples(double seconds);
float DbToGain(double db);

// Adds `src` into `dst` from `offset` on, growing `dst` when `src` runs past its end.
void Mix(Track& dst, const Track& src, std::size_t offset = 0, float gain = 1.0f);

// Places a mono sound in a stereo mix with a constant-power pan (-1 left .. 1 right), so a part
// keeps its loudness wherever it sits. With `looped`, `dst` is one period of a loop and whatever
// runs past its end carries on from its start, the way it will sound when the loop repeats;
// otherwise `dst` grows as Mix does.
void MixPanned(Stereo& dst, const Track& src, std::size_t offset, float gain, float pan, bool looped);

void Scale(Track& t, float gain);
float Peak(const Track& t);

// Removes any DC offset and rumble below the audible range; `loop` treats the track as one period
// of a repeating signal so the filter leaves no seam.
void RemoveDc(Track& t, bool loop = false);

// Raised-cosine fades; short ones take the click out of a hard start or end.
void FadeIn(Track& t, double seconds);
void FadeOut(Track& t, double seconds);

// Scales so the loudest sample sits at `peakDb` dBFS (silence stays silence).
void Normalise(Track& t, double peakDb = -1.0);
void Normalise(Stereo& s, double peakDb = -1.0);

// The last step of every one-shot effect: no DC, no click at either end, peak at -1 dBFS.
void Finish(Track& t, double fadeIn = 0.002, double fadeOut = 0.02);

// Turns a track a little longer than `length` into a seamless loop by cross-fading the overhang
// into the start. Suits noisy material (crowds) whose two ends are unrelated.
void FoldIntoLoop(Track& t, std::size_t length);

}  // namespace soundgen
