#pragma once

// Icon glyphs: a filled shape or a bold stroke, with a fat dark outline, a soft drop shadow, a
// light-to-shade fill and a gloss. White by default; coloured where the thing has a colour.

#include "Paint.h"

namespace artgen {

inline constexpr int kIconSize = 128;
inline constexpr Color kIconWhite{0.86, 0.9, 0.97, 1};  // the shade end of a white glyph

// A filled glyph.
void Glyph(cairo_t* cr, const Shape& shape, Color color = kWhite, double outline = 6);
// A stroked glyph (arrows, waves, crosses): `path` is stroked `width` wide with round ends.
void StrokeGlyph(cairo_t* cr, const Shape& path, double width, Color color = kWhite, double outline = 6);

// The coloured emblems used by icons and other pictures.
void CoinEmblem(cairo_t* cr, double cx, double cy, double r);
void HeartEmblem(cairo_t* cr, double cx, double cy, double size, Color color);
void FlameEmblem(cairo_t* cr, double cx, double cy, double size);
void SnowflakeEmblem(cairo_t* cr, double cx, double cy, double r);
void TrophyEmblem(cairo_t* cr, double cx, double cy, double size);
// A striped training cone on its base plate.
void ConeEmblem(cairo_t* cr, double cx, double top, double bottom, double halfBase);

}  // namespace artgen
