#pragma once
// The SDL2 renderer: into a window, or offscreen into a software surface (screenshots without a
// display). Pictures are cached by art name; text is drawn with SDL_ttf and cached as textures.
//
// Drawing calls are kept in a list and handed to SDL when the frame is shown (or read back). With
// the shortcuts on, that list is first cut down: everything under the last opaque picture that
// covers the whole screen, and everything outside the screen or its clip, is dropped; draws are
// moved next to earlier draws of the same texture where nothing drawn between them overlaps, so
// SDL sends them to the GPU as one; and a large picture drawn smaller than it is, at the same size
// two frames running, is drawn from a copy made once at that size. A frame that differs from the
// one before only in part of the screen is drawn again in that part only: straight into the
// window where the window keeps its picture from one frame to the next, otherwise into a kept
// copy of the frame before, which is then put on screen. Drawn in the window, such a frame is
// also shown in those parts only where the driver can (GLX_MESA_copy_sub_buffer): the rest of
// the screen already shows the same pixels.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/RenderDevice.h"

class SdlRenderDevice final : public RenderDevice {
 public:
  // Draws into the window (the window stays the caller's). Null with *error set on failure.
  static std::unique_ptr<SdlRenderDevice> ForWindow(SDL_Window* window, std::string* error);
  // Draws into an offscreen surface of the given size with the software renderer.
  static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height, std::string* error);
  ~SdlRenderDevice() override;

  int width() const override;
  int height() const override;
  bool headless() const override { return false; }

  Texture LoadTexture(std::string_view artName) override;
  void Preload(const std::vector<std::string>& artNames) override;
  void Clear(Color c) override;
  void DrawTexture(const Texture& tex, RectF src, const Affine2D& toScreen, Color tint) override;
  void FillRect(RectF screen, Color c) override;
  void FillQuad(const Affine2D& toScreen, Color c) override;
  Vec2 MeasureText(FontKind font, int pixelSize, std::string_view utf8) override;
  void DrawText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c) override;
  // With the shortcuts on, opaque text with a whole-pixel outline is one cached picture.
  void DrawOutlinedText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c, Color outlineColor,
                        float outline) override;
  void SetClip(std::optional<RectF> screen) override;
  void Present() override;
  bool SaveScreenshot(const std::string& pngPath, std::string* error) override;
  void SetShortcuts(bool on) override { shortcuts_ = on; }
  bool Opaque(const Texture& tex) const override {
    return tex.id > 0 && size_t(tex.id) <= textures_.size() && textures_[size_t(tex.id - 1)].opaque;
  }

  // What the last frame handed to SDL: the calls made, those drawn, in how many runs of one
  // texture, and how many large pictures came from their copies at the shown size.
  struct FrameStats {
    int calls = 0, drawn = 0, runs = 0, prescaled = 0;
    double pixels = 0;  // area of what was drawn, clipped to the screen
    bool retained = false;  // drawn over the last frame (in the window or in its kept copy)
    double redrawn = 1;     // share of the screen drawn (again, when retained)
    int parts = 0, redraws = 0, redrawRuns = 0;  // when retained: the rectangles, the calls drawn in them, their runs
    bool shownInParts = false;  // only the parts redrawn are shown (the rest of the window is as it was)
  };
  const FrameStats& lastFrame() const { return lastFrame_; }
  bool shortcuts() const override { return shortcuts_; }

  // Keeps a copy of the next frame just before it is shown, for SaveScreenshot: a window's
  // picture is not readable once presented.
  void CaptureNextPresent() { captureRequested_ = true; }
  // Whether a frame changed in part is redrawn straight into the window, which then still holds
  // the frame before (a renderer that shows a frame by copying it out keeps it), rather than into
  // a kept copy that is then put on screen whole. On where the device found the window keeps its
  // picture (a software rasteriser's window, checked when the device starts); turning it on
  // elsewhere does nothing. Off, the kept copy is used (tests use both).
  void KeepFrameInWindow(bool on);
  bool keepsFrameInWindow() const { return inWindow_; }
  // Whether a frame redrawn in part in the window is shown in those parts only (where the driver
  // can show part of a frame). On by default where it can; off, every frame is shown whole.
  void ShowInParts(bool on) { showInParts_ = on && copySubBuffer_; }
  bool showsInParts() const { return showInParts_; }
  // While off, drawing calls are skipped (pictures still load and text still measures): a
  // headless screenshot run draws only the frame it keeps.
  void SetDrawing(bool on) { drawing_ = on; }

  // Font files by kind; a missing one is reported once on standard error when a device starts.
  static const char* FontPath(FontKind font);
  // False with one line in *error naming the missing font files.
  static bool FontsPresent(std::string* error);

 private:
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
  TTF_Font* Font(FontKind font, int pixelSize);
  // Makes the texture of a decoded picture (or records it as missing) and frees the surface.
  static SDL_Surface* LoadPicture(const std::string& path, std::string* problem);
  int AddTexture(const std::string& artName, const std::string& path, SDL_Surface* surface,
                 const std::string& problem);
  SDL_Texture* TextTexture(FontKind font, int pixelSize, std::string_view utf8, int* w, int* h);
  // The text in white on nothing (null when the font is missing).
  SDL_Surface* TextSurface(FontKind font, int pixelSize, std::string_view utf8);
  // A text picture by its cache key (moved to the front), or null.
  SDL_Texture* CachedText(const std::string& key, int* w, int* h);
  // Makes a texture of the surface (freed) and caches it under the key.
  SDL_Texture* CacheText(std::string key, SDL_Surface* surface, int* w, int* h);
  SDL_Surface* ReadPixels(std::string* error);

  // One drawing call, kept until the frame is shown.
  struct Command {
    enum class Kind : uint8_t { Clear, Copy, Geometry };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;  // null: a plain colour
    int picture = 0;                 // index + 1 into textures_ for art (0: text or a fill)
    int clip = -1;                   // index into clips_, -1: none
    int flip = 0;
    bool opaque = false;             // an opaque picture at full opacity: drawn without blending
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_Color color{};
    std::array<SDL_Vertex, 4> vertices{};  // Geometry
    RectF bounds;                          // on screen, before clipping
  };
  void Queue(Command c);
  // Hands the kept calls to SDL, cut down when the shortcuts are on.
  void Flush();
  void Execute(const Command& c, int& clipInForce);
  void Draw(const Command& c);  // one call, under whatever clip is in force
  // Whether the command paints every pixel of the screen with opaque colour.
  bool CoversScreen(const Command& c, int screenW, int screenH) const;
  // Replaces a picture drawn smaller than itself by its copy at that size when there is one (made
  // when the same size was drawn the frame before). True when it did.
  bool UsePrescaled(Command& c);
  SDL_Texture* MakeScaledCopy(SDL_Texture* source, int w, int h);
  // Drops copies of sizes no longer drawn (a window resize, a closed screen).
  void TrimScaledCopies();
  void TrimTextCache();
  // The retained frame: draws the frame's calls (in order) into the kept copy of the last frame
  // where they differ from the last frame's, and puts the copy on screen. False when it is not
  // worth it (most of the screen changed) or not possible: the caller then draws them directly.
  bool DrawRetained(const std::vector<const Command*>& calls, int w, int h, FrameStats& stats);
  // A call as kept for the next frame's comparison (its clip resolved).
  struct KeptCall {
    Command command;
    SDL_Rect clip{};
    bool clipped = false;
    SDL_Rect area{};  // the pixels it may touch
  };
  static bool SameCall(const KeptCall& a, const KeptCall& b);
  // Draws the kept calls again inside each part (turned upside down for the kept copy).
  void RedrawParts(const std::vector<SDL_Rect>& parts, int h, bool upsideDown, FrameStats& stats);
  // The retained frame drawn in the window itself; false when the caller must draw it whole.
  bool DrawInWindow(const std::vector<SDL_Rect>& dirty, double dirtyArea, double screenArea, bool fromScratch,
                    int h, FrameStats& stats);
  // Shows a few plain screens and reads the last back: whether the window keeps its picture
  // from one frame to the next.
  bool BackBufferKeptOverPresent();
  // Finds the driver's call that shows part of the window's frame; false when there is none.
  bool FindPartialShow();
  // Shows the frame: only partsToShow_ when the frame was redrawn there in the window alone.
  void Show();
  // Whether the picture the driver holds for the window reaches the far corner of a w x h screen.
  bool DriverHolds(int w, int h);
  void ForgetRetained();
  static int WatchResets(void* device, SDL_Event* event);

  struct LoadedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // no pixel lets anything through (checked for screen-sized pictures only)
  };
  // A picture drawn smaller than itself, at one size: its copy at that size once the size has
  // been drawn two frames running.
  struct Scaled {
    int picture = 0, w = 0, h = 0;
    SDL_Texture* texture = nullptr;  // null until made
    long firstFrame = 0, lastFrame = 0;
  };
  struct TextEntry {
    std::string key;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  static constexpr size_t kMaxCachedTexts = 384;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target, owned; null for a window
  SDL_Surface* captured_ = nullptr; // the last captured frame, owned
  SDL_Texture* white_ = nullptr;    // one white texel: plain colours are drawn with it
  bool captureRequested_ = false;
  int viewportWidth_ = 0, viewportHeight_ = 0;  // the output size the viewport was last set for
  bool drawing_ = true;
  bool shortcuts_ = true;
  bool ttfStarted_ = false;
  // Looked up by a string_view, so a draw by art name makes no string of it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;
  NameMap textureIds_;  // art name -> index + 1 into textures_ (0: missing)
  std::vector<LoadedTexture> textures_;
  std::vector<Scaled> scaled_;
  int scaledMadeThisFrame_ = 0;
  std::map<std::pair<FontKind, int>, TTF_Font*> fonts_;
  std::vector<Command> commands_;
  std::vector<SDL_Rect> clips_;
  int clip_ = -1;      // the clip set for the calls that follow
  long flushes_ = 0;   // frames handed to SDL
  FrameStats lastFrame_;
  SDL_Texture* retained_ = nullptr;  // the last frame as drawn (window size), null: none
  bool retainedValid_ = false;       // retained_ (or the window, inWindow_) holds exactly what kept_ draws
  bool backBufferKept_ = false;      // the window's picture survives showing it
  bool inWindow_ = false;            // frames changed in part are redrawn in the window itself
  int retainedW_ = 0, retainedH_ = 0;
  bool retainedAllowed_ = false;     // a window's GPU renderer that draws into textures
  bool softwareRenderer_ = false;    // SDL's own: pictures land on whole pixels, unsmoothed
  bool watchingResets_ = false;      // an SDL event watch that forgets the kept frame on a reset
  // Showing part of a frame (GLX_MESA_copy_sub_buffer), found where the window keeps its picture.
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  CopySubBuffer copySubBuffer_ = nullptr;
  void* (*currentDisplay_)() = nullptr;
  unsigned long (*currentDrawable_)() = nullptr;
  using GlReadPixels = void (*)(int x, int y, int w, int h, unsigned format, unsigned type, void* pixels);
  GlReadPixels readPixels_ = nullptr;
  bool showInParts_ = false;         // frames redrawn in part in the window are shown in part
  bool showWhole_ = true;            // the next frame is shown whole (the window was uncovered, resized, ...)
  bool partsPending_ = false;        // the frame flushed last was redrawn in the window in partsToShow_ only
  bool driverSizeKnown_ = false;     // the driver's picture holds the screen (checked once after each whole frame)
  std::vector<SDL_Rect> partsToShow_;
  std::vector<KeptCall> kept_;       // the last frame's calls, in drawing order
  int keptW_ = 0, keptH_ = 0;        // the screen size they were drawn at
  // Outlined texts (by their picture's key) drawn copy by copy this frame and the frame before.
  std::unordered_set<std::string> outlinesSeen_, outlinesSeenNow_;
  std::list<TextEntry> texts_;  // most recently used first
  std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
  std::string textKey_;  // the key of the text being drawn, kept to spare an allocation a draw
};
