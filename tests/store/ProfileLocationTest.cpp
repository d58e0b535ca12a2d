// Where the profile file is looked for, and the folder made for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TempDir.h"
#include "services/ProfileLocation.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty old_ means the variable was not set before, so it is removed again and not left as an
  // empty text.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProfileLocation, ResolvesInOrderOfPrecedence) {
  TempDir dir;
  const std::string xdg = dir.File("xdg"), home = dir.File("home");
  const std::string envProfile = dir.File("env/p.db"), explicitProfile = dir.File("cli/p.db");
  // A null entry unsets the variable, while "" sets it to an empty text; both must fall through to
  // the next choice. The pointers refer to the strings above, which outlive the table.
  const struct {
    const char* why;
    const char* explicitPath;
    const char* envProfile;
    const char* xdg;
    std::string expected;
  } cases[] = {
      {"explicit wins", explicitProfile.c_str(), envProfile.c_str(), xdg.c_str(), explicitProfile},
      {"environment next", "", envProfile.c_str(), xdg.c_str(), envProfile},
      {"data folder", "", nullptr, xdg.c_str(), xdg + "/brovanta/profile.db"},
      {"empty variable ignored", "", "", xdg.c_str(), xdg + "/brovanta/profile.db"},
      {"home fallback", "", nullptr, nullptr, home + "/.local/share/brovanta/profile.db"},
      {"relative XDG ignored", "", nullptr, "relative/dir",
       home + "/.local/share/brovanta/profile.db"},
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const auto& c : cases) {
    // Both variables are restored at the end of each pass, so no row sees the setting of the one
    // before.
    ScopedEnv profileEnv("BROVANTA_PROFILE", c.envProfile);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
    const auto result = ProfileLocation::Resolve(c.explicitPath);
    EXPECT_EQ(result.error, "") << c.why;
    EXPECT_EQ(result.path, c.expected) << c.why;
    // Resolve also creates the folder that will hold the profile.
    EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path())) << c.why;
  }
}

TEST(ProfileLocation, FolderThatCannotBeMadeIsOneLine) {
  TempDir dir;
  // A plain file stands where a folder is needed, so "file/sub" cannot be created whatever the
  // user's rights are.
  WriteWholeFile(dir.File("file"), "x");
  const auto result = ProfileLocation::Resolve(dir.File("file/sub/profile.db"));
  EXPECT_EQ(result.path, "");
  EXPECT_NE(result.error.find(dir.File("file/sub")), std::string::npos) << result.error;
  EXPECT_EQ(result.error.find('\n'), std::string::npos);
}

// A path without a folder part is returned unchanged, with nothing to create.
TEST(ProfileLocation, BarePathNeedsNoFolder) {
  const auto result = ProfileLocation::Resolve("profile.db");
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.path, "profile.db");
}

}  // namespace
