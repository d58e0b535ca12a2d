/*
 * Turns note, chord and step text into sound on a grid of sixteenth steps. Melody reads timed
 * tokens and Drums a step pattern, while Bass, Stabs and Arpeggio go through EachNote, which joins
 * a step pattern to the chord sounding at that step. They all pass the rendered samples to Add,
 * which mixes them into three shared buses: dry, room and echo. The order of part calls affects
 * the noise, because parts_ numbers the parts for seeding. Master comes last, since it processes
 * the buses in place and a second call would apply the effects again.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Oscillators.h"

namespace soundgen {

namespace {

int Semitone(char letter) {
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
  }
  return -1;
}

// Reads a root such as "F#" or "Bb" off the front of `name`; returns its pitch class.
int ParseRoot(std::string_view& name) {
  const int semitone = name.empty() ? -1 : Semitone(name[0]);
  if (semitone < 0) throw std::invalid_argument("bad note name: " + std::string(name));
  name.remove_prefix(1);
  int accidental = 0;
  if (!name.empty() && (name[0] == '#' || name[0] == 'b')) {
    accidental = name[0] == '#' ? 1 : -1;
    name.remove_prefix(1);
  }
  // Deliberately not folded into 0..11: "Cb" gives -1 and "B#" gives 12, so ParseNote crosses into
  // the right octave (Cb4 is 59, the same as B3). Chord roots are folded later by Wrap.
  return semitone + accidental;
}

// A step pattern without the bar lines and spaces that make it readable.
std::string CleanSteps(std::string_view pattern) {
  std::string steps;
  for (char c : pattern)
    if (c != '|' && c != ' ') steps += c;
  if (steps.empty()) throw std::invalid_argument("empty step pattern");
  return steps;
}

// The % operator keeps the sign of its left side, so the second step is needed for negatives:
// Wrap(-19, 12) goes -7, 5, 5.
int Wrap(int value, int period) { return ((value % period) + period) % period; }

}  // namespace

int ParseNote(std::string_view name) {
  // ParseRoot consumes the front of `name`, so the whole text is kept for the error message.
  const std::string text(name);
  const int pitchClass = ParseRoot(name);
  if (name.empty() || !(std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-'))
    throw std::invalid_argument("bad note name: " + text);
  // Octave -1 starts at note 0, hence the + 1: "F#3" is 12 * 4 + 6 = 54.
  return 12 * (std::stoi(std::string(name)) + 1) + pitchClass;
}

// At 120 bpm a step lasts 60 / 120 / 4 = 0.125 s, so 16 steps make 2 s or 88200 samples. The buses
// start at full length because a looped mix takes the bus size as its period.
Song::Song(double bpm, int steps, bool loop)
    : stepSeconds_(60.0 / bpm / 4),
      steps_(steps),
      length_(ToSamples(steps_ * stepSeconds_)),
      loop_(loop) {
  for (Stereo* bus : {&dry_, &room_, &echo_}) {
    bus->left.assign(length_, 0.0f);
    bus->right.assign(length_, 0.0f);
  }
}

// Rounds from the absolute position instead of adding up rounded step lengths, so timing errors do
// not build up over a song.
std::size_t Song::At(double step) const { return ToSamples(step * stepSeconds_); }

// The tokens are views into `text`, which must outlive the events. "E5:2 | .:4 G5" gives starts 0,
// 2 and 6 with lengths 2, 4 and 1; the bar line takes no time.
std::vector<Song::Event> Song::Tokens(std::string_view text) {
  std::vector<Event> events;
  int step = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '|') {
      ++i;
      continue;
    }
    std::size_t end = text.find_first_of(" |", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(i, end - i);
    int length = 1;
    if (const auto colon = token.find(':'); colon != std::string_view::npos) {
      length = std::stoi(std::string(token.substr(colon + 1)));
      token = token.substr(0, colon);
    }
    // Positive lengths keep the starts strictly rising, as the search in EachNote requires, and
    // the cycle above zero, without which Melody would never advance.
    if (length <= 0) throw std::invalid_argument("bad length in: " + std::string(text.substr(i, end - i)));
    events.push_back({step, length, token});
    step += length;
    i = end;
  }
  if (events.empty()) throw std::invalid_argument("empty note list");
  return events;
}

Song::Chord Song::ParseChord(std::string_view name) {
  const std::string text(name);
  Chord chord{ParseRoot(name), {}};
  static const std::pair<std::string_view, std::vector<int>> kQualities[] = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"5", {0, 7}},
      {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}},
      {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}}};
  for (const auto& [quality, intervals] : kQualities)
    if (name == quality) chord.intervals = intervals;
  // Intervals still empty here mean that no quality matched, so a new table entry must not have an
  // empty list.
  if (chord.intervals.empty()) throw std::invalid_argument("bad chord name: " + text);
  return chord;
}

void Song::EachNote(std::string_view chords, std::string_view pattern,
                    const std::function<void(int, int, char, const Chord&, int)>& play) const {
  const std::vector<Event> progression = Tokens(chords);
  const int cycle = progression.back().step + progression.back().length;
  const std::string steps = CleanSteps(pattern);
  for (int step = 0; step < steps_; ++step) {
    const char symbol = steps[step % steps.size()];
    if (symbol == '.' || symbol == '-') continue;
    // Holds are counted round the pattern's end but not past the song's. With "--R-" over 8 steps,
    // the note at step 2 lasts 4 and the one at step 6 lasts 2; the opening holds have no note to
    // extend and stay silent.
    int length = 1;
    while (step + length < steps_ && steps[(step + length) % steps.size()] == '-') ++length;
    const int within = step % cycle;
    // Finds the first chord starting after `within` and steps back one. The first chord starts at
    // 0, so there is always one to step back to.
    const Event& at = *std::prev(std::upper_bound(
        progression.begin(), progression.end(), within,
        [](int s, const Event& e) { return s < e.step; }));
    // For "C:16 Am:16", step 50 has `within` 18 and falls in Am, which began at 50 - 18 + 16 = 48.
    // Counting from the song's start gives each repeat of a chord its own start.
    play(step, length, symbol, ParseChord(at.token), step - within + at.step);
  }
}

// Folding can invert the chord: C major with `lowest` 55 gives 60, 64 and 55, sorted to 55, 60,
// 64.
std::vector<int> Song::Voicing(const Chord& chord, int lowest) {
  std::vector<int> notes;
  for (int interval : chord.intervals) notes.push_back(lowest + Wrap(chord.root + interval - lowest, 12));
  std::sort(notes.begin(), notes.end());
  return notes;
}

void Song::Add(const Track& sound, double step, const Part& part) {
  const std::size_t at = At(step);
  MixPanned(dry_, sound, at, part.gain, part.pan, loop_);
  // The sends include the part's gain, so turning a part down lowers its reverb and echo with it.
  if (part.reverb > 0) MixPanned(room_, sound, at, part.gain * part.reverb, part.pan, loop_);
  if (part.echo > 0) MixPanned(echo_, sound, at, part.gain * part.echo, part.pan, loop_);
}

void Song::Melody(std::string_view notes, const Instrument& instrument, Part part) {
  const std::vector<Event> events = Tokens(notes);
  const int cycle = events.back().step + events.back().length;
  const std::uint64_t id = ++parts_;
  for (int start = 0; start < steps_; start += cycle)
    for (const Event& e : events) {
      // The last repeat may be cut short: notes starting beyond the song are dropped, but one
      // starting inside it keeps its full written length.
      if (e.token == "." || start + e.step >= steps_) continue;
      const double hz = NoteHz(ParseNote(e.token));
      Add(instrument(hz, e.length * stepSeconds_ * part.gate, Seed(id, start + e.step)), start + e.step, part);
    }
}

void Song::Drums(std::string_view pattern, const DrumSound& drum, Part part) {
  const std::string steps = CleanSteps(pattern);
  const std::uint64_t id = ++parts_;
  for (int step = 0; step < steps_; ++step) {
    const char symbol = steps[step % steps.size()];
    const float velocity = symbol == 'X' ? 1.0f : symbol == 'x' ? 0.7f : symbol == 'o' ? 0.35f : 0.0f;
    if (velocity == 0) continue;
    Part hit = part;
    hit.gain *= velocity;
    Add(drum(Seed(id, step)), step, hit);
  }
}

void Song::Bass(std::string_view chords, std::string_view pattern, const Instrument& instrument,
                int lowest, Part part) {
  const std::uint64_t id = ++parts_;
  EachNote(chords, pattern, [&](int step, int length, char symbol, const Chord& chord, int) {
    int note = lowest + Wrap(chord.root - lowest, 12);
    // Takes the chord's second tone, not a fixed third: 4 semitones up for major, 3 for minor, 2
    // or 5 for the sus chords and 7 for "5".
    if (symbol == '3') note += chord.intervals[1];
    if (symbol == '5') note += 7;
    if (symbol == 'O') note += 12;
    Add(instrument(NoteHz(note), length * stepSeconds_ * part.gate, Seed(id, step)), step, part);
  });
}

void Song::Stabs(std::string_view chords, std::string_view pattern, const Instrument& instrument,
                 int lowest, Part part) {
  const std::uint64_t id = ++parts_;
  EachNote(chords, pattern, [&](int step, int length, char, const Chord& chord, int) {
    const std::vector<int> notes = Voicing(chord, lowest);
    Part tone = part;
    // Tones of different pitch add roughly in power, so dividing by the root of their number keeps
    // chords equally loud: about 0.58 each for three tones, 0.5 for four.
    tone.gain /= std::sqrt(static_cast<float>(notes.size()));
    for (std::size_t n = 0; n < notes.size(); ++n)
      Add(instrument(NoteHz(notes[n]), length * stepSeconds_ * part.gate, Seed(id, step, n)), step, tone);
  });
}

void Song::Arpeggio(std::string_view chords, std::string_view pattern, const Instrument& instrument,
                    int lowest, Part part) {
  const std::uint64_t id = ++parts_;
  // No chord starts at -1, so the first note always counts as a new chord.
  int count = 0, chordStart = -1;
  EachNote(chords, pattern, [&](int step, int length, char, const Chord& chord, int start) {
    // Each chord's arpeggio starts again from its lowest note, climbing over two octaves.
    if (start != chordStart) count = 0;
    chordStart = start;
    std::vector<int> notes = Voicing(chord, lowest);
    // Read before the loop makes `notes` longer. A triad becomes six tones, and its seventh hit
    // returns to the lowest.
    const std::size_t octave = notes.size();
    for (std::size_t n = 0; n < octave; ++n) notes.push_back(notes[n] + 12);
    const int note = notes[count++ % notes.size()];
    Add(instrument(NoteHz(note), length * stepSeconds_ * part.gate, Seed(id, step)), step, part);
  });
}

Stereo Song::Master(Reverb room, double echoSteps, float echoFeedback, double tail) {
  if (!loop_) {
    // Buses of a one-shot grow separately as sounds are added, yet the loops below index all three
    // together, so they must be brought to one size first.
    const std::size_t size = std::max({dry_.size(), room_.size(), echo_.size()}) + ToSamples(tail);
    for (Stereo* bus : {&dry_, &room_, &echo_}) {
      bus->left.resize(size, 0.0f);
      bus->right.resize(size, 0.0f);
    }
  }
  auto run = [&](Stereo& bus, auto&& fx) {
    if (loop_) {
      ProcessLooped(bus, fx);
    } else {
      for (std::size_t i = 0; i < bus.size(); ++i) std::tie(bus.left[i], bus.right[i]) = fx(bus.left[i], bus.right[i]);
    }
  };
  // The right echo repeats half as often again as the left, so repeats bounce across the stereo.
  Echo left(echoSteps * stepSeconds_, echoFeedback), right(echoSteps * 1.5 * stepSeconds_, echoFeedback);
  run(echo_, [&](float l, float r) { return std::pair{left.Process(l), right.Process(r)}; });
  // Has to sit between the two runs: the finished repeats feed the room at half level, so they
  // gain reverb as well.
  for (std::size_t i = 0; i < echo_.size(); ++i) {
    room_.left[i] += 0.5f * echo_.left[i];
    room_.right[i] += 0.5f * echo_.right[i];
  }
  run(room_, [&](float l, float r) { return room.Process(l, r); });

  Stereo out = dry_;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out.left[i] += echo_.left[i] + room_.left[i];
    out.right[i] += echo_.right[i] + room_.right[i];
  }
  RemoveDc(out.left, loop_);
  RemoveDc(out.right, loop_);
  // Push the loudest drum peaks into a soft knee, then set the final level.
  Normalise(out, 1.0);
  SoftLimit(out.left, 0.75f);
  SoftLimit(out.right, 0.75f);
  Normalise(out, -1.0);
  return out;
}

// Averaging cannot peak above the louder channel, but a sound panned hard to one side comes out at
// half its level.
Track ToMono(const Stereo& s) {
  Track mono(s.size());
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (s.left[i] + s.right[i]);
  return mono;
}

}  // namespace soundgen
