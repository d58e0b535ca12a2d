#pragma once
// The options of the `brovanta` program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::string scene;           // start scene; empty = the game's first scene
  bool headless = false;
  std::string screenshotPath;
  float screenshotAfter = 1.0f;  // seconds of game time
  int benchFrames = 0;
  std::string profilePath;     // empty = BROVANTA_PROFILE or the data directory
  std::optional<uint64_t> seed;
  bool verbose = false;
  bool help = false;

  // Parses argv; on a bad option returns nullopt and sets *error to one line.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
  static const char* Usage();
};
