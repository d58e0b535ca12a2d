#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/SdlBackend.h"

namespace {
bool headlessFullscreen = false;
WindowPlace windowed;  // where the window stood before it went full screen

void Changed() {
  if (Window::onChange) Window::onChange();
}
}  // namespace

bool Window::open() { return SdlBackend::Get().windowOpen(); }

bool Window::fullscreen() {
  SDL_Window* w = SdlBackend::Get().window();
  if (!w) return headlessFullscreen;
  return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
  SDL_Window* w = SdlBackend::Get().window();
  if (!w) {
    headlessFullscreen = on;
  } else if (on != fullscreen()) {
    if (on) windowed = place();
    // The desktop's own mode: no mode switch, the picture scales to the screen.
    SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Not every window manager (or none) gives the old size back by itself.
    if (!on && windowed.width > 0) {
      SDL_SetWindowSize(w, windowed.width, windowed.height);
      SDL_SetWindowPosition(w, windowed.x, windowed.y);
    }
  }
  Changed();
}

void Window::ToggleFullscreen() { SetFullscreen(!fullscreen()); }

WindowPlace Window::place() {
  WindowPlace p;
  if (SDL_Window* w = SdlBackend::Get().window()) {
    SDL_GetWindowPosition(w, &p.x, &p.y);
    SDL_GetWindowSize(w, &p.width, &p.height);
  }
  return p;
}

void Window::Restore(const WindowPlace& place) {
  SDL_Window* w = SdlBackend::Get().window();
  if (!w || place.width <= 0 || place.height <= 0) return;
  const int width = std::clamp(place.width, 800, 3840), height = std::clamp(place.height, 600, 2160);
  // Only a place whose middle is on some display: a monitor may have gone since.
  bool onScreen = false;
  const SDL_Point middle{place.x + width / 2, place.y + height / 2};
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) onScreen = true;
  }
  SDL_SetWindowSize(w, width, height);
  if (onScreen) SDL_SetWindowPosition(w, place.x, place.y);
}
