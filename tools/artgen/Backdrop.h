#pragma once

// Pieces of the full-screen backgrounds shared by the stadiums and the menu backdrop.

#include <cairo.h>

#include "Color.h"
#include "Paint.h"

namespace artgen {

inline constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
// The grass fills the bottom 22 % of a background.
inline constexpr double kPitchTop = kScreenHeight * 0.78;

// The grass from `top` to the bottom edge: perspective mowing stripes, the far touchline, the
// halfway line and the centre circle.
void DrawPitch(cairo_t* cr, double top, Color grass, Color stripe, Rng& rng);
// A floodlight pylon whose lamp bank is centred on (x, y), with its glow and beams.
void DrawFloodlight(cairo_t* cr, double x, double y, double scale, double footY, bool lit);
// A soft cone of floodlight from the lamp at `from` widening to `spread` pixels at `to`.
void DrawBeam(cairo_t* cr, Point from, Point to, double spread, double alpha);
// Night sky dots.
void DrawStars(cairo_t* cr, double bottom, Rng& rng, int count);

}  // namespace artgen
