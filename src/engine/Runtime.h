#pragma once
// The program's run loop: windowed (real frame times, capped at the engine's target frame rate)
// or headless (a fixed 1/60 s per frame, no window, as fast as possible), with optional
// screenshot and frame-time benchmark runs.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

class EngineSystem;

struct RunOptions {
  bool headless = false;
  // Headless frames keep real time too (at the target frame rate) while this answers true.
  bool (*paced)() = nullptr;
  std::string screenshotPath;   // when set: render the frame at `screenshotAfter` s, write it, exit
  float screenshotAfter = 1.0f;  // seconds of game time
  // When set, the screenshot is of the frame after the first one at whose end this answers true
  // (instead of at screenshotAfter), and the run goes on after it.
  bool (*screenshotDue)() = nullptr;
  int benchFrames = 0;          // when > 0: run that many frames, print frame-time statistics, exit
  int width = 1280, height = 720;
  std::optional<uint64_t> seed;
};

// Registers the engine's systems in frame order: `beforeWorld` (physics, tweens, audio, in the
// order given), then the world renderer, then `afterWorld` (the UI, drawn over the world).
void InstallEngineSystems(std::initializer_list<EngineSystem*> beforeWorld,
                          std::initializer_list<EngineSystem*> afterWorld);

// Opens the window. False with a one-line *error ready to print (for example when there is no
// display). RunLoop opens it itself when the caller has not.
bool InitWindowedBackend(const RunOptions& options, std::string* error);
void ShutdownWindowedBackend();

// Runs frames of the loaded scene until the game quits (or the screenshot or benchmark is done).
// Returns the process exit code: 0, or 1 after printing one error line.
int RunLoop(const RunOptions& options);

