#pragma once
// The generators read the same content files as the game, through the game's own loader, so they
// accept exactly what the game accepts and report a mistake with the same file and field.
#include <filesystem>
#include <stdexcept>

#include "app/GameContent.h"

namespace tools {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads every *.json file of `dir` and validates them; throws ContentError with one line.
GameContent ReadGameContent(const std::filesystem::path& dir);

}  // namespace tools
