#pragma once

#include <filesystem>
#include <stdexcept>

#include "Signal.h"

namespace soundgen {

class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes 16-bit PCM WAV at kRate through a temporary file, so a failed write never leaves a
// damaged file behind. Samples are clamped to [-1, 1]. Throws WriteError.
void WriteWav(const std::filesystem::path& path, const Track& mono);
void WriteWav(const std::filesystem::path& path, const Stereo& stereo);

}  // namespace soundgen
