#include "engine/SdlRenderDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace {

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The unit square's corners, in the order the two triangles below index them.
constexpr std::array<SDL_FPoint, 4> kUnitCorners{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

}  // namespace

bool SdlRenderDevice::FontsPresent(std::string* error) {
  std::string missing;
  for (FontKind kind : {FontKind::Body, FontKind::Bold, FontKind::Display}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(FontPath(kind), ec))
      missing += std::string(missing.empty() ? "" : ", ") + FontPath(kind);
  }
  if (missing.empty()) return true;
  *error = "brovanta: font not found: " + missing + " (install fonts-dejavu-core and fonts-bebas-neue, or run scripts/install-deps)";
  return false;
}

const char* SdlRenderDevice::FontPath(FontKind font) {
  switch (font) {
    case FontKind::Display: return "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf";
    case FontKind::Bold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontKind::Body: break;
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer), surface_(surface) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  IMG_Init(IMG_INIT_PNG);
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) std::fprintf(stderr, "brovanta: text disabled: %s\n", TTF_GetError());
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForWindow(SDL_Window* window, std::string* error) {
  // Smooth scaling for pictures drawn at other than their own size.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // The run loop paces frames itself; a driver's vsync on top would make Present wait as well.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, nullptr));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height, std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    if (error) *error = std::string("cannot create an offscreen renderer: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface));
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& t : textures_) SDL_DestroyTexture(t.texture);
  for (auto& t : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  SDL_FreeSurface(captured_);
}

int SdlRenderDevice::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderDevice::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

// Decodes a picture file once its header shows a loadable size; null with *problem set otherwise
// (a failed decode leaves *problem empty: SDL_image's own message says why).
SDL_Surface* SdlRenderDevice::LoadPicture(const std::string& path, std::string* problem) {
  int width = 0, height = 0;
  *problem = CheckPictureFile(path, &width, &height);
  if (!problem->empty()) return nullptr;
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) *problem = IMG_GetError();
  return surface;
}

int SdlRenderDevice::AddTexture(const std::string& artName, const std::string& path, SDL_Surface* surface,
                                const std::string& problem) {
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  int id = 0;
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    textures_.push_back({texture, surface->w, surface->h});
    id = int(textures_.size());
  } else if (path.empty()) {
    DebugLog("art not found: " + artName);
  } else {
    ReportBadPicture(artName, path, problem.empty() ? std::string(IMG_GetError()) : problem);
  }
  SDL_FreeSurface(surface);
  textureIds_[artName] = id;  // a missing picture is remembered too, so it is logged once
  return id;
}

void SdlRenderDevice::Preload(const std::vector<std::string>& artNames) {
  std::vector<std::string> wanted;
  for (const std::string& name : artNames)
    if (!name.empty() && !textureIds_.contains(name) &&
        std::find(wanted.begin(), wanted.end(), name) == wanted.end())
      wanted.push_back(name);
  if (wanted.empty()) return;
  // Decoding is most of the cost and needs no renderer, so it runs on worker threads; the
  // textures are made here on the render thread.
  std::vector<std::string> paths(wanted.size()), problems(wanted.size());
  std::vector<SDL_Surface*> surfaces(wanted.size(), nullptr);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < wanted.size();) {
      paths[i] = FindArtFile(wanted[i]);
      if (!paths[i].empty()) surfaces[i] = LoadPicture(paths[i], &problems[i]);
    }
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < std::min(threads, wanted.size()); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (size_t i = 0; i < wanted.size(); ++i) AddTexture(wanted[i], paths[i], surfaces[i], problems[i]);
}

Texture SdlRenderDevice::LoadTexture(std::string_view artName) {
  auto it = textureIds_.find(std::string(artName));
  if (it == textureIds_.end()) {  // first request: load it now
    const std::string name(artName), path = FindArtFile(artName);
    std::string problem;
    AddTexture(name, path, path.empty() ? nullptr : LoadPicture(path, &problem), problem);
    it = textureIds_.find(name);
  }
  if (it->second == 0) return {};
  const LoadedTexture& t = textures_[size_t(it->second - 1)];
  return {it->second, t.width, t.height};
}

