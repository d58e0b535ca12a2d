// Head accessories, drawn last, over hair and face.

#include <cmath>

#include "Head.h"

namespace artgen {

namespace {

// A band round the skull across the forehead; `top` and `bottom` in face units at the front.
std::vector<Point> BandPoints(const FaceGeom& g, double top, double bottom) {
  // The rear end lies 1.3 * rxTop behind the centre, outside the skull, and relies on DrawBand's
  // clip to trim it. Its height is the front value plus 0.18, so a top of -0.74 becomes -0.56 of
  // ryTop and the band slopes down towards the back.
  const double rx = g.p.rxTop;
  const std::vector<Point> lower = SampleCurve(
      {{g.cx - 1.3 * rx, g.cy + (bottom + 0.18) * g.p.ryTop}, g.Rel(0.1, bottom - 0.04), g.Rel(1.3, bottom)}, 20);
  std::vector<Point> upper = SampleCurve(
      {{g.cx - 1.3 * rx, g.cy + (top + 0.18) * g.p.ryTop}, g.Rel(0.1, top - 0.04), g.Rel(1.3, top)}, 20);
  // The upper edge runs forward and the lower one backward, so the outline closes without crossing
  // itself. DrawBand counts on this order: with n points on each edge, band[i] and band[2 * n - 1
  // - i] face each other, as 0 and 81 do when n is 41.
  std::vector<Point> pts(upper.begin(), upper.end());
  pts.insert(pts.end(), lower.rbegin(), lower.rend());
  return pts;
}

// Draws a band clipped to the head (skull grown by `pad`), outlined along the head's edge too.
void DrawBand(cairo_t* cr, const FaceGeom& g, const std::vector<Point>& band, Color color, Color stripe,
              bool dots) {
  const Shape head = [&](cairo_t* c) { Polygon(c, g.Arc(0, 2 * kPi, 6, 160)); };
  const Shape shape = [&](cairo_t* c) { Polygon(c, band); };
  Clipped(cr, head, [&] {
    Toon(cr, shape, color, 4);
    Clipped(cr, shape, [&] {
      if (dots) {
        for (int i = 0; i < 14; ++i) {
          // The modulus keeps the index in the first half of the band, the upper edge, and the
          // dots then hang 9 and 15 pixels below their points in turn.
          const Point p = band[(i * 7) % (band.size() / 2)];
          cairo_new_sub_path(cr);
          cairo_arc(cr, p.x + 3, p.y + 9 + (i % 2) * 6, 2.6, 0, 2 * kPi);
        }
        SetColor(cr, stripe.WithAlpha(0.9));
        cairo_fill(cr);
      } else {
        const std::size_t n = band.size() / 2;
        cairo_move_to(cr, band[0].x, (band[0].y + band[2 * n - 1].y) / 2);
        for (std::size_t i = 0; i < n; ++i) cairo_line_to(cr, band[i].x, (band[i].y + band[2 * n - 1 - i].y) / 2);
        cairo_set_line_width(cr, 4);
        SetColor(cr, stripe);
        cairo_stroke(cr);
      }
    });
    Gloss(cr, shape, 0.35);
  });
  // This runs outside the head clip, which would cut off the part of the line beyond the skull.
  // Clipping to the band limits the outline to where the band crosses the head's edge.
  Clipped(cr, shape, [&] { Outline(cr, head, 4); });
}

// Two loose tails and a knot at the back of the head. The darker tail goes first so that it lies
// behind the other, and the ellipse last to cover where both begin.
void DrawKnot(cairo_t* cr, const FaceGeom& g, Color color) {
  const Point k = g.At(kPi - 0.05, 2);
  const Shape tail1 = [&](cairo_t* c) {
    cairo_move_to(c, k.x + 4, k.y - 4);
    cairo_curve_to(c, k.x - 14, k.y + 2, k.x - 22, k.y + 18, k.x - 18, k.y + 34);
    cairo_line_to(c, k.x - 6, k.y + 28);
    cairo_curve_to(c, k.x - 8, k.y + 16, k.x, k.y + 8, k.x + 6, k.y + 6);
    cairo_close_path(c);
  };
  const Shape tail2 = [&](cairo_t* c) {
    cairo_move_to(c, k.x + 4, k.y);
    cairo_curve_to(c, k.x - 6, k.y + 12, k.x - 4, k.y + 26, k.x + 4, k.y + 40);
    cairo_line_to(c, k.x + 12, k.y + 30);
    cairo_curve_to(c, k.x + 6, k.y + 22, k.x + 8, k.y + 12, k.x + 10, k.y + 4);
    cairo_close_path(c);
  };
  Toon(cr, tail2, color.Darker(0.15), 3.5);
  Toon(cr, tail1, color, 3.5);
  Toon(cr, [&](cairo_t* c) { Ellipse(c, k.x + 3, k.y + 1, 9, 8); }, color, 3.5);
}

// Rims round both eyes, joined by a bridge, with the arm running back to the ear.
void Frames(cairo_t* cr, const FaceGeom& g, Color frame, bool shades) {
  const double s = g.eyeSize;
  struct Lens {
    Point c;
    double rx, ry;
  };
  // The far lens is smaller than the near one, as on a head turned partly away: an eyeSize of 20
  // makes half-widths of 23 and 17.4 and half-heights of 25 and 23.8.
  const Lens nearLens{{g.eyeNear.x, g.eyeNear.y + 1}, 0.8 * s + 7, s + 5};
  const Lens farLens{{g.eyeFar.x + 1, g.eyeFar.y}, 0.62 * s + 5, 0.94 * s + 5};
  auto lensPath = [&](cairo_t* c, const Lens& l) {
    if (shades) {
      // Sporty wraparound lenses, flat on top.
      cairo_new_sub_path(c);
      cairo_move_to(c, l.c.x - l.rx, l.c.y - l.ry * 0.7);
      cairo_line_to(c, l.c.x + l.rx, l.c.y - l.ry * 0.8);
      cairo_curve_to(c, l.c.x + l.rx * 1.1, l.c.y + l.ry * 0.6, l.c.x + l.rx * 0.4, l.c.y + l.ry * 0.9, l.c.x, l.c.y + l.ry * 0.85);
      cairo_curve_to(c, l.c.x - l.rx * 0.7, l.c.y + l.ry * 0.8, l.c.x - l.rx * 1.05, l.c.y + l.ry * 0.3, l.c.x - l.rx, l.c.y - l.ry * 0.7);
      cairo_close_path(c);
    } else {
      RoundedRect(c, l.c.x - l.rx, l.c.y - l.ry, 2 * l.rx, 2 * l.ry, l.ry * 0.7);
    }
  };
  const Point earSide{g.ear.x + 8, g.ear.y - 6};
  // Arm and bridge first, so the lenses sit on top.
  cairo_new_path(cr);
  cairo_move_to(cr, nearLens.c.x - nearLens.rx, nearLens.c.y - nearLens.ry * 0.5);
  cairo_line_to(cr, earSide.x, earSide.y);
  cairo_move_to(cr, nearLens.c.x + nearLens.rx - 1, nearLens.c.y - nearLens.ry * 0.35);
  cairo_curve_to(cr, nearLens.c.x + nearLens.rx + 4, nearLens.c.y - nearLens.ry * 0.7,
                 farLens.c.x - farLens.rx - 4, farLens.c.y - farLens.ry * 0.7,
                 farLens.c.x - farLens.rx + 1, farLens.c.y - farLens.ry * 0.4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 9);
  SetColor(cr, kInk);
  // Keeping the path lets the same line be stroked twice: 4.5 of colour over 9 of ink leaves an
  // ink edge of 2.25 on either side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 4.5);
  SetColor(cr, frame);
  cairo_stroke(cr);
  for (const Lens& l : {nearLens, farLens}) {
    const Shape lens = [&](cairo_t* c) { lensPath(c, l); };
    cairo_new_path(cr);
    lens(cr);
    // Shades get a dark fill over the eye, while clear lenses stay at an alpha of 0.35 down to 0.1
    // so the eye shows through.
    if (shades)
      FillPattern(cr, Linear(0, l.c.y - l.ry, 0, l.c.y + l.ry,
                             {{0, Color{0.05, 0.05, 0.12}}, {1, frame.Mix(Color{0.1, 0.1, 0.2}, 0.6)}}));
    else
      FillPattern(cr, Linear(0, l.c.y - l.ry, 0, l.c.y + l.ry,
                             {{0, Color{0.8, 0.9, 1, 0.35}}, {1, Color{0.8, 0.9, 1, 0.1}}}));
    Clipped(cr, lens, [&] {
      cairo_move_to(cr, l.c.x - l.rx * 0.2, l.c.y - l.ry * 1.2);
      cairo_line_to(cr, l.c.x - l.rx * 1.2, l.c.y + l.ry * 0.2);
      cairo_move_to(cr, l.c.x + l.rx * 0.5, l.c.y - l.ry * 1.2);
      cairo_line_to(cr, l.c.x - l.rx * 0.4, l.c.y + l.ry * 0.4);
      cairo_set_line_width(cr, shades ? 5 : 3.5);
      SetColor(cr, kWhite.WithAlpha(shades ? 0.45 : 0.7));
      cairo_stroke(cr);
    });
    Outline(cr, lens, 8.5);
    cairo_new_path(cr);
    lens(cr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, frame);
    cairo_stroke(cr);
  }
}

// A small ring below the ear. Only the drop from ear to lobe scales with the head, 17 pixels at an
// rxTop of 78 and 8.5 at 39; the ring keeps its radius of 6.
void Earring(cairo_t* cr, const FaceGeom& g, Color color) {
  const double s = g.p.rxTop / 78;
  const Point lobe{g.ear.x - 1, g.ear.y + 17 * s};
  cairo_new_path(cr);
  // The arc runs from -63 to 243 degrees, leaving a gap of 54 degrees at the top, where the ring
  // meets the lobe.
  cairo_arc(cr, lobe.x, lobe.y + 5, 6, -kPi * 0.35, kPi * 1.35);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 7.5);
  SetColor(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3.5);
  SetColor(cr, color);
  cairo_stroke(cr);
  cairo_arc(cr, lobe.x - 3, lobe.y + 8, 1.3, 0, 2 * kPi);
  SetColor(cr, kWhite.WithAlpha(0.9));
  cairo_fill(cr);
}

}  // namespace

// The bandana spans 0.32 face units against the headband's 0.24. Its dots are dark on a light
// cloth, with a Luma above 0.6, and white otherwise, so they stand out either way.
void DrawAccessory(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const Color c = art.accessoryColor;
  switch (art.accessory) {
    case Accessory::None: break;
    case Accessory::Headband: DrawBand(cr, g, BandPoints(g, -0.74, -0.50), c, art.kit, false); break;
    case Accessory::Bandana:
      // The knot goes first so that the band lies over it where they meet.
      DrawKnot(cr, g, c);
      DrawBand(cr, g, BandPoints(g, -0.80, -0.48), c, c.Luma() > 0.6 ? kInk : kWhite, true);
      break;
    case Accessory::Glasses: Frames(cr, g, c, false); break;
    case Accessory::Sunglasses: Frames(cr, g, c, true); break;
    case Accessory::Earring: Earring(cr, g, c); break;
  }
}

}  // namespace artgen
