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
  int width = 1280, height = 720;  // the window, or the picture of a headless run, in pixels
  bool sizeGiven = false;          // --size was given: it wins over the remembered window size
  int benchFrames = 0;
  std::string profilePath;     // empty = BROVANTA_PROFILE or the data directory
  std::string accounts;        // the account service's address, or "off"; empty = the settings file's
  std::string rooms;           // the room server's HOST:PORT, or "off"; empty = the settings file's
  std::optional<uint64_t> seed;
  bool verbose = false;
  bool fromNotification = false;  // started by tapping one of the game's reminders
  bool help = false;

  // A match set up the way the versus screen would (with --scene Game).
  std::string mode;             // a game mode's name ("FRIENDMATCH"); empty = friend match when a
                                // match option is given
  int player = 0, opponent = 0;  // head ids 1..46; 0 = the profile's or the default
  std::string side;             // "left", "right"; empty = drawn at random, as the versus screen does
  bool autoplay = false;        // the automatic player plays the match; prints the score and exits
  bool twoPlayers = false;      // a friend match for two people on this device (the opponent is player 2)
  int stages = 3;               // with --autoplay in survival: the run ends after this many stages won
  std::string replayPath;       // play a recorded match back (headless: print its final score)
  std::string recordPath;       // save the match of the scene "Game" as a replay when it ends
  // The online automatic player: the lobby, set-up and match played through their controls.
  bool onlineAutoplay = false;
  std::string onlineName;     // --name; empty = "autoplayer"
  int stake = -1;             // --stake; -1 = the lobby's first stake
  int tournamentFee = 0;      // --tournament FEE; 0 = a match room
  bool twoVsTwo = false;      // --2v2
  bool privateRoom = false;   // --private: opens a private room and prints its id
  std::string joinRoom;       // --join ID: joins a private room by its id
  int say = -1;               // --say N: sends ready text N in the match
  bool matchOptions() const { return autoplay || twoPlayers || !mode.empty() || player || opponent || !side.empty(); }
  // With another scene than "Game", --mode alone sets the game mode that scene opens in (a
  // results screen or a mode screen seen as its mode shows it).
  bool modeOnly() const { return !mode.empty() && !autoplay && !twoPlayers && !player && !opponent && side.empty(); }

  // Parses argv; on a bad option returns nullopt and sets *error to one line.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string* error);
  static const char* Usage();
};
