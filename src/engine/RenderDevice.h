#pragma once
// What the engine draws with. The SDL back-end draws into a window (or an offscreen surface for
// screenshots); the headless back-end draws nothing. Coordinates are output pixels, origin top-left.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/Types.h"

struct Texture {
  int id = 0;  // 0: not loaded (missing art; drawn as a visible placeholder)
  int width = 0, height = 0;
};

// DejaVu Sans for text (Bold for headings), a display face for titles and scores.
enum class FontKind { Body, Display, Bold };
enum class TextAlign { Left, Center, Right };

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual bool headless() const = 0;

  // Art by name (FindArtFile); loaded once and cached. Missing art is logged once.
  virtual Texture LoadTexture(std::string_view artName) = 0;
  // Loads many pictures at once, decoding them in parallel, so a new scene's first frame does not
  // wait for its pictures one after another. Names already loaded are skipped.
  virtual void Preload(const std::vector<std::string>& /*artNames*/) {}

  virtual void Clear(Color c) = 0;
  // Draws the src region (texture pixels; empty = whole texture) so that the unit square
  // (0,0)-(1,1) maps through `toScreen` (x right, y down, output pixels). Mirroring and rotation
  // come from the matrix.
  virtual void DrawTexture(const Texture& tex, RectF src, const Affine2D& toScreen, Color tint) = 0;
  virtual void FillRect(RectF screen, Color c) = 0;
  // Fills the unit square (0,0)-(1,1) mapped through `toScreen` (a turned or sheared rectangle).
  // The default fills its bounding rectangle, which is exact when nothing is turned.
  virtual void FillQuad(const Affine2D& toScreen, Color c);
  virtual Vec2 MeasureText(FontKind font, int pixelSize, std::string_view utf8) = 0;
  // Draws text with its top-left at `pos`.
  virtual void DrawText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c) = 0;
  // Text ringed by `outline` pixels of `outlineColor`: eight copies moved by the outline width
  // round the text, then the text. The default draws them one by one.
  virtual void DrawOutlinedText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c,
                                Color outlineColor, float outline);
  virtual void SetClip(std::optional<RectF> screen) = 0;
  virtual void Present() = 0;
  // Writes what has been drawn since the last Clear to a PNG; false with a one-line *error when
  // it cannot (the headless null device has no pixels).
  virtual bool SaveScreenshot(const std::string& pngPath, std::string* error) = 0;

  // Shortcuts that draw less for the same picture: what lies under an opaque full-screen picture
  // or off screen is skipped, pictures are grouped by texture where the drawing order allows,
  // large pictures are kept at the size they are shown, outlined text is one cached picture and
  // labels keep their layout until it changes. Off, every call is drawn as it comes (the screen
  // comparison test draws each frame both ways). On by default where a device has them.
  virtual void SetShortcuts(bool /*on*/) {}
  // Whether every pixel of the picture is opaque, as far as the device knows (it looks only at
  // pictures large enough to cover a screen): drawn at full opacity, it hides what lies under it.
  virtual bool Opaque(const Texture& /*tex*/) const { return false; }
  virtual bool shortcuts() const { return false; }
};

// The longest side of a picture the game loads. A picture file is a PNG whose header gives its
// size; one larger than this (a few bytes can claim 60000 x 60000) is refused before any pixel
// is decoded.
constexpr int kMaxPictureSide = 4096;
// Checks a picture file from its header: empty when it is a PNG of a loadable size (then *width
// and *height are set); otherwise why it cannot be used, in a few words.
std::string CheckPictureFile(const std::string& path, int* width, int* height);
// Says in one line (on standard error, whatever the log setting) that a picture cannot be used.
void ReportBadPicture(std::string_view artName, const std::string& path, const std::string& why);

// The device in use; a headless null device (1280x720) until a back-end installs another.
// SetRenderDevice(nullptr) puts a null device back.
RenderDevice& Renderer();
void SetRenderDevice(std::unique_ptr<RenderDevice> device);
// Changes whenever another device is installed: what was measured with one device is stale.
unsigned RenderDeviceSerial();
