#pragma once
// The match options of the command line: they set what the versus screen would set before the
// match scene opens, and for an unattended match hand the person's character to the automatic
// player and end the run when the match asks for its results.
#include <optional>
#include <string>
#include <string_view>

#include "app/Menu.h"

namespace sim {
class MatchSim;
struct Replay;
}  // namespace sim

struct CommandLine;

class MatchOptions {
 public:
  static constexpr int kHeads = 46;

  static std::optional<Menu::MODE> ModeFromName(std::string_view name);

  // Game mode, heads and side, written where the versus screen and the mode screens write them.
  static void Apply(const CommandLine& cl);
  // The automatic player takes over the person's character, in the scene just built and in every
  // match scene after it; when the match asks for "FullTime" the final score is printed and the
  // game quits. In survival it plays stage after stage until the run ends or `stages` stages are
  // won, then prints the last score and the stages won.
  static void AutoplayMatch(int stages);
  // "final score: 3-1 (you 3, computer 1)": left and right as the score labels show them.
  static std::string FinalScore();
  // Prints the final score line of a played replay; 0 when it ended as recorded, else 1.
  static int Finish(const sim::Replay& recorded, const sim::MatchSim& match);
  // Plays the recorded match in `path` through the match simulation and prints its final score
  // line; 0 when it ends as it was recorded, 1 when the file cannot be read or the match ends
  // otherwise (the message on standard error).
  static int PlayReplay(const std::string& path);
  // In a window: the scene "Replay" plays it back, then prints the same line.
  static bool ShowReplay(const std::string& path, std::string* error);
};
