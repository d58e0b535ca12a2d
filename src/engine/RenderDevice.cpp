/*
 * Holds the process-wide renderer and the drawing helpers that build on its virtual calls. Until
 * another device is installed, calls reach a headless one that draws nothing but still answers
 * layout questions: picture sizes come from PNG headers and text sizes from a character count.
 * Installing a device replaces the old one and raises a serial number, by which callers can tell
 * that the device has changed.
 */
#include "engine/RenderDevice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Log.h"

// Fills the axis-aligned box around the transformed unit square, so a rotated quad covers more
// than its true shape: a 10 x 10 square turned 45 degrees fills about 14.1 x 14.1. Taking the
// minimum and maximum keeps the size positive when the transform mirrors.
void RenderDevice::FillQuad(const Affine2D& m, Color c) {
  const std::array<Vec2, 4> corners{m.Apply({0, 0}), m.Apply({1, 0}), m.Apply({0, 1}), m.Apply({1, 1})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (Vec2 p : corners) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  FillRect({x0, y0, x1 - x0, y1 - y0}, c);
}

void RenderDevice::DrawOutlinedText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c,
                                    Color outlineColor, float outline) {
  // Eight shifted copies form the outline; the diagonal ones lie about 1.41 times `outline` away.
  // The text itself must come last to stay on top.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) DrawText(font, pixelSize, utf8, pos + Vec2{float(dx), float(dy)} * outline, outlineColor);
  DrawText(font, pixelSize, utf8, pos, c);
}

// Width and height from a PNG's header (the IHDR chunk follows the 8-byte signature), so layout
// code knows picture sizes without decoding any pixels.
std::string CheckPictureFile(const std::string& path, int* width, int* height) {
  // Binary mode matters: the signature contains line-end bytes that text mode may translate.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "it cannot be opened";
  std::array<unsigned char, 24> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.gcount() == 0) return "the file is empty";
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The count is tested first, since a short read leaves the rest of `head` zero.
  if (in.gcount() < std::streamsize(head.size()) || !std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
      std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
    return "it is not a PNG picture";
  // PNG stores numbers high byte first: 00 00 05 00 gives 5 * 256 = 1280. Widening before the
  // shift keeps a high top byte out of the sign bit.
  auto be32 = [&](int at) {
    return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0) return "its header gives no size";
  // Compared while unsigned, so a huge value is refused here instead of turning negative in the
  // casts below. The outputs are written only on success, which the empty string reports.
  if (w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide))
    return "it claims to be " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
           std::to_string(kMaxPictureSide) + " a side the game loads";
  *width = int(w);
  *height = int(h);
  return {};
}

void ReportBadPicture(std::string_view artName, const std::string& path, const std::string& why) {
  WarningLog("brovanta: the picture \"" + std::string(artName) + "\" (" + path + ") cannot be used: " + why);
}

namespace {

// Draws nothing; knows picture sizes and estimates text sizes so headless layout still works.
class NullRenderDevice final : public RenderDevice {
 public:
  int width() const override { return 1280; }
  int height() const override { return 720; }
  bool headless() const override { return true; }

  Texture LoadTexture(std::string_view artName) override {
    auto it = cache_.find(std::string(artName));
    if (it != cache_.end()) return it->second;
    Texture tex;
    const std::string path = FindArtFile(artName);
    if (path.empty()) {
      DebugLog("art not found: " + std::string(artName));
    } else if (const std::string why = CheckPictureFile(path, &tex.width, &tex.height); why.empty()) {
      // Entries are never removed, so ids stay unique and start at 1; failed pictures take up
      // numbers too.
      tex.id = int(cache_.size()) + 1;
    } else {
      ReportBadPicture(artName, path, why);
      tex.width = tex.height = 0;
    }
    cache_.emplace(std::string(artName), tex);
    return tex;
  }

  void Clear(Color) override {}
  void DrawTexture(const Texture&, RectF, const Affine2D&, Color) override {}
  void FillRect(RectF, Color) override {}
  void FillQuad(const Affine2D&, Color) override {}

  // Roughly DejaVu Sans' proportions: about half the pixel size per character, lines 1.17 high.
  Vec2 MeasureText(FontKind font, int pixelSize, std::string_view utf8) override {
    const float advance = font == FontKind::Display ? 0.4f : 0.58f;
    int lines = 1, column = 0, widest = 0;
    for (unsigned char ch : utf8) {
      if (ch == '\n') {
        ++lines;
        column = 0;
      } else if ((ch & 0xC0) != 0x80) {  // count code points, not UTF-8 continuation bytes
        widest = std::max(widest, ++column);
      }
    }
    // At size 20 in a non-Display font, "ab\ncde" measures 3 * 0.58 * 20 = 34.8 by 2 * 1.17 * 20 =
    // 46.8. Empty text has no width but is one line high.
    return {float(widest) * advance * float(pixelSize), float(lines) * 1.17f * float(pixelSize)};
  }
  void DrawText(FontKind, int, std::string_view, Vec2, Color) override {}
  void SetClip(std::optional<RectF>) override {}
  void Present() override {}
  bool SaveScreenshot(const std::string&, std::string* error) override {
    if (error) *error = "the headless renderer draws no pixels; use the offscreen renderer for screenshots";
    return false;
  }

 private:
  std::unordered_map<std::string, Texture> cache_;  // missing art is cached too, so it logs once
};

// Built on first use, so Renderer() has a device even before SetRenderDevice is called.
std::unique_ptr<RenderDevice>& Device() {
  static std::unique_ptr<RenderDevice> device = std::make_unique<NullRenderDevice>();
  return device;
}

}  // namespace

RenderDevice& Renderer() { return *Device(); }

namespace {
unsigned deviceSerial = 0;
}

// Takes ownership; null brings back the headless device. The previous device is destroyed here, so
// references obtained from Renderer() must not be kept across this call.
void SetRenderDevice(std::unique_ptr<RenderDevice> device) {
  Device() = device ? std::move(device) : std::make_unique<NullRenderDevice>();
  ++deviceSerial;
}

unsigned RenderDeviceSerial() { return deviceSerial; }
