#include "engine/SdlRenderDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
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
  // A kept frame redrawn in part relies on a clip that cuts pixels without changing how each is
  // worked out: a GPU renderer's scissor does; SDL's software renderer maps a clipped, scaled copy
  // afresh, a texel off here and there, so it always draws whole frames.
  SDL_RendererInfo info{};
  const bool gotInfo = SDL_GetRendererInfo(renderer_, &info) == 0;
  softwareRenderer_ = surface_ || !gotInfo || (info.flags & SDL_RENDERER_SOFTWARE) ||
                      std::string_view(info.name) == "software";
  retainedAllowed_ = !softwareRenderer_ && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  // A renderer that loses its target textures (a device reset) loses the kept frame with them.
  if (retainedAllowed_) {
    SDL_AddEventWatch(&SdlRenderDevice::WatchResets, this);
    watchingResets_ = true;
    backBufferKept_ = BackBufferKeptOverPresent();
    inWindow_ = backBufferKept_;
    showInParts_ = backBufferKept_ && FindPartialShow();
  }
  IMG_Init(IMG_INIT_PNG);
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) std::fprintf(stderr, "brovanta: text disabled: %s\n", TTF_GetError());
  // Plain colours are drawn as this white texel tinted, so every draw of a frame is a textured
  // rectangle: a software rasteriser has a fast path for frames made only of those.
  if (SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(white, nullptr, 0xffffffffu);
    white_ = SDL_CreateTextureFromSurface(renderer_, white);
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(white);
  }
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

