// Art files that are not pictures the game can use: an empty file, text, a cut-off PNG and a tiny
// PNG whose header claims 60000 x 60000 pixels. None is decoded into a huge picture; each is drawn
// as missing art and named once, in one line, on both the headless and the SDL device.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "RenderTestScene.h"
#include "engine/RenderDevice.h"
#include "engine/SdlRenderDevice.h"
#include "platform/Log.h"

namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(uint32_t(data.size())) + type + data + Be32(Crc32(type + data));
}

// A well-formed PNG header of the given size, followed by a few bytes of image data.
std::string PngClaiming(uint32_t width, uint32_t height) {
  const std::string ihdr = Be32(width) + Be32(height) + std::string{8, 6, 0, 0, 0};  // 8-bit RGBA
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
         Chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + Chunk("IEND", "");
}

class PictureFileTest : public RenderTest {
 protected:
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / "art" / (name + ".png"), std::ios::binary) << bytes;
  }

  // Lines of the log that name the picture.
  static int LinesNaming(const std::string& name) {
    int n = 0;
    for (const std::string& line : RecentDebugLog()) n += line.find("\"" + name + "\"") != std::string::npos;
    return n;
  }

  // decodes: whether the device decodes pictures (the headless one reads only their headers, so
  // a picture cut off after its header passes there).
  void ExpectEachRefusedOnce(RenderDevice& device, bool decodes) {
    struct Case {
      const char* name;
      const char* says;
    } cases[] = {
        {"empty", "the file is empty"},
        {"text", "not a PNG picture"},
        {"huge", "60000 x 60000"},
        {"cut", ""},  // the decoder's own reason
    };
    for (const Case& c : cases) {
      if (!decodes && std::string(c.name) == "cut") continue;
      SCOPED_TRACE(c.name);
      ClearDebugLog();
      EXPECT_EQ(device.LoadTexture(c.name).id, 0);
      device.LoadTexture(c.name);  // asked again: already known, not reported again
      ASSERT_EQ(LinesNaming(c.name), 1);
      const std::string line = RecentDebugLog().back();
      EXPECT_NE(line.find("cannot be used"), std::string::npos) << line;
      EXPECT_NE(line.find(c.says), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    ClearDebugLog();
    EXPECT_NE(device.LoadTexture("fine").id, 0);
    EXPECT_EQ(LinesNaming("fine"), 0);
  }

  void SetUp() override {
    RenderTest::SetUp();
    Write("empty", "");
    Write("text", "this is not a picture at all, just some words");
    Write("huge", PngClaiming(60000, 60000));
    Write("cut", PngClaiming(64, 64).substr(0, 40));
    WriteArt("fine", 8, 8, {255, 0, 0, 255}, {0, 0, 255, 255});
  }
};

TEST_F(PictureFileTest, TheHeadlessDeviceRefusesAndNamesEach) {
  ExpectEachRefusedOnce(Renderer(), false);
}

TEST_F(PictureFileTest, TheSdlDeviceRefusesAndNamesEachWithoutDecodingTheHugeOne) {
  std::string error;
  std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::Offscreen(64, 64, &error);
  ASSERT_TRUE(device) << error;
  ExpectEachRefusedOnce(*device, true);
  // Loaded together, as a scene's first frame loads them, each is still named once.
  std::unique_ptr<SdlRenderDevice> fresh = SdlRenderDevice::Offscreen(64, 64, &error);
  ASSERT_TRUE(fresh) << error;
  ClearDebugLog();
  fresh->Preload({"empty", "text", "huge", "cut", "fine"});
  for (const char* name : {"empty", "text", "huge", "cut"}) EXPECT_EQ(LinesNaming(name), 1) << name;
  EXPECT_EQ(LinesNaming("fine"), 0);
}

}  // namespace
