/*
 * Paints the layers of a full-screen background straight onto the caller's surface: striped grass
 * with its markings, floodlight pylons, light beams and stars. The functions do not call each
 * other, and later drawing covers earlier, so the caller's order decides the stacking. Grass
 * blades and stars take their places from the caller's Rng, and each draw moves it on for whatever
 * uses it next.
 */
#include "Backdrop.h"

#include <cmath>

namespace artgen {

void DrawPitch(cairo_t* cr, double top, Color grass, Color stripe, Rng& rng) {
  const double w = kScreenWidth, h = kScreenHeight - top, mid = w / 2;
  cairo_rectangle(cr, 0, top, w, h);
  FillPattern(cr, Linear(0, top, 0, kScreenHeight, {{0, grass.Darker(0.08)}, {1, grass.Lighter(0.06)}}));
  cairo_new_path(cr);
  // Mowing stripes converge on a point far above the middle of the pitch.
  const double topWidth = 150, bottomWidth = 230;
  // The eight stripes, each followed by a gap of the same width, span -240 to 2010 at the top and
  // -880 to 2570 at the bottom, so they run past both sides of the screen.
  for (int i = -8; i < 8; i += 2) {
    cairo_move_to(cr, mid + i * topWidth, top);
    cairo_line_to(cr, mid + (i + 1) * topWidth, top);
    cairo_line_to(cr, mid + (i + 1) * bottomWidth, kScreenHeight);
    cairo_line_to(cr, mid + i * bottomWidth, kScreenHeight);
    cairo_close_path(cr);
  }
  FillPattern(cr, Linear(0, top, 0, kScreenHeight, {{0, stripe.Darker(0.08)}, {1, stripe.Lighter(0.04)}}));
  cairo_new_path(cr);
  // Blades of grass.
  for (int i = 0; i < 2600; ++i) {
    const double x = rng.Uniform(0, w), y = rng.Uniform(top + 4, kScreenHeight);
    // Blades grow from about 3 pixels at the back to 9 at the front. As y starts 4 pixels below
    // `top`, even the farthest tips stay on the grass.
    const double len = 3 + 6 * (y - top) / h;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.Uniform(-1.5, 1.5), y - len);
  }
  // One stroke for all the blades keeps the see-through colour even where they cross.
  cairo_set_line_width(cr, 1.6);
  SetColor(cr, grass.Darker(0.25).WithAlpha(0.35));
  cairo_stroke(cr);
  // Markings, fainter with distance.
  const Color line = kWhite.WithAlpha(0.78);
  const double touch = top + 18;
  cairo_rectangle(cr, 0, touch - 2.5, w, 5);
  cairo_move_to(cr, mid - 2.5, touch);
  cairo_line_to(cr, mid + 2.5, touch);
  cairo_line_to(cr, mid + 4.5, kScreenHeight);
  cairo_line_to(cr, mid - 4.5, kScreenHeight);
  cairo_close_path(cr);
  SetColor(cr, line);
  cairo_fill(cr);
  const double cy = touch + (kScreenHeight - touch) * 0.52;
  Ellipse(cr, mid, cy, 300, (kScreenHeight - touch) * 0.36);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  Ellipse(cr, mid, cy, 9, 4);
  cairo_fill(cr);
  // The boards throw a shadow on the near edge of the grass.
  cairo_rectangle(cr, 0, top, w, 40);
  FillPattern(cr, Linear(0, top, 0, top + 40, {{0, kInk.WithAlpha(0.35)}, {1, kInk.WithAlpha(0)}}));
  cairo_new_path(cr);
}