void SdlRenderDevice::Clear(Color c) {
  if (!drawing_) return;
  // A window that changed size (full screen, a resize the window manager made) draws on its
  // whole new area from this frame on, whether or not SDL has seen the resize event yet.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w != viewportWidth_ || h != viewportHeight_) {
    SDL_RenderSetViewport(renderer_, nullptr);
    viewportWidth_ = w;
    viewportHeight_ = h;
  }
  const SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawTexture(const Texture& tex, RectF src, const Affine2D& toScreen, Color tint) {
  if (!drawing_ || tex.id <= 0 || size_t(tex.id) > textures_.size()) return;
  const LoadedTexture& t = textures_[size_t(tex.id - 1)];
  if (src.w <= 0 || src.h <= 0) src = {0, 0, float(t.width), float(t.height)};
  const SDL_Color color = ToSdl(tint);
  if (std::fabs(toScreen.b) < 1e-6f && std::fabs(toScreen.c) < 1e-6f) {
    // Not turned: a plain (possibly mirrored) copy, much cheaper than triangles on the software renderer.
    SDL_SetTextureColorMod(t.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t.texture, color.a);
    const SDL_Rect from{int(src.x), int(src.y), int(src.w), int(src.h)};
    const SDL_FRect to{std::min(toScreen.tx, toScreen.tx + toScreen.a), std::min(toScreen.ty, toScreen.ty + toScreen.d),
                       std::fabs(toScreen.a), std::fabs(toScreen.d)};
    const int flip = (toScreen.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (toScreen.d < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t.texture, &from, &to, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  std::array<SDL_Vertex, 4> v{};
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 p = toScreen.Apply({kUnitCorners[i].x, kUnitCorners[i].y});
    v[i].position = {p.x, p.y};
    v[i].color = color;
    v[i].tex_coord = {(src.x + kUnitCorners[i].x * src.w) / float(t.width),
                      (src.y + kUnitCorners[i].y * src.h) / float(t.height)};
  }
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);  // the tint is in the vertices
  SDL_SetTextureAlphaMod(t.texture, 255);
  SDL_RenderGeometry(renderer_, t.texture, v.data(), 4, kQuadIndices.data(), 6);
}

void SdlRenderDevice::FillRect(RectF r, Color c) {
  if (!drawing_) return;
  const SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  const SDL_FRect rect{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderDevice::FillQuad(const Affine2D& toScreen, Color c) {
  if (!drawing_) return;
  const SDL_Color color = ToSdl(c);
  std::array<SDL_Vertex, 4> v{};
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 p = toScreen.Apply({kUnitCorners[i].x, kUnitCorners[i].y});
    v[i].position = {p.x, p.y};
    v[i].color = color;
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, kQuadIndices.data(), 6);
}

TTF_Font* SdlRenderDevice::Font(FontKind font, int pixelSize) {
  if (!ttfStarted_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto [it, inserted] = fonts_.try_emplace({font, pixelSize}, nullptr);
  if (inserted) it->second = TTF_OpenFont(FontPath(font), pixelSize);  // null stays cached: no retry per frame
  return it->second;
}

Vec2 SdlRenderDevice::MeasureText(FontKind font, int pixelSize, std::string_view utf8) {
  TTF_Font* f = Font(font, pixelSize);
  if (!f) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  while (start <= utf8.size()) {
    const size_t end = std::min(utf8.find('\n', start), utf8.size());
    int w = 0, h = 0;
    const std::string line(utf8.substr(start, end - start));
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  return {float(widest), float((lines - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f))};
}

SDL_Texture* SdlRenderDevice::TextTexture(FontKind font, int pixelSize, std::string_view utf8, int* w, int* h) {
  // Drawn once in white and tinted at draw time, so fades and colour changes reuse the texture.
  std::string key = std::to_string(int(font)) + ':' + std::to_string(pixelSize) + ':';
  key.append(utf8);
  if (auto found = textIndex_.find(key); found != textIndex_.end()) {
    texts_.splice(texts_.begin(), texts_, found->second);
    *w = found->second->width, *h = found->second->height;
    return found->second->texture;
  }
  TTF_Font* f = Font(font, pixelSize);
  if (!f) return nullptr;
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = text.find('\n') == std::string::npos ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                                              : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  texts_.push_front({key, texture, surface->w, surface->h});
  textIndex_[key] = texts_.begin();
  *w = surface->w, *h = surface->h;
  SDL_FreeSurface(surface);
  while (texts_.size() > kMaxCachedTexts) {
    SDL_DestroyTexture(texts_.back().texture);
    textIndex_.erase(texts_.back().key);
    texts_.pop_back();
  }
  return texture;
}

void SdlRenderDevice::DrawText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c) {
  if (!drawing_ || utf8.empty() || c.a <= 0) return;
  int w = 0, h = 0;
  SDL_Texture* texture = TextTexture(font, std::clamp(pixelSize, 1, 512), utf8, &w, &h);
  if (!texture) return;
  const SDL_Color s = ToSdl(c);
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(texture, s.a);
  const SDL_FRect dst{pos.x, pos.y, float(w), float(h)};
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlRenderDevice::SetClip(std::optional<RectF> screen) {
  if (!screen) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x0 = int(std::floor(screen->x)), y0 = int(std::floor(screen->y));
  const int x1 = int(std::ceil(screen->x + screen->w)), y1 = int(std::ceil(screen->y + screen->h));
  const SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Surface* SdlRenderDevice::ReadPixels(std::string* error) {
  const int w = width(), h = height();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0)
    return shot;
  if (error) *error = std::string("cannot read the rendered picture: ") + SDL_GetError();
  SDL_FreeSurface(shot);
  return nullptr;
}

void SdlRenderDevice::Present() {
  if (captureRequested_) {
    captureRequested_ = false;
    SDL_FreeSurface(captured_);
    captured_ = ReadPixels(nullptr);
  }
  SDL_RenderPresent(renderer_);
}

bool SdlRenderDevice::SaveScreenshot(const std::string& pngPath, std::string* error) {
  // A captured frame is what was shown; otherwise read what has been drawn so far.
  SDL_Surface* shot = captured_ ? captured_ : ReadPixels(error);
  if (!shot) return false;
  const bool ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok && error) *error = "cannot write " + pngPath + ": " + IMG_GetError();
  SDL_FreeSurface(shot);
  if (shot == captured_) captured_ = nullptr;
  return ok;
}
