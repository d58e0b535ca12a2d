/*
 * The painting toolkit under the pictures: random numbers, path builders, gradients, clipping,
 * shading, shadows and lettering. A Shape is a function that adds a path, so one outline can be
 * filled, clipped, stroked and blurred in turn by the helpers here. Path builders only add to the
 * current path, while helpers that take a Shape mostly clear it first. Larger effects are layered
 * from smaller ones: BigLetters, for instance, combines DropShadow, Outline, Rim and Clipped.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace artgen {

// The splitmix64 generator: the state moves on by a fixed step and the shifts and multiplications
// scramble a copy of it. The same starting state gives the same sequence, and unsigned overflow
// simply wraps.
std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform(double lo, double hi) {
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53 for a fraction
  // from 0 to just under 1.
  return lo + (hi - lo) * static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
}

// Both ends are included: Range(2, 5) takes a remainder by 4 and gives 2 to 5. hi must not be
// below lo; hi = lo - 1 would divide by zero.
int Rng::Range(int lo, int hi) {
  return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
}

void SetColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius beyond half the shorter side would make the corner arcs overlap.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

// A unit circle under a scaled matrix, which is restored before anyone strokes the path, so the
// line keeps an even width. Neither radius may be zero, as cairo rejects a matrix it cannot
// invert.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation) {
  std::vector<Point> p;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = rotation + i * kPi / points;
    const double r = i % 2 == 0 ? outer : inner;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  Polygon(cr, p);
}

void Polygon(cairo_t* cr, const std::vector<Point>& points) {
  // With no current point the first line_to acts as a move_to, so the polygon is not joined to
  // earlier paths.
  cairo_new_sub_path(cr);
  for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

namespace {

void AddStops(cairo_pattern_t* pattern, Stops stops) {
  for (const auto& [offset, c] : stops)
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

struct Extents {
  double x0, y0, x1, y1;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
};

// Measures the bare path without any line width, and leaves the shape as the current path. Toon
// relies on that: its gradient fill paints the path left here.
Extents PathExtents(cairo_t* cr, const Shape& shape) {
  cairo_new_path(cr);
  shape(cr);
  Extents e{};
  cairo_path_extents(cr, &e.x0, &e.y0, &e.x1, &e.y1);
  return e;
}

}  // namespace

cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  return p;
}

cairo_pattern_t* Radial(double cx, double cy, double r0, double r1, Stops stops, double fx,
                        double fy) {
  // A focal coordinate above 1e8 counts as not given and falls back to the centre.
  if (fx > 1e8) fx = cx;
  if (fy > 1e8) fy = cy;
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
  AddStops(p, stops);
  return p;
}

// Takes over the caller's reference to the pattern, so the result of Linear or Radial can be
// passed straight in but must not be used again.
void FillPattern(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void Clipped(cairo_t* cr, const Shape& shape, const std::function<void()>& body) {
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  body();
  cairo_new_path(cr);  // the path is not part of the saved state
  cairo_restore(cr);
}

// Even-odd filling of a huge rectangle plus the moved shape paints everything but the moved shape,
// and the clip keeps what lies inside the original. A square from 0 to 100 moved by (-9, -9)
// leaves strips from 91 to 100 along the right and bottom.
void Rim(cairo_t* cr, const Shape& shape, double dx, double dy, Color color) {
  Clipped(cr, shape, [&] {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, -1e4, -1e4, 2e4, 2e4);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    shape(cr);
    cairo_restore(cr);
    SetColor(cr, color);
    cairo_fill(cr);
  });
}

void Outline(cairo_t* cr, const Shape& shape, double lineWidth, Color ink) {
  cairo_save(cr);
  cairo_new_path(cr);
  shape(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, lineWidth);
  SetColor(cr, ink);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Toon(cairo_t* cr, const Shape& shape, Color base, double lineWidth, Color ink) {
  cairo_save(cr);
  const Extents e = PathExtents(cr, shape);
  FillPattern(cr, Linear(e.x0 + e.w() * 0.3, e.y0, e.x1 - e.w() * 0.3, e.y1,
                         {{0, base.Lighter(0.30)}, {0.55, base}, {1, base.Darker(0.16)}}));
  cairo_new_path(cr);
  // The shade is 9% of the shorter side, up to 14: a side of 100 gives 9, a side of 200 gives 14
  // instead of 18.
  const double d = std::min(std::min(e.w(), e.h()) * 0.09, 14.0);
  Rim(cr, shape, -d, -d, Color{0.05, 0.0, 0.15, 0.16 * base.a});
  cairo_restore(cr);
  if (lineWidth > 0) Outline(cr, shape, lineWidth, ink);
}

void Gloss(cairo_t* cr, const Shape& shape, double strength) {
  cairo_save(cr);
  const Extents e = PathExtents(cr, shape);
  Clipped(cr, shape, [&] {
    Ellipse(cr, e.x0 + e.w() * 0.45, e.y0 + e.h() * 0.18, e.w() * 0.46, e.h() * 0.34);
    FillPattern(cr, Linear(0, e.y0, 0, e.y0 + e.h() * 0.52,
                           {{0, kWhite.WithAlpha(strength)}, {1, kWhite.WithAlpha(0.0)}}));
  });
  cairo_restore(cr);
}

void BlurSurface(cairo_surface_t* surface, int radius) {
  if (radius < 1) return;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<unsigned char> line(std::max(w, h) * 4);
  // One box pass over `count` pixels `step` bytes apart, every channel alike (the data is
  // premultiplied, so blurring the four channels the same way stays correct).
  auto pass = [&](unsigned char* start, int count, int step) {
    for (int i = 0; i < count; ++i) std::memcpy(&line[i * 4], start + i * step, 4);
    const int window = 2 * radius + 1;
    for (int ch = 0; ch < 4; ++ch) {
      int sum = 0;
      // A running sum: each step adds the pixel entering the window and takes off the one leaving,
      // with the edge pixels repeated beyond the ends. It reads from the copy in line because
      // start is overwritten. With radius 1, the values 0, 90, 0 become 30, 30, 30.
      for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, count - 1) * 4 + ch];
      for (int i = 0; i < count; ++i) {
        start[i * step + ch] = static_cast<unsigned char>(sum / window);
        sum += line[std::min(i + radius + 1, count - 1) * 4 + ch];
        sum -= line[std::max(i - radius, 0) * 4 + ch];
      }
    }
  };
  for (int repeat = 0; repeat < 3; ++repeat) {
    for (int y = 0; y < h; ++y) pass(data + y * stride, w, 4);
    for (int x = 0; x < w; ++x) pass(data + x * 4, h, stride);
  }
  cairo_surface_mark_dirty(surface);
}

void ShadowOf(cairo_t* cr, const std::function<void(cairo_t*)>& paint, double dx, double dy, double blur,
              double alpha) {
  // The target must be an image surface, since the mask copies its size. The mask also copies the
  // matrix, so paint lands in the same place, but the shadow is laid down under the identity
  // matrix: dx, dy and blur are in pixels and ignore rotation and scale. Only the mask's alpha
  // counts, not its colours.
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_t* mask =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(target),
                                 cairo_image_surface_get_height(target));
  cairo_t* m = cairo_create(mask);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  cairo_set_matrix(m, &matrix);
  paint(m);
  cairo_destroy(m);
  BlurSurface(mask, static_cast<int>(blur / 2));
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, kInk.r * 0.5, kInk.g * 0.5, kInk.b * 0.5, alpha);
  cairo_mask_surface(cr, mask, dx, dy);
  cairo_restore(cr);
  cairo_surface_destroy(mask);
}

void DropShadow(cairo_t* cr, const Shape& shape, double dx, double dy, double blur, double alpha,
                double spread) {
  ShadowOf(cr, [&](cairo_t* m) {
    shape(m);
    if (spread > 0) {
      // Half of a stroke lies outside the edge, so twice the spread grows the shadow by exactly
      // spread.
      cairo_set_line_width(m, spread * 2);
      cairo_set_line_join(m, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(m);
    }
    cairo_fill(m);
  }, dx, dy, blur, alpha);
}

void TextPath(cairo_t* cr, std::string_view text, double cx, double cy, double size,
              double maxWidth, const char* family) {
  // cairo needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  cairo_save(cr);
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  const double squeeze = ext.width > maxWidth ? maxWidth / ext.width : 1.0;
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, squeeze, 1);
  // Centres the inked box, not the pen's advance: with a bearing of 5 and a width of 100 the pen
  // starts at -55 and the ink spans -50 to 50.
  cairo_move_to(cr, -(ext.x_bearing + ext.width / 2), -(ext.y_bearing + ext.height / 2));
  cairo_text_path(cr, s.c_str());
  cairo_restore(cr);
}

void BigLetters(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                double maxWidth, Color top, Color bottom, double outline) {
  const Shape letters = [&](cairo_t* c) { TextPath(c, text, cx, cy, size, maxWidth); };
  cairo_save(cr);
  DropShadow(cr, letters, 0, size * 0.06, size * 0.05, 0.55, outline);
  // The outline is a fat stroke under the fill, so it grows outwards only.
  Outline(cr, letters, outline * 2);
  cairo_new_path(cr);
  letters(cr);
  FillPattern(cr, Linear(0, cy - size * 0.4, 0, cy + size * 0.4,
                         {{0, top.Lighter(0.35)}, {0.45, top}, {0.55, bottom}, {1, bottom.Darker(0.2)}}));
  cairo_new_path(cr);
  Rim(cr, letters, 0, -size * 0.035, bottom.Darker(0.35).WithAlpha(0.8));
  Clipped(cr, letters, [&] {
    // The pale band ends at 0.12 of the size above the centre line, 30 units for a size of 250.
    cairo_rectangle(cr, cx - 1e4, cy - size, 2e4, size * 0.88);
    SetColor(cr, kWhite.WithAlpha(0.28));
    cairo_fill(cr);
  });
  cairo_restore(cr);
}

void GoldStar(cairo_t* cr, double cx, double cy, double radius, double lineWidth) {
  const Shape star = [&](cairo_t* c) { StarPath(c, cx, cy, radius, radius * 0.48, 5); };
  // The fill hides the inner half, so lineWidth is what shows outside the star.
  Outline(cr, star, lineWidth * 2);
  cairo_new_path(cr);
  star(cr);
  FillPattern(cr, Linear(cx - radius * 0.3, cy - radius, cx + radius * 0.3, cy + radius,
                         {{0, Color{1, 0.97, 0.55}}, {0.5, Color{1, 0.78, 0.1}}, {1, Color{0.9, 0.5, 0.02}}}));
  cairo_new_path(cr);
  // A bevel: the lower right half of each point a touch darker.
  Rim(cr, star, -radius * 0.08, -radius * 0.08, Color{0.6, 0.3, 0, 0.35});
  Gloss(cr, star, 0.5);
}

}  // namespace artgen
