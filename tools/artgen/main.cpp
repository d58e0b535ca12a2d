// brovanta-artgen: draws the game's pictures from the content files.
//
//   brovanta-artgen --content DIR [--out DIR] [--sheet FILE.png] [--only PREFIX]
//
// --out writes one PNG per picture; --sheet writes a contact sheet of them all; --only keeps the
// pictures whose names start with PREFIX, or with any of several comma-separated prefixes (handy
// while working on one family).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "Art.h"
#include "Content.h"

namespace fs = std::filesystem;

// Fontconfig keeps the configuration it parses for the whole process and frees it only in
// FcFini, which cairo never calls. Tell the leak checker of sanitizer builds (which run this
// tool during the build) that this is expected; other builds never call this hook.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so"; }

namespace {

struct Options {
  fs::path content, out, sheet;
  std::string only;
};

int Usage(const char* problem) {
  std::fprintf(stderr,
               "brovanta-artgen: %s\nusage: brovanta-artgen --content DIR [--out DIR] "
               "[--sheet FILE.png] [--only PREFIX[,PREFIX...]]\n",
               problem);
  return 2;
}

bool Selected(const std::string& name, std::string_view prefixes) {
  for (std::size_t start = 0;;) {
    const std::size_t comma = prefixes.find(',', start);
    if (name.starts_with(prefixes.substr(start, comma - start))) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

// Writes through a temporary file, so a failed write never leaves a damaged picture behind.
bool WritePng(cairo_surface_t* image, const fs::path& path) {
  const fs::path temp = path.string() + ".tmp";
  const cairo_status_t status = cairo_surface_write_to_png(image, temp.c_str());
  std::error_code ec;
  if (status == CAIRO_STATUS_SUCCESS) fs::rename(temp, path, ec);
  if (status != CAIRO_STATUS_SUCCESS || ec) {
    std::fprintf(stderr, "brovanta-artgen: cannot write %s: %s\n", path.c_str(),
                 status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
                                                : ec.message().c_str());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// Draws (and, with an output folder, writes) every picture on all cores, big pictures first so
// no thread is left with one at the end. Keeps the images only when `keep` is set.
std::vector<cairo_surface_t*> RenderAll(const artgen::Pictures& pictures, const fs::path& out,
                                        bool keep, bool& ok) {
  std::vector<cairo_surface_t*> images(pictures.size(), nullptr);
  std::vector<std::size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return pictures[a].width * pictures[a].height > pictures[b].width * pictures[b].height;
  });
  std::atomic<std::size_t> next{0};
  std::atomic<bool> allWritten{true};
  auto work = [&] {
    for (std::size_t i; (i = next++) < order.size();) {
      const artgen::Picture& picture = pictures[order[i]];
      cairo_surface_t* image = artgen::Render(picture);
      if (!out.empty() && !WritePng(image, out / (picture.name + ".png"))) allWritten = false;
      if (keep) images[order[i]] = image;
      else cairo_surface_destroy(image);
    }
  };
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 32u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  ok = allWritten;
  return images;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage(("missing value after " + std::string(arg)).c_str());
    const char* value = argv[++i];
    if (arg == "--content") opt.content = value;
    else if (arg == "--out") opt.out = value;
    else if (arg == "--sheet") opt.sheet = value;
    else if (arg == "--only") opt.only = value;
    else return Usage(("unknown option " + std::string(arg)).c_str());
  }
  if (opt.content.empty()) return Usage("--content is required");
  if (opt.out.empty() && opt.sheet.empty()) return Usage("nothing to do: give --out or --sheet");

  const auto start = std::chrono::steady_clock::now();
  artgen::Content content;
  try {
    content = artgen::LoadContent(opt.content);
  } catch (const artgen::ContentError& e) {
    std::fprintf(stderr, "brovanta-artgen: %s/%s\n", opt.content.c_str(), e.what());
    return 1;
  }

  artgen::Pictures pictures = artgen::AllPictures(content);
  std::erase_if(pictures, [&](const artgen::Picture& p) { return !Selected(p.name, opt.only); });
  if (pictures.empty()) return Usage(("no picture name starts with " + opt.only).c_str());

  std::error_code ec;
  if (!opt.out.empty() && !fs::create_directories(opt.out, ec) && ec) {
    std::fprintf(stderr, "brovanta-artgen: cannot create %s: %s\n", opt.out.c_str(),
                 ec.message().c_str());
    return 1;
  }

  bool ok = true;
  const std::vector<cairo_surface_t*> images = RenderAll(pictures, opt.out, !opt.sheet.empty(), ok);
  if (!opt.sheet.empty()) {
    cairo_surface_t* sheet = artgen::ContactSheet(pictures, images);
    ok = WritePng(sheet, opt.sheet) && ok;
    cairo_surface_destroy(sheet);
  }
  for (cairo_surface_t* image : images) cairo_surface_destroy(image);
  // Frees cairo's font caches, so leak checkers in sanitizer builds see a clean exit.
  cairo_debug_reset_static_data();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("brovanta-artgen: %zu pictures in %.2f s\n", pictures.size(), seconds);
  return ok ? 0 : 1;
}
