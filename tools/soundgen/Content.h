#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Crowd.h"
#include "Voices.h"

namespace soundgen {

// Bad content: the message names the file and the field, ready to print on one line.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the sound depends on in the content files: each head's voice and each stadium's crowd.
struct Content {
  std::vector<HeadVoice> heads;
  std::vector<StadiumCrowd> stadiums;
};

// Reads heads.json and stadiums.json from `dir`; throws ContentError.
Content LoadContent(const std::filesystem::path& dir);

}  // namespace soundgen
