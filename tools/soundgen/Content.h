#pragma once

#include <filesystem>
#include <vector>

#include "Crowd.h"
#include "Voices.h"
#include "common/ContentFiles.h"

namespace soundgen {

using tools::ContentError;

// What the sound depends on in the content files: each head's voice and each stadium's crowd.
struct Content {
  std::vector<HeadVoice> heads;
  std::vector<StadiumCrowd> stadiums;
};

// Reads and checks the content files of `dir` (the game's own loader); throws ContentError.
Content LoadContent(const std::filesystem::path& dir);

}  // namespace soundgen