bool SdlRenderDevice::BackBufferKeptOverPresent() {
  // Only a software rasteriser in a window is trusted with it: it shows a frame by copying its
  // picture out, every time. A GPU driver may copy in a window and swap buffers in full screen.
  if (!SDL_GL_GetCurrentContext()) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  const std::string_view rasteriser = name ? reinterpret_cast<const char*>(name) : "";
  if (rasteriser.find("llvmpipe") == std::string_view::npos && rasteriser.find("softpipe") == std::string_view::npos)
    return false;
  // Three near-black screens shown one after the other, then the screen read back without
  // drawing: a window that keeps its picture still holds the last one; one that swaps buffers
  // holds an older one or nothing defined.
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  constexpr std::array<Uint8, 3> kShades{3, 6, 9};
  for (Uint8 shade : kShades) {
    SDL_SetRenderDrawColor(renderer_, shade, shade, shade, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }
  const std::array<SDL_Rect, 3> samples{{{0, 0, 1, 1}, {w / 2, h / 2, 1, 1}, {w - 1, h - 1, 1, 1}}};
  for (const SDL_Rect& at : samples) {
    Uint8 rgba[4] = {};
    if (SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return false;
    if (rgba[0] != kShades.back() || rgba[1] != kShades.back() || rgba[2] != kShades.back()) return false;
  }
  return true;
}

bool SdlRenderDevice::FindPartialShow() {
  // GLX only (an X11 window); Mesa's software rasterisers show part of a frame by copying just
  // that part out, as they copy the whole frame out on a swap.
  using QueryExtensions = const char* (*)(void* display, int screen);
  using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
  const auto queryExtensions = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  const auto queryContext = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
  const auto currentContext = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
  currentDisplay_ = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  currentDrawable_ = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  readPixels_ = reinterpret_cast<GlReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
  if (!queryExtensions || !queryContext || !currentContext || !currentDisplay_ || !currentDrawable_ || !readPixels_)
    return false;
  void* display = currentDisplay_();
  void* context = currentContext();
  constexpr int kGlxScreen = 0x800C;
  int screen = 0;
  if (!display || !context || queryContext(display, context, kGlxScreen, &screen) != 0) return false;
  const char* extensions = queryExtensions(display, screen);
  const std::string_view wanted = "GLX_MESA_copy_sub_buffer";
  for (std::string_view rest = extensions ? extensions : ""; !rest.empty();) {
    const size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == wanted) {
      copySubBuffer_ = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
      return copySubBuffer_ != nullptr;
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

void SdlRenderDevice::KeepFrameInWindow(bool on) {
  if (on == inWindow_ || (on && !backBufferKept_)) return;
  inWindow_ = on;
  ForgetRetained();
}

int SdlRenderDevice::WatchResets(void* device, SDL_Event* event) {
  auto* self = static_cast<SdlRenderDevice*>(device);
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) self->retainedValid_ = false;
  // A window uncovered, shown again or resized may show anything outside the parts drawn next:
  // the next frame is shown whole.
  if (event->type == SDL_WINDOWEVENT) switch (event->window.event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: self->showWhole_ = true; break;
      default: break;
    }
  return 1;
}

SdlRenderDevice::~SdlRenderDevice() {
  if (watchingResets_) SDL_DelEventWatch(&SdlRenderDevice::WatchResets, this);
  for (auto& t : textures_) SDL_DestroyTexture(t.texture);
  if (white_) SDL_DestroyTexture(white_);
  for (auto& e : scaled_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  for (auto& t : texts_) SDL_DestroyTexture(t.texture);
  if (retained_) SDL_DestroyTexture(retained_);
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

namespace {

// Whether every pixel of the picture is opaque. Only pictures large enough to cover a screen are
// looked at: a smaller one never hides everything drawn before it.
bool AllOpaque(SDL_Surface* surface) {
  if (!surface || surface->w * surface->h < 640 * 360 || SDL_HasColorKey(surface)) return false;
  if (surface->format->Amask == 0) return surface->format->palette == nullptr || surface->format->BitsPerPixel > 8;
  if (surface->format->BytesPerPixel != 4) return false;
  const Uint32 mask = surface->format->Amask;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & mask) != mask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

int SdlRenderDevice::AddTexture(const std::string& artName, const std::string& path, SDL_Surface* surface,
                                const std::string& problem) {
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  int id = 0;
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    LoadedTexture loaded;
    loaded.texture = texture;
    loaded.width = surface->w, loaded.height = surface->h;
    loaded.opaque = AllOpaque(surface);
    textures_.push_back(loaded);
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
  // SDL's own threads: a failed decode leaves SDL's per-thread error text behind, which only a
  // thread SDL started frees when it ends.
  std::function<void()> job = work;
  const auto run = [](void* job) {
    (*static_cast<std::function<void()>*>(job))();
    return 0;
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<SDL_Thread*> pool;
  for (size_t t = 1; t < std::min(threads, wanted.size()); ++t)
    if (SDL_Thread* thread = SDL_CreateThread(run, "decode", &job)) pool.push_back(thread);
  work();
  for (SDL_Thread* thread : pool) SDL_WaitThread(thread, nullptr);
  for (size_t i = 0; i < wanted.size(); ++i) AddTexture(wanted[i], paths[i], surfaces[i], problems[i]);
}

Texture SdlRenderDevice::LoadTexture(std::string_view artName) {
  auto it = textureIds_.find(artName);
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
  Command cmd;
  cmd.kind = Command::Kind::Clear;
  cmd.color = ToSdl(c);
  cmd.clip = -1;
  Queue(cmd);
}

void SdlRenderDevice::DrawTexture(const Texture& tex, RectF src, const Affine2D& toScreen, Color tint) {
  if (!drawing_ || tex.id <= 0 || size_t(tex.id) > textures_.size()) return;
  const LoadedTexture& t = textures_[size_t(tex.id - 1)];
  if (src.w <= 0 || src.h <= 0) src = {0, 0, float(t.width), float(t.height)};
  Command cmd;
  cmd.texture = t.texture;
  cmd.picture = tex.id;
  cmd.color = ToSdl(tint);
  if (std::fabs(toScreen.b) < 1e-6f && std::fabs(toScreen.c) < 1e-6f) {
    // Not turned: a plain (possibly mirrored) copy, much cheaper than triangles on the software renderer.
    cmd.kind = Command::Kind::Copy;
    cmd.src = {int(src.x), int(src.y), int(src.w), int(src.h)};
    cmd.dst = {std::min(toScreen.tx, toScreen.tx + toScreen.a), std::min(toScreen.ty, toScreen.ty + toScreen.d),
               std::fabs(toScreen.a), std::fabs(toScreen.d)};
    cmd.flip = (toScreen.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (toScreen.d < 0 ? SDL_FLIP_VERTICAL : 0);
    cmd.bounds = {cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
    Queue(cmd);
    return;
  }
  cmd.kind = Command::Kind::Geometry;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 p = toScreen.Apply({kUnitCorners[i].x, kUnitCorners[i].y});
    cmd.vertices[i].position = {p.x, p.y};
    cmd.vertices[i].color = cmd.color;
    cmd.vertices[i].tex_coord = {(src.x + kUnitCorners[i].x * src.w) / float(t.width),
                                 (src.y + kUnitCorners[i].y * src.h) / float(t.height)};
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  cmd.bounds = {x0, y0, x1 - x0, y1 - y0};
  Queue(cmd);
}

void SdlRenderDevice::FillRect(RectF r, Color c) {
  if (!drawing_) return;
  Command cmd;
  cmd.kind = Command::Kind::Copy;  // a copy without a texture: a filled rectangle
  cmd.color = ToSdl(c);
  cmd.dst = {r.x, r.y, r.w, r.h};
  cmd.bounds = r;
  Queue(cmd);
}

void SdlRenderDevice::FillQuad(const Affine2D& toScreen, Color c) {
  if (!drawing_) return;
  Command cmd;
  cmd.kind = Command::Kind::Geometry;
  cmd.color = ToSdl(c);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 p = toScreen.Apply({kUnitCorners[i].x, kUnitCorners[i].y});
    cmd.vertices[i].position = {p.x, p.y};
    cmd.vertices[i].color = cmd.color;
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  cmd.bounds = {x0, y0, x1 - x0, y1 - y0};
  Queue(cmd);
}

void SdlRenderDevice::Queue(Command c) {
  if (c.kind != Command::Kind::Clear) c.clip = clip_;
  commands_.push_back(c);
}

void SdlRenderDevice::Execute(const Command& c, int& clipInForce) {
  if (c.kind != Command::Kind::Clear && c.clip != clipInForce) {
    clipInForce = c.clip;
    SDL_RenderSetClipRect(renderer_, c.clip < 0 ? nullptr : &clips_[size_t(c.clip)]);
  }
  Draw(c);
}

void SdlRenderDevice::Draw(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Clear:
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderClear(renderer_);
      break;
    case Command::Kind::Copy:
      if (!c.texture && shortcuts_ && white_) {
        SDL_SetTextureColorMod(white_, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(white_, c.color.a);
        SDL_RenderCopyF(renderer_, white_, nullptr, &c.dst);
        break;
      }
      if (!c.texture) {
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer_, &c.dst);
        break;
      }
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      if (c.opaque) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);  // same pixels, no read of what is under
      SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, 0, nullptr, SDL_RendererFlip(c.flip));
      if (c.opaque) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      break;
    case Command::Kind::Geometry:
      if (SDL_Texture* texture = c.texture ? c.texture : shortcuts_ ? white_ : nullptr) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);  // the tint is in the vertices
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_RenderGeometry(renderer_, texture, c.vertices.data(), 4, kQuadIndices.data(), 6);
        break;
      }
      SDL_RenderGeometry(renderer_, nullptr, c.vertices.data(), 4, kQuadIndices.data(), 6);
      break;
  }
}

bool SdlRenderDevice::CoversScreen(const Command& c, int screenW, int screenH) const {
  if (c.kind == Command::Kind::Clear) return true;
  if (c.kind != Command::Kind::Copy || c.clip >= 0 || c.color.a != 255) return false;
  if (c.texture && (c.picture <= 0 || !textures_[size_t(c.picture - 1)].opaque)) return false;
  constexpr float kSlack = 0.01f;  // layout arithmetic lands a stretched picture a hair inside the edges
  return c.dst.x <= kSlack && c.dst.y <= kSlack && c.dst.x + c.dst.w >= float(screenW) - kSlack &&
         c.dst.y + c.dst.h >= float(screenH) - kSlack;
}

SDL_Texture* SdlRenderDevice::MakeScaledCopy(SDL_Texture* source, int w, int h) {
  SDL_Texture* scaled = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!scaled) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, scaled) != 0) {
    SDL_DestroyTexture(scaled);
    return nullptr;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Texels are copied as they are (no blending), scaled the way a draw at this size scales them.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  const SDL_Rect to{0, 0, w, h};
  SDL_RenderCopy(renderer_, source, nullptr, &to);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
  // Drawn only at its own size on whole pixels, where the nearest texel is the exact one and far
  // cheaper to fetch than four.
  SDL_SetTextureScaleMode(scaled, SDL_ScaleModeNearest);
  return scaled;
}

bool SdlRenderDevice::UsePrescaled(Command& c) {
  if (c.kind != Command::Kind::Copy || c.picture <= 0) return false;
  const LoadedTexture& t = textures_[size_t(c.picture - 1)];
  // Large pictures (backgrounds, panels) drawn whole, smaller than themselves, at whole-pixel
  // places and sizes: then a copy made once at that size gives the same pixels as scaling on
  // every draw. Small pictures are left alone: making copies of them (each a switch of render
  // target) costs the software rasteriser more than it saves.
  if (t.width * t.height < 512 * 512 || c.src.x != 0 || c.src.y != 0 || c.src.w != t.width || c.src.h != t.height)
    return false;
  const int w = int(std::lround(c.dst.w)), h = int(std::lround(c.dst.h));
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
  if (!whole(c.dst.x) || !whole(c.dst.y) || !whole(c.dst.w) || !whole(c.dst.h) || w <= 0 || h <= 0 ||
      w > t.width || h > t.height || (w == t.width && h == t.height))
    return false;
  auto it = std::find_if(scaled_.begin(), scaled_.end(),
                         [&](const Scaled& e) { return e.picture == c.picture && e.w == w && e.h == h; });
  if (it == scaled_.end()) {
    scaled_.push_back({c.picture, w, h, nullptr, flushes_, flushes_});
    return false;
  }
  it->lastFrame = flushes_;
  if (!it->texture) {
    // A size seen in one frame only (a picture being scaled by a tween) is not worth a copy; a
    // few copies a frame at most, so a screen full of new sizes does not stall one frame.
    static constexpr int kCopiesPerFrame = 16;
    if (it->firstFrame == flushes_ || scaledMadeThisFrame_ >= kCopiesPerFrame) return false;
    ++scaledMadeThisFrame_;
    it->texture = MakeScaledCopy(t.texture, w, h);
    if (!it->texture) return false;
  }
  c.texture = it->texture;
  c.src = {0, 0, w, h};
  c.dst = {std::round(c.dst.x), std::round(c.dst.y), float(w), float(h)};
  return true;
}

void SdlRenderDevice::TrimScaledCopies() {
  scaledMadeThisFrame_ = 0;
  std::erase_if(scaled_, [&](const Scaled& e) {
    // Sizes seen once go after a frame; copies after a few seconds unused.
    const bool stale = e.texture ? flushes_ - e.lastFrame > 300 : flushes_ - e.lastFrame > 1;
    if (stale && e.texture) {
      SDL_DestroyTexture(e.texture);
      ForgetRetained();  // a later texture may be made at the same address
    }
    return stale;
  });
}

namespace {

bool Overlap(const RectF& a, const RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether a quad's corners (in kUnitCorners order) form a rectangle with level and upright sides.
bool AxisAligned(const std::array<SDL_Vertex, 4>& v) {
  return v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
         v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x;
}

RectF Intersect(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void SdlRenderDevice::Flush() {
  int clipInForce = -2;  // unknown: the first command sets it
  FrameStats stats;
  stats.calls = int(commands_.size());
  // (A frame read back before it is shown is flushed twice, the second time with no calls: what
  // the first found to show stays.)
  if (!commands_.empty()) partsPending_ = false;
  if (!shortcuts_) {
    ForgetRetained();
    for (const Command& c : commands_) Execute(c, clipInForce);
    stats.drawn = stats.runs = stats.calls;
  } else {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const RectF screen{0, 0, float(w), float(h)};
    // Nothing drawn before the last opaque full-screen picture can show.
    size_t first = 0;
    for (size_t i = commands_.size(); i-- > 0;)
      if (CoversScreen(commands_[i], w, h)) {
        first = i;
        break;
      }
    // Draws are grouped by texture and clip: a draw joins the latest earlier group of its kind
    // when no group after that one overlaps it on screen, since then drawing it earlier changes
    // no pixel. Only the last few groups are searched, which finds nearly every join.
    struct Group {
      SDL_Texture* texture;
      int clip;
      RectF bounds;
      std::vector<size_t> members;
    };
    static constexpr size_t kSearchDepth = 48;
    std::vector<Group> groups;
    std::vector<Command*> clears;
    for (size_t i = first; i < commands_.size(); ++i) {
      Command& c = commands_[i];
      if (c.kind == Command::Kind::Clear) {
        groups.push_back({nullptr, -3, screen, {i}});  // overlaps everything: nothing moves past it
        continue;
      }
      RectF visible = Intersect(c.bounds, screen);
      if (c.clip >= 0) {
        const SDL_Rect& r = clips_[size_t(c.clip)];
        visible = Intersect(visible, RectF{float(r.x), float(r.y), float(r.w), float(r.h)});
      }
      if (visible.w <= 0 || visible.h <= 0 || c.color.a == 0) continue;  // nothing of it shows
      if (c.kind == Command::Kind::Geometry && !c.texture && AxisAligned(c.vertices)) {
        c.kind = Command::Kind::Copy;  // a plain rectangle after all: drawn as one
        c.dst = {c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h};
      }
      if (UsePrescaled(c)) ++stats.prescaled;
      c.opaque = c.texture && c.picture > 0 && c.color.a == 255 && textures_[size_t(c.picture - 1)].opaque;
      stats.pixels += double(visible.w) * double(visible.h);
      size_t joined = groups.size();
      for (size_t g = groups.size(), searched = 0; g-- > 0 && searched < kSearchDepth; ++searched) {
        Group& group = groups[g];
        if (group.clip != -3 && group.texture == c.texture && group.clip == c.clip) {
          joined = g;
          break;
        }
        if (Overlap(group.bounds, visible)) break;
      }
      if (joined == groups.size()) {
        groups.push_back({c.texture, c.clip, visible, {i}});
      } else {
        Group& group = groups[joined];
        group.members.push_back(i);
        const float x0 = std::min(group.bounds.x, visible.x), y0 = std::min(group.bounds.y, visible.y);
        const float x1 = std::max(group.bounds.x + group.bounds.w, visible.x + visible.w);
        const float y1 = std::max(group.bounds.y + group.bounds.h, visible.y + visible.h);
        group.bounds = {x0, y0, x1 - x0, y1 - y0};
      }
    }
    std::vector<const Command*> order;
    order.reserve(commands_.size());
    for (const Group& group : groups)
      for (size_t i : group.members) order.push_back(&commands_[i]);
    stats.drawn = int(order.size());
    stats.runs = int(groups.size());
    // (A frame read back before it is shown is flushed twice, the second time with no calls.)
    if (commands_.empty() || !DrawRetained(order, w, h, stats))
      for (const Command* c : order) Execute(*c, clipInForce);
  }
  if (stats.calls > 0) lastFrame_ = stats;
  if (shortcuts_ && stats.calls > 0 && std::getenv("BROVANTA_FRAME_STATS"))
    std::fprintf(stderr,
                 "frame: %d calls, %d drawn in %d runs, %.2f screens of pixels, %s %.0f %% of the screen"
                 " (%d parts, %d calls in %d runs%s)\n",
                 stats.calls, stats.drawn, stats.runs, stats.pixels / std::max(1.0, double(width()) * double(height())),
                 stats.retained ? "kept frame drawn again on" : "drawn directly:", stats.redrawn * 100, stats.parts,
                 stats.redraws, stats.redrawRuns, stats.shownInParts ? ", shown there only" : "");
  if (clipInForce >= 0) SDL_RenderSetClipRect(renderer_, nullptr);
  commands_.clear();
  const SDL_Rect pending = clip_ >= 0 ? clips_[size_t(clip_)] : SDL_Rect{};
  clips_.clear();
  if (clip_ >= 0) {  // a clip set for calls still to come stays in force
    clips_.push_back(pending);
    clip_ = 0;
  }
  TrimScaledCopies();
  if (stats.calls > 0) {  // (a frame read back before it is shown is flushed a second time, empty)
    outlinesSeen_.swap(outlinesSeenNow_);
    outlinesSeenNow_.clear();
  }
  ++flushes_;
  TrimTextCache();
}

// ---- The retained frame ----

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
         a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Cut(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

}  // namespace

bool SdlRenderDevice::SameCall(const KeptCall& a, const KeptCall& b) {
  const Command &x = a.command, &y = b.command;
  if (x.kind != y.kind || x.texture != y.texture || x.picture != y.picture || x.flip != y.flip ||
      x.opaque != y.opaque || a.clipped != b.clipped || (a.clipped && !SameRect(a.clip, b.clip)) ||
      x.color.r != y.color.r || x.color.g != y.color.g || x.color.b != y.color.b || x.color.a != y.color.a)
    return false;
  switch (x.kind) {
    case Command::Kind::Clear: return true;
    case Command::Kind::Copy:
      return SameRect(x.src, y.src) && x.dst.x == y.dst.x && x.dst.y == y.dst.y && x.dst.w == y.dst.w &&
             x.dst.h == y.dst.h;
    case Command::Kind::Geometry:
      for (size_t i = 0; i < x.vertices.size(); ++i)
        if (!SameVertex(x.vertices[i], y.vertices[i])) return false;
      return true;
  }
  return false;
}

void SdlRenderDevice::ForgetRetained() {
  retainedValid_ = false;
  kept_.clear();
}

bool SdlRenderDevice::DrawRetained(const std::vector<const Command*>& calls, int w, int h, FrameStats& stats) {
  const SDL_Rect screen{0, 0, w, h};
  std::vector<KeptCall> now;
  now.reserve(calls.size());
  for (const Command* c : calls) {
    KeptCall k;
    k.command = *c;
    k.command.clip = -1;  // compared by the rectangle, not this frame's index
    if (c->clip >= 0) {
      k.clip = clips_[size_t(c->clip)];
      k.clipped = true;
    }
    // Every pixel the call may touch: its box rounded outwards, with a pixel to spare for
    // filtering at the edges, cut to its clip and the screen.
    if (c->kind == Command::Kind::Clear) {
      k.area = screen;
    } else {
      const RectF& b = c->bounds;
      const int x0 = int(std::floor(b.x)) - 1, y0 = int(std::floor(b.y)) - 1;
      const int x1 = int(std::ceil(b.x + b.w)) + 1, y1 = int(std::ceil(b.y + b.h)) + 1;
      k.area = Cut({x0, y0, x1 - x0, y1 - y0}, screen);
      if (k.clipped) k.area = Cut(k.area, k.clip);
    }
    now.push_back(k);
  }
  // What differs from the last frame, call by call in drawing order: a pixel that no differing
  // call touches is made by the same calls in the same order as before, so it is as it was. The
  // parts that differ are kept as a few rectangles (overlapping ones joined).
  const bool resized = w != keptW_ || h != keptH_;
  keptW_ = w;
  keptH_ = h;
  std::vector<SDL_Rect> dirty;
  auto add = [&dirty](SDL_Rect r) {
    if (Empty(r)) return;
    for (size_t i = 0; i < dirty.size();)
      if (!Empty(Cut(dirty[i], r))) {
        r = Union(r, dirty[i]);
        dirty.erase(dirty.begin() + long(i));
        i = 0;
      } else {
        ++i;
      }
    dirty.push_back(r);
  };
  if (resized || kept_.empty()) {
    add(screen);
  } else {
    const size_t common = std::min(now.size(), kept_.size());
    for (size_t i = 0; i < common; ++i)
      if (!SameCall(now[i], kept_[i])) {
        add(now[i].area);
        add(kept_[i].area);
      }
    for (size_t i = common; i < now.size(); ++i) add(now[i].area);
    for (size_t i = common; i < kept_.size(); ++i) add(kept_[i].area);
  }
  static constexpr size_t kMostParts = 16;  // beyond that, one rectangle round them all
  if (dirty.size() > kMostParts) {
    SDL_Rect all{0, 0, 0, 0};
    for (const SDL_Rect& r : dirty) all = Union(all, r);
    dirty = {all};
  }
  kept_.swap(now);
  const double screenArea = std::max(1.0, double(w) * double(h));
  double dirtyArea = 0;
  for (const SDL_Rect& r : dirty) dirtyArea += double(r.w) * double(r.h);
  // Worth it when the parts drawn again and the kept frame put on screen (one opaque screenful)
  // cost clearly less than drawing everything. Each part is drawn again from the frame's first
  // call, so that call must paint the whole screen over (a clear, an opaque picture).
  const Command& base = kept_.empty() ? Command{} : kept_.front().command;
  const bool fromScratch = !kept_.empty() && !kept_.front().clipped && CoversScreen(base, w, h);
  if (inWindow_ && retainedAllowed_) return DrawInWindow(dirty, dirtyArea, screenArea, fromScratch, h, stats);
  const double retainedCost = dirtyArea / screenArea * stats.pixels + screenArea;
  const bool worth = fromScratch && dirtyArea <= 0.5 * screenArea && retainedCost <= 0.9 * stats.pixels;
  if (!worth || !retainedAllowed_) {
    retainedValid_ = false;
    return false;
  }
  if (retained_ && (w != retainedW_ || h != retainedH_)) {
    SDL_DestroyTexture(retained_);
    retained_ = nullptr;
  }
  if (!retained_) {
    retained_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    retainedValid_ = false;
    if (!retained_) {
      retainedAllowed_ = false;
      return false;
    }
    SDL_SetTextureBlendMode(retained_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(retained_, SDL_ScaleModeNearest);
    retainedW_ = w;
    retainedH_ = h;
  }
  if (!retainedValid_) {
    dirty = {screen};
    dirtyArea = screenArea;
  }
  if (!dirty.empty()) {
    if (SDL_SetRenderTarget(renderer_, retained_) != 0) {
      retainedAllowed_ = false;
      retainedValid_ = false;
      return false;
    }
    // GL keeps a texture's rows bottom up and SDL turns its picture over for it, which would move
    // edges that fall exactly between two rows by one row. So the kept frame is drawn upside
    // down, where every call lands on the same GL pixels as in the window, and shown turned back.
    RedrawParts(dirty, h, true, stats);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  retainedValid_ = true;
  stats.retained = true;
  stats.redrawn = dirtyArea / screenArea;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopyEx(renderer_, retained_, nullptr, nullptr, 0, nullptr, SDL_FLIP_VERTICAL);
  return true;
}

void SdlRenderDevice::RedrawParts(const std::vector<SDL_Rect>& parts, int h, bool upsideDown, FrameStats& stats) {
  auto turn = [h, upsideDown](SDL_Rect r) { return upsideDown ? SDL_Rect{r.x, h - r.y - r.h, r.w, r.h} : r; };
  stats.parts = int(parts.size());
  for (const SDL_Rect& part : parts) {
    const Command* previous = nullptr;
    for (const KeptCall& k : kept_) {
      if (Empty(Cut(k.area, part))) continue;
      ++stats.redraws;
      if (!previous || previous->texture != k.command.texture || previous->opaque != k.command.opaque ||
          k.clipped || previous->kind != k.command.kind)
        ++stats.redrawRuns;
      previous = &k.command;
      const SDL_Rect clip = turn(k.clipped ? Cut(part, k.clip) : part);
      SDL_RenderSetClipRect(renderer_, &clip);
      if (k.command.kind == Command::Kind::Clear) {
        // A clear ignores the clip: paint the part instead, replacing what is there.
        const SDL_Color& c = k.command.color;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        continue;
      }
      if (!upsideDown) {
        Draw(k.command);
        continue;
      }
      Command c = k.command;
      c.dst.y = float(h) - c.dst.y - c.dst.h;
      c.flip ^= SDL_FLIP_VERTICAL;
      for (SDL_Vertex& v : c.vertices) v.position.y = float(h) - v.position.y;
      Draw(c);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderDevice::DrawInWindow(const std::vector<SDL_Rect>& dirty, double dirtyArea, double screenArea,
                                   bool fromScratch, int h, FrameStats& stats) {
  // The window still shows the last frame (kept_ before this frame's calls replaced it), so only
  // the parts that differ are drawn again, straight into it: no copy of the whole screen. A frame
  // that changed nearly everywhere is cheaper drawn whole; it then leaves the window holding
  // exactly this frame's calls when its first call paints the whole screen over.
  if (!retainedValid_ || !fromScratch || dirtyArea > 0.9 * screenArea) {
    retainedValid_ = fromScratch;
    return false;
  }
  if (!dirty.empty()) RedrawParts(dirty, h, false, stats);
  partsPending_ = true;
  partsToShow_ = dirty;
  stats.shownInParts = showInParts_ && !showWhole_;
  stats.retained = true;
  stats.redrawn = dirtyArea / screenArea;
  return true;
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

SDL_Surface* SdlRenderDevice::TextSurface(FontKind font, int pixelSize, std::string_view utf8) {
  TTF_Font* f = Font(font, pixelSize);
  if (!f) return nullptr;
  const std::string text(utf8);
  const SDL_Color white{255, 255, 255, 255};
  return text.find('\n') == std::string::npos ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                              : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
}

SDL_Texture* SdlRenderDevice::CachedText(const std::string& key, int* w, int* h) {
  auto found = textIndex_.find(key);
  if (found == textIndex_.end()) return nullptr;
  texts_.splice(texts_.begin(), texts_, found->second);
  *w = found->second->width, *h = found->second->height;
  return found->second->texture;
}

SDL_Texture* SdlRenderDevice::CacheText(std::string key, SDL_Surface* surface, int* w, int* h) {
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (!texture) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  texts_.push_front({std::move(key), texture, surface->w, surface->h});
  textIndex_[texts_.front().key] = texts_.begin();
  *w = surface->w, *h = surface->h;
  SDL_FreeSurface(surface);
  return texture;
}

SDL_Texture* SdlRenderDevice::TextTexture(FontKind font, int pixelSize, std::string_view utf8, int* w, int* h) {
  // Drawn once in white and tinted at draw time, so fades and colour changes reuse the texture.
  textKey_.clear();
  char digits[16];
  textKey_.append(digits, std::to_chars(digits, digits + sizeof digits, int(font)).ptr).push_back(':');
  textKey_.append(digits, std::to_chars(digits, digits + sizeof digits, pixelSize).ptr).push_back(':');
  textKey_.append(utf8);
  if (SDL_Texture* cached = CachedText(textKey_, w, h)) return cached;
  return CacheText(textKey_, TextSurface(font, pixelSize, utf8), w, h);
}

namespace {

// The text ringed by its outline as one picture, as the screen shows it drawn at a place whose
// fraction of a pixel is (fx, fy): the eight outline copies, each moved by the outline width, then
// the text, each sampled between texels the way smooth scaling samples a picture drawn between
// pixels, and laid over each other the way the screen blends them one by one. Worked out with
// the colours weighted by their opacity and stored unweighted, so the picture drawn blended on
// whole pixels gives what the nine copies give.
SDL_Surface* ComposeOutlined(SDL_Surface* glyphs, int outline, float fx, float fy, SDL_Color text, SDL_Color ring) {
  SDL_Surface* white = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!white) return nullptr;
  const int gw = white->w, gh = white->h, w = gw + 2 * outline + 1, h = gh + 2 * outline + 1;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out || gw <= 0 || gh <= 0) {
    SDL_FreeSurface(white);
    SDL_FreeSurface(out);
    return nullptr;
  }
  // Premultiplied colour and opacity of each pixel, built up layer by layer.
  std::vector<std::array<float, 4>> acc(size_t(w) * size_t(h), {0, 0, 0, 0});
  auto texel = [&](int x, int y) {  // clamped at the edges, as the texture is sampled
    x = std::clamp(x, 0, gw - 1), y = std::clamp(y, 0, gh - 1);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) + y * white->pitch);
    return float(row[x] >> 24) / 255.0f;
  };
  // A copy whose left top lies (ox + fx, oy + fy) from the picture's: pixel k is covered when its
  // centre falls inside the copy, and its value mixes the texels on either side of that centre.
  auto layer = [&](int ox, int oy, SDL_Color c) {
    const float ca = float(c.a) / 255.0f, cr = float(c.r) / 255.0f, cg = float(c.g) / 255.0f,
                cb = float(c.b) / 255.0f;
    for (int y = 0; y < h; ++y) {
      const float cy = float(y - oy) + 0.5f - fy;  // the pixel centre in texels of the copy
      if (cy < 0 || cy >= float(gh)) continue;
      const int ty = int(std::floor(cy - 0.5f));
      const float wy = cy - 0.5f - float(ty);
      for (int x = 0; x < w; ++x) {
        const float cx = float(x - ox) + 0.5f - fx;
        if (cx < 0 || cx >= float(gw)) continue;
        const int tx = int(std::floor(cx - 0.5f));
        const float wx = cx - 0.5f - float(tx);
        const float cover = (texel(tx, ty) * (1 - wx) + texel(tx + 1, ty) * wx) * (1 - wy) +
                            (texel(tx, ty + 1) * (1 - wx) + texel(tx + 1, ty + 1) * wx) * wy;
        const float a = cover * ca;
        if (a <= 0) continue;
        auto& p = acc[size_t(y) * size_t(w) + size_t(x)];
        p = {cr * a + p[0] * (1 - a), cg * a + p[1] * (1 - a), cb * a + p[2] * (1 - a), a + p[3] * (1 - a)};
      }
    }
  };
  if (ring.a > 0)
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx || dy) layer(outline + dx * outline, outline + dy * outline, ring);
  layer(outline, outline, text);
  SDL_FreeSurface(white);
  auto byte = [](float v) { return Uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
    for (int x = 0; x < w; ++x) {
      const auto& p = acc[size_t(y) * size_t(w) + size_t(x)];
      const float a = p[3];
      row[x] = a <= 0 ? 0 : byte(a) << 24 | byte(p[0] / a) << 16 | byte(p[1] / a) << 8 | byte(p[2] / a);
    }
  }
  return out;
}

}  // namespace

void SdlRenderDevice::DrawOutlinedText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c,
                                       Color outlineColor, float outline) {
  if (!drawing_ || utf8.empty() || c.a <= 0) return;
  const SDL_Color text = ToSdl(c), ring = ToSdl(outlineColor);
  const int ringPx = int(std::lround(outline));
  // One picture for the nine copies, for opaque text ringed by a whole number of pixels; text
  // being faded, or an outline of part pixels, is drawn copy by copy.
  if (!shortcuts_ || text.a != 255 || ringPx < 1 || ringPx > 32 || std::fabs(outline - float(ringPx)) > 1e-3f) {
    RenderDevice::DrawOutlinedText(font, pixelSize, utf8, pos, c, outlineColor, outline);
    return;
  }
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The picture depends on where between pixels the text falls (to a 256th of a pixel, finer than
  // the screen resolves a texel's weight); it is drawn on the whole pixel at or before that. SDL's
  // software renderer instead drops the fraction of a place (towards zero), so there the copies
  // land on whole pixels: the picture is the same for every place, as long as none of the copies
  // lies left of or above the screen's edge.
  constexpr int kSteps = 256;
  long px = 0, py = 0;
  int phaseX = 0, phaseY = 0;
  if (softwareRenderer_) {
    if (pos.x - float(ringPx) < 0 || pos.y - float(ringPx) < 0) {
      RenderDevice::DrawOutlinedText(font, pixelSize, utf8, pos, c, outlineColor, outline);
      return;
    }
    px = long(pos.x), py = long(pos.y);
  } else {
    const long qx = std::lround(double(pos.x) * kSteps), qy = std::lround(double(pos.y) * kSteps);
    px = qx >= 0 ? qx / kSteps : -((-qx + kSteps - 1) / kSteps);
    py = qy >= 0 ? qy / kSteps : -((-qy + kSteps - 1) / kSteps);
    phaseX = int(qx - px * kSteps), phaseY = int(qy - py * kSteps);
  }
  char head[96];
  std::snprintf(head, sizeof head, "o%d:%d:%d:%d:%d:%02x%02x%02x:%02x%02x%02x%02x:", int(font), pixelSize, ringPx,
                phaseX, phaseY, text.r, text.g, text.b, ring.r, ring.g, ring.b, ring.a);
  std::string key(head);
  key.append(utf8);
  int w = 0, h = 0;
  SDL_Texture* texture = CachedText(key, &w, &h);
  // Text that moves falls somewhere else between pixels every frame: only text drawn at the same
  // place two frames running is made into its picture.
  if (!texture && outlinesSeen_.contains(key)) {
    SDL_Surface* glyphs = TextSurface(font, pixelSize, utf8);
    SDL_Surface* composed =
        glyphs ? ComposeOutlined(glyphs, ringPx, float(phaseX) / kSteps, float(phaseY) / kSteps, text, ring)
               : nullptr;
    SDL_FreeSurface(glyphs);
    texture = composed ? CacheText(key, composed, &w, &h) : nullptr;
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // drawn on whole pixels only
  }
  if (!texture) {
    outlinesSeenNow_.insert(std::move(key));
    RenderDevice::DrawOutlinedText(font, pixelSize, utf8, pos, c, outlineColor, outline);
    return;
  }
  Command cmd;
  cmd.kind = Command::Kind::Copy;
  cmd.texture = texture;
  cmd.color = {255, 255, 255, 255};
  cmd.src = {0, 0, w, h};
  cmd.dst = {float(px - ringPx), float(py - ringPx), float(w), float(h)};
  cmd.bounds = {cmd.dst.x, cmd.dst.y, cmd.dst.w, cmd.dst.h};
  Queue(cmd);
}

void SdlRenderDevice::TrimTextCache() {
  // Only between frames: the kept drawing calls may still use any text drawn this frame.
  while (texts_.size() > kMaxCachedTexts) {
    SDL_DestroyTexture(texts_.back().texture);
    ForgetRetained();  // a later texture may be made at the same address
    textIndex_.erase(texts_.back().key);
    texts_.pop_back();
  }
}

void SdlRenderDevice::DrawText(FontKind font, int pixelSize, std::string_view utf8, Vec2 pos, Color c) {
  if (!drawing_ || utf8.empty() || c.a <= 0) return;
  int w = 0, h = 0;
  SDL_Texture* texture = TextTexture(font, std::clamp(pixelSize, 1, 512), utf8, &w, &h);
  if (!texture) return;
  Command cmd;
  cmd.kind = Command::Kind::Copy;
  cmd.texture = texture;
  cmd.color = ToSdl(c);
  cmd.src = {0, 0, w, h};
  cmd.dst = {pos.x, pos.y, float(w), float(h)};
  cmd.bounds = {pos.x, pos.y, float(w), float(h)};
  Queue(cmd);
}

void SdlRenderDevice::SetClip(std::optional<RectF> screen) {
  if (!screen) {
    clip_ = -1;
    return;
  }
  const int x0 = int(std::floor(screen->x)), y0 = int(std::floor(screen->y));
  const int x1 = int(std::ceil(screen->x + screen->w)), y1 = int(std::ceil(screen->y + screen->h));
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  clip_ = int(clips_.size()) - 1;
}

SDL_Surface* SdlRenderDevice::ReadPixels(std::string* error) {
  Flush();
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
  Flush();
  Show();
}

void SdlRenderDevice::Show() {
  const bool inParts = partsPending_ && showInParts_ && !showWhole_;
  partsPending_ = false;
  if (!inParts) {
    SDL_RenderPresent(renderer_);
    showWhole_ = false;
    driverSizeKnown_ = false;
    return;
  }
  // The window already shows the last frame; only the parts drawn again differ from it. They are
  // copied out as one rectangle round them all: each copy waits for the display server to take
  // it, which costs far more than the pixels a larger rectangle adds (rows counted from the bottom).
  SDL_RenderFlush(renderer_);
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return;  // as SDL's own
  SDL_Rect all{0, 0, 0, 0};
  for (const SDL_Rect& r : partsToShow_) all = Union(all, r);
  if (Empty(all)) return;  // nothing changed: the window shows this frame already
  void* display = currentDisplay_();
  const unsigned long drawable = currentDrawable_();
  if (!display || !drawable) {
    SDL_RenderPresent(renderer_);
    driverSizeKnown_ = false;
    lastFrame_.shownInParts = false;
    return;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The driver learns the window's size again only after a whole frame is shown (at the first
  // drawing after it), and a part outside the picture it holds is an error the display server
  // ends the program for. SDL may already know a new size the driver does not (full screen, a
  // resize): then the frame is shown whole, which also makes the driver look again.
  if (!driverSizeKnown_) {
    if (!DriverHolds(w, h)) {
      SDL_RenderPresent(renderer_);
      lastFrame_.shownInParts = false;
      return;  // (the driver's size is still unknown)
    }
    driverSizeKnown_ = true;  // until the next whole frame is shown
  }
  copySubBuffer_(display, drawable, all.x, h - all.y - all.h, all.w, all.h);
}

bool SdlRenderDevice::DriverHolds(int w, int h) {
  // The screen's far corner (GL counts rows from the bottom) read back twice into different
  // fillings: a pixel outside what the driver holds is not read, so both readings then keep
  // their fillings and differ. Read with GL itself: SDL's read-back converts from a buffer of its
  // own, whatever GL left in it.
  constexpr unsigned kRgba = 0x1908, kUnsignedByte = 0x1401;
  Uint32 first = 0, second = 0xffffffffu;
  readPixels_(w - 1, h - 1, 1, 1, kRgba, kUnsignedByte, &first);
  readPixels_(w - 1, h - 1, 1, 1, kRgba, kUnsignedByte, &second);
  return first == second;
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
