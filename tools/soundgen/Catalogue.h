#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "Content.h"

namespace soundgen {

struct Written {
  int files = 0;
  std::uintmax_t bytes = 0;
  std::string error;  // the first failure, empty when every file was written
};

// Renders and writes every sound the game loads into `dir`, on all cores. The first failure
// stops the rest (a full disk or a read-only folder would only repeat it for every file).
Written GenerateAll(const Content& content, const std::filesystem::path& dir);

}  // namespace soundgen
