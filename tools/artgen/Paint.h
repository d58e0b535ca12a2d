#pragma once

// The drawing toolkit every picture is made with: paths, lit fills, outlines, gloss, soft shadows
// and lettering. The light always comes from the top left.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "Color.h"

namespace artgen {

inline constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x, y;
};

// Adds a path to the context; drawn several times (fill, clip, outline) by the helpers below.
using Shape = std::function<void(cairo_t*)>;

// Deterministic random numbers (splitmix64), seeded from a picture's id so builds repeat.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  std::uint64_t Next();
  double Uniform(double lo, double hi);
  int Range(int lo, int hi);  // both ends included

 private:
  std::uint64_t state_;
};

void SetColor(cairo_t* cr, Color c);

// Paths.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);
void Polygon(cairo_t* cr, const std::vector<Point>& points);

// Gradients, as (offset, colour) stops.
using Stops = std::initializer_list<std::pair<double, Color>>;
cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, Stops stops);
cairo_pattern_t* Radial(double cx, double cy, double r0, double r1, Stops stops,
                        double fx = 1e9, double fy = 1e9);
// Fills the current path with the pattern, then releases the pattern.
void FillPattern(cairo_t* cr, cairo_pattern_t* pattern);

// The house style for a solid part: a light-to-dark fill lit from the top left, a soft rim of
// shade on the lower right and the dark outline.
void Toon(cairo_t* cr, const Shape& shape, Color base, double lineWidth = 4, Color ink = kInk);
// Only the outline of a shape.
void Outline(cairo_t* cr, const Shape& shape, double lineWidth = 4, Color ink = kInk);
// Paints `color` inside the shape where a copy moved by (dx, dy) does not cover it: a crescent
// of shade or light along one side.
void Rim(cairo_t* cr, const Shape& shape, double dx, double dy, Color color);
// A glossy white reflection over the upper part of the shape's bounding box.
void Gloss(cairo_t* cr, const Shape& shape, double strength = 0.55);
// Draws `body` clipped to `shape`.
void Clipped(cairo_t* cr, const Shape& shape, const std::function<void()>& body);

// A blurred, offset shadow of whatever `paint` draws (its colours are ignored), painted under
// what comes next.
void ShadowOf(cairo_t* cr, const std::function<void(cairo_t*)>& paint, double dx, double dy, double blur,
              double alpha);
// The shadow of a filled shape; `spread` widens the silhouette first (for outlined lettering).
void DropShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double blur, double alpha,
                double spread = 0);
// Blurs an ARGB32 surface in place (three box passes approximate a Gaussian).
void BlurSurface(cairo_surface_t* surface, int radius);

// Lettering in the display face: a text path centred on (cx, cy), squeezed to fit maxWidth.
void TextPath(cairo_t* cr, std::string_view text, double cx, double cy, double size,
              double maxWidth = 1e9, const char* family = "Bebas Neue");
// Bold lettering with a thick ink outline, a vertical gradient, a shine and a drop shadow.
void BigLetters(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                double maxWidth, Color top, Color bottom, double outline = 10);

// A five-pointed star lit like the coins, used by several icons and badges.
void GoldStar(cairo_t* cr, double cx, double cy, double radius, double lineWidth);

}  // namespace artgen
