/*
 * Finds and reads game files under two roots, one for source assets and one for generated ones.
 * Both roots sit in one shared object that each lookup reads again, so SetAssetRoots affects later
 * calls but not paths already returned.
 */
#include "platform/Assets.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

AssetRoots& Roots() {
  // The environment is read once, on first use; later changes to it have no effect.
  static AssetRoots roots{EnvOr("BROVANTA_ASSETS", BROVANTA_SOURCE_ASSETS),
                          EnvOr("BROVANTA_GENERATED_ASSETS", BROVANTA_BUILD_ASSETS)};
  return roots;
}

// The first of the candidate files that exists, or empty.
std::string FirstExisting(std::initializer_list<std::filesystem::path> candidates) {
  for (const auto& path : candidates) {
    // The error_code overload reports trouble as "no such file" instead of throwing, so the search
    // moves on.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

}  // namespace

const AssetRoots& Assets() { return Roots(); }
void SetAssetRoots(AssetRoots roots) { Roots() = std::move(roots); }

// On failure the result is empty and error, if given, gets the path and reason; on success error
// is left untouched.
std::optional<std::string> ReadContentFile(std::string_view name, std::string* error) {
  const std::filesystem::path path = std::filesystem::path(Roots().source) / "content" / name;
  auto fail = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  };
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return fail("file not found");
  if (!std::filesystem::is_regular_file(path, ec)) return fail("not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input stream, not text: an empty file sets the fail bit on text, yet is a valid
  // empty result.
  if (in.bad()) return fail("read error");
  return text.str();
}

std::string FindArtFile(std::string_view name) {
  const std::string file = std::string(name) + ".png";
  return FirstExisting({std::filesystem::path(Roots().source) / "art" / file,
                        std::filesystem::path(Roots().generated) / "art" / file});
}

std::string FindSoundFile(std::string_view name) {
  const std::filesystem::path handMade = std::filesystem::path(Roots().source) / "sound";
  const std::filesystem::path generated = std::filesystem::path(Roots().generated) / "sound";
  const std::string wav = std::string(name) + ".wav", ogg = std::string(name) + ".ogg";
  // The root outranks the format: a hand-made .ogg wins over a generated .wav.
  return FirstExisting({handMade / wav, handMade / ogg, generated / wav, generated / ogg});
}
