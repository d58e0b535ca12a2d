/*
 * Builds a complete WAV image in memory, then puts it on disk by writing a temporary file and
 * renaming it over the target. Both WriteWav overloads hand pointers to their channels to Write,
 * which emits the header, interleaves the samples frame by frame and saves the bytes.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace soundgen {

namespace {

// Low byte first whatever the host's byte order: 0x1234 goes out as 34 12.
void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutTag(std::vector<char>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// Scaling by 32767 keeps the range symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to
// 16384.
std::int16_t ToPcm(float x) {
  return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

void Write(const std::filesystem::path& path, const std::vector<const Track*>& channels) {
  const auto count = static_cast<std::uint16_t>(channels.size());
  // The first channel sets the length, so the list must not be empty and no other channel may be
  // shorter.
  const std::size_t frames = channels.front()->size();
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * count * 2);

  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, count);
  Put32(out, kRate);
  Put32(out, kRate * count * 2);  // bytes per second
  Put16(out, static_cast<std::uint16_t>(count * 2));  // bytes per frame
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (std::size_t i = 0; i < frames; ++i)
    for (const Track* channel : channels) Put16(out, static_cast<std::uint16_t>(ToPcm((*channel)[i])));

  const std::filesystem::path temp = path.string() + ".tmp";
  std::string problem;
  {
    // The inner scope closes the file before it is renamed or removed.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file.flush()) problem = std::strerror(errno);
  }
  std::error_code ec;
  if (problem.empty()) std::filesystem::rename(temp, path, ec);
  if (ec) problem = ec.message();
  if (!problem.empty()) {
    // The cause is already copied into problem, so reusing ec here cannot lose it.
    std::filesystem::remove(temp, ec);
    throw WriteError("cannot write " + path.string() + ": " + problem);
  }
}

}  // namespace

void WriteWav(const std::filesystem::path& path, const Track& mono) { Write(path, {&mono}); }

void WriteWav(const std::filesystem::path& path, const Stereo& stereo) {
  Write(path, {&stereo.left, &stereo.right});
}

}  // namespace soundgen
