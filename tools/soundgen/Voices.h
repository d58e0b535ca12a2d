#pragma once

#include "Signal.h"

namespace soundgen {

struct HeadVoice {
  int id;        // 1..46; picks this head's words, melody and timbre
  double pitch;  // 0.5..2.0, scales the voice's pitch
  int syllables; // 1..5
};

// A short cartoon exclamation ("hup!", "ha-ha", "yeah!") in a voice of this head's own.
Track Voice(const HeadVoice& head);

}  // namespace soundgen
