#pragma once

// Filters for shaping oscillators and noise. All of them may be retuned every sample.
namespace soundgen {

// Topology-preserving state-variable filter (after Andrew Simper): stays stable and smooth while
// its cutoff is swept, which the filter envelopes and formant glides rely on.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };

  Svf() { Set(1000, 0.7071); }
  void Set(double hz, double q);
  Out Process(float x);

  float Low(float x) { return Process(x).low; }
  float High(float x) { return Process(x).high; }
  // Band-pass scaled to unity gain at its centre, whatever the Q.
  float Band(float x) { return static_cast<float>(Process(x).band * k_); }

 private:
  double k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// One-pole low-pass: a gentle 6 dB per octave roll-off, or a smoother for control signals.
class OnePole {
 public:
  explicit OnePole(double hz = 1000) { Set(hz); }
  void Set(double hz);
  float Low(float x);

 private:
  double a_ = 0, y_ = 0;
};

// Two-pole resonator with unity gain at DC: a single formant of a vocal tract, as in the classic
// cascade formant synthesisers. Several in series shape a glottal buzz into a vowel.
class Resonator {
 public:
  void Set(double hz, double bandwidth);
  float Process(float x);

 private:
  double a_ = 1, b_ = 0, c_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace soundgen
