#pragma once
// The SDL2 renderer: into a window, or offscreen into a software surface (screenshots without a
// display). Pictures are cached by art name; text is drawn with SDL_ttf and cached as textures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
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
  void SetClip(std::optional<RectF> screen) override;
  void Present() override;
  bool SaveScreenshot(const std::string& pngPath, std::string* error) override;

  // Keeps a copy of the next frame just before it is shown, for SaveScreenshot: a window's
  // picture is not readable once presented.
  void CaptureNextPresent() { captureRequested_ = true; }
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
  SDL_Surface* ReadPixels(std::string* error);

  struct LoadedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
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
  bool captureRequested_ = false;
  int viewportWidth_ = 0, viewportHeight_ = 0;  // the output size the viewport was last set for
  bool drawing_ = true;
  bool ttfStarted_ = false;
  std::unordered_map<std::string, int> textureIds_;  // art name -> index + 1 into textures_ (0: missing)
  std::vector<LoadedTexture> textures_;
  std::map<std::pair<FontKind, int>, TTF_Font*> fonts_;
  std::list<TextEntry> texts_;  // most recently used first
  std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
};
