// brovanta-soundgen: synthesises the game's sound effects, voices and music from the content
// files. No recordings are used; every sound is built from oscillators, noise and filters.
//
//   brovanta-soundgen --content DIR --out DIR
//
// Writes 16-bit, 44.1 kHz WAV files into --out (created if needed). Bad content stops it before
// anything is written, with one line naming the file and the field.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "Catalogue.h"
#include "Content.h"

namespace fs = std::filesystem;

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr, "brovanta-soundgen: %s\nusage: brovanta-soundgen --content DIR --out DIR\n", problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content, out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--content" || arg == "--out") && i + 1 < argc) {
      (arg == "--content" ? content : out) = argv[++i];
    } else {
      return Usage(arg == "--content" || arg == "--out" ? "missing a directory after an option"
                                                        : "unknown argument");
    }
  }
  if (content.empty() || out.empty()) return Usage("both --content and --out are needed");

  const auto start = std::chrono::steady_clock::now();
  soundgen::Content data;
  try {
    data = soundgen::LoadContent(content);
  } catch (const soundgen::ContentError& e) {
    std::fprintf(stderr, "brovanta-soundgen: %s\n", e.what());
    return 1;
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "brovanta-soundgen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }

  const soundgen::Written written = soundgen::GenerateAll(data, out);
  if (!written.error.empty()) {
    std::fprintf(stderr, "brovanta-soundgen: %s\n", written.error.c_str());
    return 1;
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("brovanta-soundgen: %d files (%.1f MB) in %s, %.2f s\n", written.files,
              static_cast<double>(written.bytes) / 1e6, out.c_str(), seconds);
  return 0;
}