void DrawFloodlight(cairo_t* cr, double x, double y, double s, double footY, bool lit) {
  const Color steel{0.32, 0.35, 0.42};
  // Lattice mast.
  const double topHalf = 9 * s, footHalf = 18 * s;
  const Shape mast = [&](cairo_t* c) {
    cairo_move_to(c, x - topHalf, y);
    cairo_line_to(c, x + topHalf, y);
    cairo_line_to(c, x + footHalf, footY);
    cairo_line_to(c, x - footHalf, footY);
    cairo_close_path(c);
  };
  Toon(cr, mast, steel, 3 * s);
  Clipped(cr, mast, [&] {
    // The braces are as wide as the foot all the way up, and the clip cuts them to the taper. The
    // scale must be above zero, or yy would never reach footY.
    for (double yy = y; yy < footY; yy += 26 * s) {
      cairo_move_to(cr, x - footHalf, yy);
      cairo_line_to(cr, x + footHalf, yy + 26 * s);
      cairo_move_to(cr, x + footHalf, yy);
      cairo_line_to(cr, x - footHalf, yy + 26 * s);
    }
    cairo_set_line_width(cr, 2.5 * s);
    SetColor(cr, steel.Darker(0.4));
    cairo_stroke(cr);
  });
  // Lamp bank.
  const double bw = 150 * s, bh = 84 * s;
  const Shape bank = [&](cairo_t* c) { RoundedRect(c, x - bw / 2, y - bh / 2 - 30 * s, bw, bh, 10 * s); };
  if (lit) {
    const double gy = y - 30 * s;
    // The glow lies over the mast but under the bank drawn next. Its square just holds the circle
    // of 420 * s, where alpha has reached 0, so no edge shows.
    cairo_rectangle(cr, x - 420 * s, gy - 420 * s, 840 * s, 840 * s);
    FillPattern(cr, Radial(x, gy, 0, 420 * s, {{0, Color{1, 1, 0.92, 0.55}}, {0.25, Color{1, 1, 0.9, 0.18}}, {1, Color{1, 1, 0.9, 0}}}));
    cairo_new_path(cr);
  }
  Toon(cr, bank, steel.Darker(0.3), 3 * s);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) {
      const double lx = x - bw / 2 + (col + 0.5) * bw / 5, ly = y - 30 * s - bh / 2 + (row + 0.5) * bh / 3;
      cairo_new_path(cr);
      cairo_arc(cr, lx, ly, 10 * s, 0, 2 * kPi);
      if (lit)
        FillPattern(cr, Radial(lx, ly, 0, 10 * s, {{0, kWhite}, {0.6, Color{1, 0.98, 0.8}}, {1, Color{1, 0.85, 0.5}}}));
      else
        FillPattern(cr, Radial(lx - 3 * s, ly - 3 * s, 0, 10 * s, {{0, Color{0.85, 0.88, 0.92}}, {1, Color{0.45, 0.5, 0.58}}}));
      cairo_new_path(cr);
    }
}

// The unit normal (nx, ny) sets the corners to both sides of the axis. From (100, 0) to (100, 400)
// with a spread of 200, x runs from 70 to 130 at the lamp and from 0 to 200 at the far end. The
// two points must differ, because their distance is a divisor.
void DrawBeam(cairo_t* cr, Point from, Point to, double spread, double alpha) {
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  const double nx = -dy / len, ny = dx / len;
  cairo_new_path(cr);
  Polygon(cr, {{from.x + nx * 30, from.y + ny * 30}, {to.x + nx * spread / 2, to.y + ny * spread / 2},
               {to.x - nx * spread / 2, to.y - ny * spread / 2}, {from.x - nx * 30, from.y - ny * 30}});
  FillPattern(cr, Linear(from.x, from.y, to.x, to.y, {{0, Color{1, 1, 0.9, alpha}}, {1, Color{1, 1, 0.9, 0}}}));
}

void DrawStars(cairo_t* cr, double bottom, Rng& rng, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.Uniform(0, kScreenWidth), y = rng.Uniform(0, bottom);
    const double r = rng.Uniform(0.8, 2.4);
    // Stars fade towards the horizon: the height factor falls from 1 at the top of the screen to
    // 0.3 at `bottom`, which must not be zero.
    const double a = rng.Uniform(0.3, 1.0) * (1 - 0.7 * y / bottom);
    cairo_new_path(cr);
    if (r > 2.1) {
      StarPath(cr, x, y, r * 3, r * 0.6, 4);
    } else {
      cairo_arc(cr, x, y, r, 0, 2 * kPi);
    }
    SetColor(cr, kWhite.WithAlpha(a));
    cairo_fill(cr);
  }
}

}  // namespace artgen
