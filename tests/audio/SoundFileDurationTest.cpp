/*
 * Checks the play length read from WAV and Ogg Vorbis headers against small files built byte by
 * byte. Little-endian numbers are packed into chunks or pages, and each case overwrites one
 * temporary file before it is read back. A refusal has to name the file in its error.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/SoundFileDuration.h"
#include "store/TempDir.h"

namespace {

std::string Le(uint64_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
  return s;
}

// RIFF chunks start at even offsets, so an odd body gets a pad byte its size field leaves out:
// "abc" has size 3 but takes 4 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le(body.size(), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// 16-bit stereo at 22050 Hz: 88200 bytes a second.
std::string Fmt() { return Chunk("fmt ", Le(1, 2) + Le(2, 2) + Le(22050, 4) + Le(88200, 4) + Le(4, 2) + Le(16, 2)); }

std::string Wav(const std::string& chunks) { return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks; }

// The 13 zero bytes cover serial, sequence, checksum and segment count, so the reader cannot
// insist on a valid checksum here.
std::string OggPage(uint64_t granule, const std::string& packet) {
  return "OggS" + std::string(1, '\0') + std::string(1, '\0') + Le(granule, 8) + std::string(13, '\0') + packet;
}

// A Vorbis identification packet for 44100 Hz stereo.
std::string VorbisIdent() { return "\x01vorbis" + Le(0, 4) + Le(2, 1) + Le(44100, 4) + std::string(10, '\0'); }

}  // namespace

TEST(SoundFileDurationTest, ReadsLengthsFromHeaders) {
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;  // < 0: unreadable
  };
  // Wave length is data bytes over 88200: 44100 give 0.5 s, and the truncated case claims 10 s but
  // holds 8820 bytes, so 0.1 s. Vorbis divides the last granule by the rate: 88200 / 44100 = 2 s.
  const Case cases[] = {
      {"plain wave", Wav(Fmt() + Chunk("data", std::string(44100, 'x'))), 0.5},
      {"odd-sized chunk before the data", Wav(Fmt() + Chunk("LIST", "abc") + Chunk("data", std::string(88200, 'x'))), 1},
      {"truncated data plays what it holds", Wav(Fmt()) + "data" + Le(88200 * 10, 4) + std::string(8820, 'x'), 0.1},
      {"data before any format", Wav(Chunk("data", std::string(100, 'x')) + Fmt()), -1},
      {"no data chunk", Wav(Fmt()), -1},
      {"chunk size past the end", Wav("fmt " + Le(1u << 31, 4)), -1},
      {"vorbis", OggPage(0, VorbisIdent()) + OggPage(0, std::string(300, 'x')) + OggPage(88200, "tail"), 2},
      {"ogg without vorbis", OggPage(0, std::string(40, 'x')) + OggPage(44100, "x"), -1},
      {"text", "definitely not a sound file", -1},
      {"empty", "", -1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(dir.File("clip"), c.bytes);
    std::string error;
    std::optional<double> seconds = ReadSoundDuration(dir.File("clip"), &error);
    if (c.seconds < 0) {
      EXPECT_FALSE(seconds);
      EXPECT_NE(error.find(dir.File("clip")), std::string::npos) << error;
    } else {
      ASSERT_TRUE(seconds) << error;
      EXPECT_NEAR(*seconds, c.seconds, 1e-9);
    }
  }
  std::string error;
  EXPECT_FALSE(ReadSoundDuration(dir.File("absent"), &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}
