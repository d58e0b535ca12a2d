#pragma once
// Where the profile lives. The game and the profile tool resolve it the same way: a path given on
// the command line wins, then the BROVANTA_PROFILE environment variable, then profile.db in the
// data directory.
#include <string>
#include <string_view>

class ProfileLocation {
 public:
  struct Result {
    std::string path;   // empty when error is set
    std::string error;  // one line, for the caller to print before exiting
  };

  // $XDG_DATA_HOME/brovanta, else ~/.local/share/brovanta; empty when neither is known.
  static std::string DataDirectory();

  // Resolves the profile path (explicitPath is the --profile value, or empty) and creates the
  // folder that holds it.
  static Result Resolve(std::string_view explicitPath);
};
