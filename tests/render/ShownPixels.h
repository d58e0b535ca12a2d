#pragma once
// What the display server shows of a window (X11 only), read back from the server itself rather
// than from the renderer: the picture a player sees.
#include <SDL.h>

#include <array>
#include <vector>

// The window's pixels as red, green, blue, row by row; empty when they cannot be read.
std::vector<std::array<int, 3>> ShownPixels(SDL_Window* window, int width, int height);
