/*
 * Asks SDL for the window's X11 handles, fetches its image through Xlib and unpacks it row by row,
 * so pixel (x, y) lands at index y * width + x.
 */
#include "ShownPixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

std::vector<std::array<int, 3>> ShownPixels(SDL_Window* window, int width, int height) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return {};
  Display* display = wm.info.x11.display;
  // Waits until the server has processed the requests sent on this connection, so drawing still
  // queued there is in the image.
  XSync(display, False);
  XImage* image = XGetImage(display, wm.info.x11.window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<std::array<int, 3>> pixels;
  pixels.reserve(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      pixels.push_back({int(p >> 16 & 0xff), int(p >> 8 & 0xff), int(p & 0xff)});
    }
  XDestroyImage(image);
  return pixels;
}
