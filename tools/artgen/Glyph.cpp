/*
 * Gives icons one common look and builds a set of emblems on it. Closed shapes go through Glyph
 * and open lines through StrokeGlyph; both lay down a shadow, an ink outline and then a vertical
 * gradient. Most emblems place their paths relative to a caller's centre and size, hand them to
 * one of these two and paint details on top, while the coin layers its own discs. A shape callback
 * is run more than once per drawing, so it should only add to the path and give the same result
 * each time.
 */
#include "Glyph.h"

#include <cmath>

namespace artgen {

namespace {

// Sets the line state without stroking, so the caller can choose whether the path is kept.
void StrokeRound(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Pure white is handled apart and fades only to kIconWhite, where the general case would darken
// its lower end. The caller takes over the returned pattern.
cairo_pattern_t* GlyphFill(Color c, double y0, double y1) {
  if (c.r == 1 && c.g == 1 && c.b == 1) return Linear(0, y0, 0, y1, {{0, kWhite}, {0.55, kWhite}, {1, kIconWhite}});
  return Linear(0, y0, 0, y1, {{0, c.Lighter(0.35)}, {0.5, c}, {1, c.Darker(0.22)}});
}

}  // namespace

void Glyph(cairo_t* cr, const Shape& shape, Color color, double outline) {
  DropShadow(cr, shape, 0, 4, 6, 0.4, outline);
  // Twice the width, because the fill hides the inner half: an outline of 5 is stroked 10 wide and
  // shows 5 outside the shape.
  Outline(cr, shape, outline * 2);
  double x0, y0, x1, y1;
  cairo_new_path(cr);
  shape(cr);
  // Measures the shape so that the gradient spans its height wherever the glyph sits.
  cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  FillPattern(cr, GlyphFill(color, y0, y1));
  Rim(cr, shape, 0, -3, color.Darker(0.5).WithAlpha(0.3));
  Gloss(cr, shape, 0.35);
}

void StrokeGlyph(cairo_t* cr, const Shape& path, double width, Color color, double outline) {
  // The shadow is stroked at the full outlined width, so it matches the silhouette and not just
  // the coloured core. It is drawn on the context passed in, which needs its own line settings.
  ShadowOf(cr, [&](cairo_t* m) {
    path(m);
    StrokeRound(m, width + 2 * outline);
    cairo_stroke(m);
  }, 0, 4, 6, 0.4);
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  double x0, y0, x1, y1;
  cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
  StrokeRound(cr, width + 2 * outline);
  SetColor(cr, kInk);
  // The path is kept for the coloured stroke, which leaves `outline` units of ink on each side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  cairo_pattern_t* fill = GlyphFill(color, y0, y1);
  cairo_set_source(cr, fill);
  // cairo_set_source holds its own reference, so the pattern can be released before the stroke
  // uses it.
  cairo_pattern_destroy(fill);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CoinEmblem(cairo_t* cr, double cx, double cy, double r) {
  const Color gold{1.0, 0.78, 0.12}, edge{0.78, 0.45, 0.0};
  // The rim disc sits lower than the slightly smaller face, and the dark strip left at the bottom
  // reads as the coin's thickness. With r = 50 the face ends 46 below the centre and the rim 54.
  const Shape rim = [&](cairo_t* c) { Ellipse(c, cx, cy + r * 0.08, r, r); };
  const Shape face = [&](cairo_t* c) { Ellipse(c, cx, cy - r * 0.04, r * 0.96, r * 0.96); };
  DropShadow(cr, rim, 0, 4, 6, 0.4, 5);
  Outline(cr, rim, 10);
  cairo_new_path(cr);
  rim(cr);
  SetColor(cr, edge);
  cairo_fill(cr);
  cairo_new_path(cr);
  face(cr);
  FillPattern(cr, Linear(cx - r, cy - r, cx + r, cy + r,
                         {{0, Color{1, 0.97, 0.6}}, {0.45, gold}, {1, Color{0.95, 0.6, 0.02}}}));
  // The raised inner ring and the star struck in the middle.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - r * 0.04, r * 0.72, 0, 2 * kPi);
  cairo_set_line_width(cr, r * 0.09);
  SetColor(cr, edge.WithAlpha(0.8));
  cairo_stroke(cr);
  const Shape star = [&](cairo_t* c) { StarPath(c, cx, cy - r * 0.04, r * 0.46, r * 0.21, 5); };
  cairo_new_path(cr);
  star(cr);
  SetColor(cr, Color{1, 0.92, 0.45});
  cairo_fill(cr);
  Rim(cr, star, -2, -2, edge.WithAlpha(0.8));
  Gloss(cr, face, 0.45);
}

// The right half mirrors the left around `cx`, so a change to one side's curves has to be repeated
// on the other. The notch lies 0.26 * s above the centre and the point 0.42 * s below.
void HeartEmblem(cairo_t* cr, double cx, double cy, double s, Color color) {
  Glyph(cr, [&](cairo_t* c) {
    cairo_move_to(c, cx, cy + 0.42 * s);
    cairo_curve_to(c, cx - 0.12 * s, cy + 0.3 * s, cx - 0.52 * s, cy + 0.06 * s, cx - 0.52 * s, cy - 0.16 * s);
    cairo_curve_to(c, cx - 0.52 * s, cy - 0.44 * s, cx - 0.12 * s, cy - 0.52 * s, cx, cy - 0.26 * s);
    cairo_curve_to(c, cx + 0.12 * s, cy - 0.52 * s, cx + 0.52 * s, cy - 0.44 * s, cx + 0.52 * s, cy - 0.16 * s);
    cairo_curve_to(c, cx + 0.52 * s, cy + 0.06 * s, cx + 0.12 * s, cy + 0.3 * s, cx, cy + 0.42 * s);
    cairo_close_path(c);
  }, color);
}

namespace {

// `s` is the full height: the base lies 0.48 * s below `cy` and the tip 0.52 * s above it,
// slightly right of the middle.
void FlamePath(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy + 0.48 * s);
  cairo_curve_to(cr, cx - 0.40 * s, cy + 0.48 * s, cx - 0.46 * s, cy + 0.05 * s, cx - 0.24 * s, cy - 0.24 * s);
  cairo_curve_to(cr, cx - 0.20 * s, cy - 0.05 * s, cx - 0.12 * s, cy + 0.0 * s, cx - 0.07 * s, cy + 0.0 * s);
  cairo_curve_to(cr, cx - 0.14 * s, cy - 0.26 * s, cx + 0.0 * s, cy - 0.40 * s, cx + 0.12 * s, cy - 0.52 * s);
  cairo_curve_to(cr, cx + 0.12 * s, cy - 0.30 * s, cx + 0.46 * s, cy - 0.12 * s, cx + 0.40 * s, cy + 0.18 * s);
  cairo_curve_to(cr, cx + 0.36 * s, cy + 0.40 * s, cx + 0.20 * s, cy + 0.48 * s, cx, cy + 0.48 * s);
  cairo_close_path(cr);
}

}  // namespace

void FlameEmblem(cairo_t* cr, double cx, double cy, double s) {
  Glyph(cr, [&](cairo_t* c) { FlamePath(c, cx, cy, s); }, Color{1.0, 0.42, 0.08});
  cairo_new_path(cr);
  // The smaller flame is moved down so that its base ends at 0.464 * s, just inside the outer one
  // at 0.48 * s.
  FlamePath(cr, cx, cy + 0.2 * s, s * 0.55);
  FillPattern(cr, Linear(0, cy - 0.1 * s, 0, cy + 0.5 * s, {{0, Color{1, 0.95, 0.5}}, {1, Color{1, 0.75, 0.1}}}));
}

void SnowflakeEmblem(cairo_t* cr, double cx, double cy, double r) {
  StrokeGlyph(cr, [&](cairo_t* c) {
    for (int i = 0; i < 6; ++i) {
      // The first arm points straight up and the others follow at 60 degree steps.
      const double a = i * kPi / 3 - kPi / 2, ca = std::cos(a), sa = std::sin(a);
      cairo_move_to(c, cx, cy);
      cairo_line_to(c, cx + r * ca, cy + r * sa);
      // Two barbs on each arm.
      const double bx = cx + r * 0.6 * ca, by = cy + r * 0.6 * sa;
      // Barbs leave the arm at 60% of its length, turned 0.7 radians (about 40 degrees) to either
      // side.
      for (const double side : {-1.0, 1.0}) {
        const double b = a + side * 0.7;
        cairo_move_to(c, bx, by);
        cairo_line_to(c, bx + r * 0.32 * std::cos(b), by + r * 0.32 * std::sin(b));
      }
    }
  }, r * 0.16, Color{0.55, 0.88, 1.0}, 5);
}

void TrophyEmblem(cairo_t* cr, double cx, double cy, double s) {
  const Color gold = kGold;
  // Handles, then the cup over their ends, stem and plinth.
  StrokeGlyph(cr, [&](cairo_t* c) {
    // The left handle runs through 180 degrees. The right one needs the negative arc to bulge the
    // other way, and the new sub-path stops a line being drawn between them.
    cairo_arc(c, cx - 0.32 * s, cy - 0.2 * s, 0.14 * s, kPi * 0.5, kPi * 1.5);
    cairo_new_sub_path(c);
    cairo_arc_negative(c, cx + 0.32 * s, cy - 0.2 * s, 0.14 * s, kPi * 0.5, -kPi * 0.5);
  }, 0.07 * s, gold, 4);
  Glyph(cr, [&](cairo_t* c) {
    RoundedRect(c, cx - 0.3 * s, cy + 0.34 * s, 0.6 * s, 0.14 * s, 0.04 * s);
    // The stem reaches 0.02 * s into the plinth, and its top is hidden by the cup, which is drawn
    // later.
    cairo_rectangle(c, cx - 0.07 * s, cy + 0.1 * s, 0.14 * s, 0.26 * s);
  }, gold.Darker(0.1), 5);
  const Shape cup = [&](cairo_t* c) {
    cairo_move_to(c, cx - 0.36 * s, cy - 0.44 * s);
    cairo_line_to(c, cx + 0.36 * s, cy - 0.44 * s);
    cairo_curve_to(c, cx + 0.36 * s, cy - 0.02 * s, cx + 0.2 * s, cy + 0.14 * s, cx, cy + 0.14 * s);
    cairo_curve_to(c, cx - 0.2 * s, cy + 0.14 * s, cx - 0.36 * s, cy - 0.02 * s, cx - 0.36 * s, cy - 0.44 * s);
    cairo_close_path(c);
  };
  Glyph(cr, cup, gold, 5);
  cairo_new_path(cr);
  StarPath(cr, cx, cy - 0.2 * s, 0.14 * s, 0.065 * s, 5);
  SetColor(cr, Color{1, 0.96, 0.7});
  cairo_fill(cr);
}

void ConeEmblem(cairo_t* cr, double cx, double top, double bottom, double halfBase) {
  const Color orange{1.0, 0.5, 0.1};
  const Shape cone = [=](cairo_t* c) {
    Polygon(c, {{cx - 7, top}, {cx + 7, top}, {cx + halfBase, bottom}, {cx - halfBase, bottom}});
  };
  Glyph(cr, cone, orange);
  Clipped(cr, cone, [&] {
    // Stripes cover 28 to 44% and 62 to 78% of the height. They are as wide as the base, and the
    // clip gives them the cone's slanted ends.
    const double h = bottom - top;
    cairo_rectangle(cr, cx - halfBase, top + h * 0.28, 2 * halfBase, h * 0.16);
    cairo_rectangle(cr, cx - halfBase, top + h * 0.62, 2 * halfBase, h * 0.16);
    SetColor(cr, kWhite);
    cairo_fill(cr);
  });
  // Repeated after the stripes so that the edge line runs over their ends.
  Outline(cr, cone, 4);
  // Drawn last to cover the cone's lower edge: it starts 2 units above it and sticks out 12 on
  // each side.
  Glyph(cr, [=](cairo_t* c) { RoundedRect(c, cx - halfBase - 12, bottom - 2, 2 * halfBase + 24, 14, 5); },
        orange.Darker(0.15));
}

}  // namespace artgen
