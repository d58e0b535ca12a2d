#pragma once
// Start-up and shut-down of a run: opens the profile, loads and checks the content, installs the
// engine's systems and the game's scenes. The program and the test driver both start this way.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class SettingsStore;

struct BootConfig {
  bool headless = true;
  std::string profileOption;  // the --profile value; empty = BROVANTA_PROFILE or the data directory
  std::optional<uint64_t> seed;
  bool fromNotification = false;  // the player opened the game by tapping one of its reminders
  // The account service: "off" (no accounts: the default for tests), an http:// or https://
  // address, or empty for the data folder's settings.json (the embedded service when it names none).
  std::string accounts = "off";
  bool restoreWindowPlace = true;  // false: the window keeps the size it was opened at
  // The room server: "off" (no online play: the default for tests), "host:port", or empty for the
  // data folder's settings.json (the server embedded in the game when it names none).
  std::string rooms = "off";
};

class Boot {
 public:
  // False with one line in *error (an unusable profile location, broken content). *notice gets a
  // line worth showing even on success (a damaged profile was moved aside).
  static bool Start(const BootConfig& config, std::string* error, std::string* notice);
  // Destroys every object, tries once more to save what the profile could not save yet, and
  // closes the store. False when that last try failed too, with one line in *error.
  static bool Stop(std::string* error = nullptr);
  static const std::string& profilePath();
  // The account client of this run; nullptr when accounts are off.
  static class HttpGameBackend* accounts();
};
