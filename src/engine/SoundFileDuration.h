#pragma once
// Reads how long a sound file plays from its headers, without decoding it: RIFF WAVE (PCM or
// any format with a byte rate) and Ogg Vorbis.
#include <optional>
#include <string>

// Length in seconds, or nullopt with *error set to one line naming the file and the fault.
std::optional<double> ReadSoundDuration(const std::string& path, std::string* error);
