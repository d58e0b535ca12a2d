/*
 * Takes the first non-empty candidate for the profile path and makes sure the folder around it
 * exists before the caller opens the file. Each source reports absence as an empty string, so
 * unset and empty variables alike fall through to the next.
 */
#include "services/ProfileLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// getenv gives null for an unset variable, and a std::string must not be built from null.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The user database stands in when HOME is unset or empty.
std::string HomeDirectory() {
  if (std::string home = Env("HOME"); !home.empty()) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::string ProfileLocation::DataDirectory() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the base-directory convention says.
  if (const std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return (fs::path(xdg) / "brovanta").string();
  }
  const std::string home = HomeDirectory();
  return home.empty() ? "" : (fs::path(home) / ".local" / "share" / "brovanta").string();
}

ProfileLocation::Result ProfileLocation::Resolve(std::string_view explicitPath) {
  Result result;
  if (!explicitPath.empty()) {
    result.path = explicitPath;
  } else if (std::string env = Env("BROVANTA_PROFILE"); !env.empty()) {
    result.path = env;
  } else if (const std::string dir = DataDirectory(); !dir.empty()) {
    result.path = (fs::path(dir) / "profile.db").string();
  } else {
    result.error = "cannot find a place for the profile: neither XDG_DATA_HOME nor HOME is set";
    return result;
  }

  const fs::path folder = fs::path(result.path).parent_path();
  std::error_code ec;
  // A bare name such as "my.db" has no parent path and needs no folder.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) {
      result.error = "cannot create the profile folder " + folder.string() + ": " + ec.message();
      // Keeps the rule that a result with an error has no path.
      result.path.clear();
    }
  }
  return result;
}
