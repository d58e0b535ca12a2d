#include "engine/SoundFileDuration.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t ReadLE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint64_t ReadLE64(const unsigned char* p) { return uint64_t(ReadLE(p + 4, 4)) << 32 | ReadLE(p, 4); }

std::optional<double> WavDuration(const std::vector<unsigned char>& f, std::string* why) {
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= f.size()) {
    const unsigned char* chunk = f.data() + pos;
    const uint32_t size = ReadLE(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || pos + 8 + 16 > f.size()) break;
      byteRate = ReadLE(chunk + 8 + 8, 4);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (byteRate == 0) {
        *why = "no format chunk before the data (or a byte rate of 0)";
        return std::nullopt;
      }
      // A truncated file plays what it holds.
      const uint64_t available = f.size() - (pos + 8);
      return double(std::min<uint64_t>(size, available)) / byteRate;
    }
    pos += 8 + uint64_t(size) + (size & 1);  // chunks are padded to even sizes
  }
  *why = "no audio data chunk";
  return std::nullopt;
}

// The sample rate is in the identification header of the first page; the granule position of
// the last page is the number of samples.
std::optional<double> OggDuration(const std::vector<unsigned char>& f, std::string* why) {
  static const unsigned char kIdent[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  auto ident = std::search(f.begin(), f.end(), std::begin(kIdent), std::end(kIdent));
  if (ident == f.end() || f.end() - ident < 16) {
    *why = "not an Ogg Vorbis stream";
    return std::nullopt;
  }
  const uint32_t rate = ReadLE(&*ident + 12, 4);
  for (size_t pos = f.size() - 27;; --pos) {
    if (std::memcmp(f.data() + pos, "OggS", 4) == 0) {
      const uint64_t samples = ReadLE64(f.data() + pos + 6);
      if (rate == 0) break;
      return double(samples) / rate;
    }
    if (pos == 0) break;
  }
  *why = "no sample rate or final page";
  return std::nullopt;
}

}  // namespace

std::optional<double> ReadSoundDuration(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> f;
  if (in) f.assign(std::istreambuf_iterator<char>(in), {});
  std::string why;
  std::optional<double> seconds;
  if (!in) {
    why = "cannot be read";
  } else if (f.size() >= 12 && std::memcmp(f.data(), "RIFF", 4) == 0 && std::memcmp(f.data() + 8, "WAVE", 4) == 0) {
    seconds = WavDuration(f, &why);
  } else if (f.size() >= 27 && std::memcmp(f.data(), "OggS", 4) == 0) {
    seconds = OggDuration(f, &why);
  } else {
    why = "neither a WAVE nor an Ogg file";
  }
  if (!seconds && error) *error = path + ": " + why;
  return seconds;
}
