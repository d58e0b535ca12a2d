#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "Effects.h"
#include "Signal.h"

// Music written as text and rendered onto a bar grid: 4/4, sixteen steps to the bar.
//
//   notes    "E5:2 G5:2 .:4"      a note name (C4 is middle C; '#' sharp, 'b' flat) or '.' for a
//                                 rest, then how many steps it lasts (1 when left out)
//   chords   "C:16 Am:16 F:8 G:8" root, then "", "m", "5", "7", "m7", "maj7", "sus2" or "sus4"
//   drums    "x...x...X...x.o."   one character per step: 'X' accent, 'x' hit, 'o' ghost, '.' rest
//   bass     "R.R.5.O-"           per step, relative to the chord: 'R' root, '3' third, '5' fifth,
//                                 'O' octave, '-' holds the note before, '.' rest
//   stabs and arpeggios "x-.x"    'x' plays the chord (or its next tone), '-' holds, '.' rest
//
// Bars may be separated by '|' and spaces in the step patterns. A pattern shorter than the song
// repeats. In a loop, notes ringing past the end carry on at the start, and the effects are run
// round the loop, so the last bar joins the first without a seam.
namespace soundgen {

using Instrument = std::function<Track(double hz, double seconds, std::uint64_t seed)>;
using DrumSound = std::function<Track(std::uint64_t seed)>;

// How a part sits in the mix.
struct Part {
  float gain = 1, pan = 0;
  float reverb = 0, echo = 0;  // sends to the shared room and echo
  float gate = 0.9f;           // how much of each written length a note is held
};

// A MIDI note number from a name such as "C4", "F#3" or "Bb5"; throws std::invalid_argument.
int ParseNote(std::string_view name);

class Song {
 public:
  // `steps` sixteenths long; a loop is exactly that long, a one-shot grows to hold every tail.
  Song(double bpm, int steps, bool loop);

  std::size_t Length() const { return length_; }

  // Chord-following parts voice their notes in the octave from MIDI note `lowest` up.
  void Melody(std::string_view notes, const Instrument& instrument, Part part);
  void Drums(std::string_view pattern, const DrumSound& drum, Part part);
  void Bass(std::string_view chords, std::string_view pattern, const Instrument& instrument,
            int lowest, Part part);
  void Stabs(std::string_view chords, std::string_view pattern, const Instrument& instrument,
             int lowest, Part part);
  void Arpeggio(std::string_view chords, std::string_view pattern, const Instrument& instrument,
                int lowest, Part part);
  // Places a finished sound (a crowd, a shout) at `step`.
  void Add(const Track& sound, double step, const Part& part);

  // Runs the echo and the room, joins them with the dry mix, removes DC and evens out the
  // loudest peaks. A one-shot grows by `tail` seconds for the room to die away.
  Stereo Master(Reverb room, double echoSteps, float echoFeedback, double tail = 0);

 private:
  struct Chord {
    int root;
    std::vector<int> intervals;
  };
  struct Event {
    int step, length;
    std::string_view token;
  };
  static std::vector<Event> Tokens(std::string_view text);
  static Chord ParseChord(std::string_view name);
  // Calls `play(step, length, symbol, chord, chordStart)` for every note a step pattern starts,
  // with the chord sounding at that step and the step where that chord began.
  void EachNote(std::string_view chords, std::string_view pattern,
                const std::function<void(int, int, char, const Chord&, int)>& play) const;
  // Every chord tone moved into the octave starting at `lowest`, low to high.
  static std::vector<int> Voicing(const Chord& chord, int lowest);
  std::size_t At(double step) const;

  double stepSeconds_;
  int steps_;
  std::size_t length_;
  bool loop_;
  std::uint64_t parts_ = 0;
  Stereo dry_, room_, echo_;
};

Track ToMono(const Stereo& s);

}  // namespace soundgen
