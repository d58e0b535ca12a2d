#pragma once
// The online automatic player of `brovanta --online-autoplay`: it goes through the online lobby,
// the set-up screen and the versus screen by pressing their buttons as a person would, lets the
// automatic player play the match (or the tournament's matches), presses Continue or claims the
// prize, and then prints the final score line and the coins before and after and quits.
#include <string>

struct CommandLine;

class OnlineAutoplay {
 public:
  // Checks the options that need the game's content (the stake and the fee must be the lobby's
  // own) and starts the player in the lobby. False with one line in *error.
  static bool Start(const CommandLine& cl, std::string* error);
  // True while the run waits on the network: everywhere but a match against the computer, which
  // needs nobody and so plays as fast as the machine can.
  static bool KeepsRealTime();
  // Real seconds after which an unfinished run gives up (exit code 1).
  static constexpr double kGiveUpAfterSeconds = 600;
  // What the program exits with once the run has ended: 0 when it played to its end.
  static inline int exitCode = 0;
  // With --screenshot: true from the frame at which the online match, as this game draws it, has
  // run --after seconds of the room's clock (the run loop keeps the next frame, and goes on).
  static bool ScreenshotDue();
};
