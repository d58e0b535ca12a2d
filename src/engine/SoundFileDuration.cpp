/*
 * Works out playing time from a few header bytes and leaves the audio itself undecoded.
 * ReadSoundDuration measures the file, compares its first bytes with the two known signatures and
 * hands the open stream to the WAVE or the Ogg reader. Each reader seeks for itself and returns
 * either the seconds or nullopt with a reason in `why`. The path is put before that reason in one
 * place, at the end.
 */
#include "engine/SoundFileDuration.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Starts at the highest byte and shifts down to the first, so the bytes 44 AC (hex) give 0xAC44 =
// 44100 on a machine of either byte order. `bytes` may be at most 4, the size of the result.
uint32_t ReadLE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint64_t ReadLE64(const unsigned char* p) { return uint64_t(ReadLE(p + 4, 4)) << 32 | ReadLE(p, 4); }

// Walks the chunk headers with seeks, so only the headers are read, never the samples.
std::optional<double> WavDuration(std::ifstream& in, uint64_t fileSize, std::string* why) {
  uint32_t byteRate = 0;
  uint64_t pos = 12;
  unsigned char chunk[8 + 16];
  while (pos + 8 <= fileSize) {
    in.seekg(std::streamoff(pos));
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
    const uint32_t size = ReadLE(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fixed part of the format chunk is 16 bytes; anything shorter ends the walk before the
      // byte rate is read from offset 8 of the chunk's body.
      if (size < 16 || pos + 8 + 16 > fileSize || !in.read(reinterpret_cast<char*>(chunk + 8), 16)) break;
      byteRate = ReadLE(chunk + 8 + 8, 4);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (byteRate == 0) {
        *why = "no format chunk before the data (or a byte rate of 0)";
        return std::nullopt;
      }
      // A truncated file plays what it holds.
      const uint64_t available = fileSize - (pos + 8);
      // With a byte rate of 88200, 176400 bytes of data last 2 seconds.
      return double(std::min<uint64_t>(size, available)) / byteRate;
    }
    // Summed in 64 bits, because a size near 4 GiB would wrap in 32 and send the walk backwards. A
    // chunk of 5 bytes at 12 puts the next one at 12 + 8 + 5 + 1 = 26.
    pos += 8 + uint64_t(size) + (size & 1);  // chunks are padded to even sizes
  }
  *why = "no audio data chunk";
  return std::nullopt;
}

// The sample rate is in the identification header of the first page; the granule position of
// the last page is the number of samples. Only the file's start and its last page (at most
// 64 KiB) are read.
std::optional<double> OggDuration(std::ifstream& in, uint64_t fileSize, std::string* why) {
  static constexpr uint64_t kHead = 4096, kTail = 65536 + 27;
  std::vector<unsigned char> head(size_t(std::min(kHead, fileSize)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  static const unsigned char kIdent[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  auto ident = std::search(head.begin(), head.end(), std::begin(kIdent), std::end(kIdent));
  // The rate occupies bytes 12 to 15 counted from the match, hence the 16 bytes required.
  if (!in || ident == head.end() || head.end() - ident < 16) {
    *why = "not an Ogg Vorbis stream";
    return std::nullopt;
  }
  const uint32_t rate = ReadLE(&*ident + 12, 4);
  const uint64_t tailStart = fileSize > kTail ? fileSize - kTail : 0;
  std::vector<unsigned char> f(size_t(fileSize - tailStart));
  in.seekg(std::streamoff(tailStart));
  // A page header takes 27 bytes, so the backward search starts that far from the end, and the
  // size check keeps the subtraction from wrapping. The first match found is the last page.
  if (in.read(reinterpret_cast<char*>(f.data()), std::streamsize(f.size())) && f.size() >= 27)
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
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // The stream was opened at its end, so the position is the size; a failed tellg gives -1, which
  // becomes 0.
  const uint64_t fileSize = in ? uint64_t(std::max<std::streamoff>(0, in.tellg())) : 0;
  unsigned char magic[12] = {};
  if (in) {
    in.seekg(0);
    in.read(reinterpret_cast<char*>(magic), std::streamsize(std::min<uint64_t>(sizeof magic, fileSize)));
    // Clears what a short read left behind, so the test of `in` below fails only for a file that
    // did not open.
    in.clear();
  }
  std::string why;
  std::optional<double> seconds;
  if (!in) {
    why = "cannot be read";
  } else if (fileSize >= 12 && std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    seconds = WavDuration(in, fileSize, &why);
  } else if (fileSize >= 27 && std::memcmp(magic, "OggS", 4) == 0) {
    seconds = OggDuration(in, fileSize, &why);
  } else {
    why = "neither a WAVE nor an Ogg file";
  }
  if (!seconds && error) *error = path + ": " + why;
  return seconds;
}
