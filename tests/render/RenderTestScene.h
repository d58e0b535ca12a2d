#pragma once
// Shared set-up for the rendering tests: a fresh engine with the world renderer installed, and a
// temporary art folder holding small pictures of known colours.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/WorldRenderSystem.h"
#include "platform/Assets.h"

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Engine::Get().AddSystem(&WorldRenderSystem::Get());
    savedRoots_ = Assets();
    char pattern[] = "/tmp/brovanta-render-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "art");
    SetAssetRoots({dir_.string(), dir_.string()});
  }
  void TearDown() override {
    Engine::Get().Reset();
    SetAssetRoots(savedRoots_);
    std::filesystem::remove_all(dir_);
  }

  // Writes art/<name>.png: `width` x `height`, the left half `left` and the right half `right`.
  void WriteArt(const std::string& name, int width, int height, SDL_Color left, SDL_Color right) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const SDL_Rect l{0, 0, width / 2, height}, r{width / 2, 0, width - width / 2, height};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / "art" / (name + ".png")).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }

  std::filesystem::path dir_;

 private:
  AssetRoots savedRoots_;
};

// An RGBA picture read back from a PNG.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  std::array<int, 3> rgb(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};
