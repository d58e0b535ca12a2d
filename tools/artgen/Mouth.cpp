// Mouths and facial hair. Beards and stubble lie under the mouth; moustaches and goatees over it.

#include <algorithm>
#include <cmath>

#include "Head.h"

namespace artgen {

namespace {

// Draws the mouth and the facial hair from the face's geometry and the choices in HeadArt, mostly
// in multiples of the mouth's width. The layers need a fixed order: DrawFacialHairUnder, then
// DrawMouth, then DrawFacialHairOver. A beard takes part in two of them, as a jaw shape below the
// mouth and a moustache above it. JawArea supplies the region for both beard and stubble.
const Color kMouthInside{0.36, 0.06, 0.12};
const Color kTongue{0.95, 0.42, 0.48};

// Strokes the current path and empties it, so a caller can start its next line at once. The width,
// caps and joins stay set on the context afterwards.
void Stroke(cairo_t* cr, double width, Color color) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, color);
  cairo_stroke(cr);
}

// An open mouth: dark inside, a row of teeth at the top and the tongue at the bottom.
void OpenMouth(cairo_t* cr, const Shape& shape, Point m, double w, double teeth) {
  cairo_new_path(cr);
  shape(cr);
  SetColor(cr, kMouthInside);
  cairo_fill(cr);
  Clipped(cr, shape, [&] {
    Ellipse(cr, m.x + w * 0.05, m.y + w * 0.62, w * 0.42, w * 0.3);
    SetColor(cr, kTongue);
    cairo_fill(cr);
    // The rectangle starts well above the mouth and the clip trims it, so teeth is not a height
    // but how far below m.y the row ends. For Mouth::Open with a width of 40, the row runs from
    // 8.8 to 2 units above the mouth's centre.
    cairo_rectangle(cr, m.x - w, m.y - w, 2 * w, w + teeth);
    SetColor(cr, kWhite);
    cairo_fill(cr);
  });
  Outline(cr, shape, 3.5);
}

// The lower face from the sideburn round the jaw to the front, the area a beard covers.
std::vector<Point> JawArea(const FaceGeom& g, double pad, double fluff) {
  std::vector<Point> pts;
  const double a0 = 0.12, a1 = kPi / 2 + 0.42;
  for (int i = 0; i <= 80; ++i) {
    const double t = i / 80.0;
    // The sine's absolute value makes nine bumps along the jaw. With pad 5 and fluff 4 the offset
    // swings between 5 and 9; with no fluff it stays at pad and the edge is smooth.
    pts.push_back(g.At(a0 + (a1 - a0) * t, pad + fluff * std::abs(std::sin(t * 9 * kPi))));
  }
  const Point m = g.mouth;
  const double w = g.mouthWidth;
  const std::vector<Point> inner = SampleCurve(
      {pts.back(), g.Rel(-0.30, 0.45), g.Rel(-0.26, 0.12), g.Rel(-0.08, 0.38), {m.x - w * 0.7, m.y - w * 0.35},
       {m.x + w * 0.7, m.y - w * 0.45}, pts.front()},
      12);
  // The inner curve begins and ends on the outer edge's own end points, so its first and last
  // samples are left out instead of being repeated.
  pts.insert(pts.end(), inner.begin() + 1, inner.end() - 1);
  return pts;
}

}  // namespace

// An unlisted kind of mouth draws nothing.
void DrawMouth(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const Point m = g.mouth;
  const double w = g.mouthWidth;
  cairo_new_path(cr);
  switch (art.mouth) {
    case Mouth::Smile:
      cairo_move_to(cr, m.x - w * 0.5, m.y - 4);
      // The curve does not reach its control points: for a width of 40 they lie about 15 units
      // below m.y, and the line dips about 10.
      cairo_curve_to(cr, m.x - w * 0.25, m.y + w * 0.38, m.x + w * 0.3, m.y + w * 0.36, m.x + w * 0.5, m.y - 6);
      Stroke(cr, 4.5, kInk);
      // Dimples at the corners.
      cairo_move_to(cr, m.x - w * 0.58, m.y - 9);
      cairo_line_to(cr, m.x - w * 0.46, m.y - 1);
      cairo_move_to(cr, m.x + w * 0.58, m.y - 11);
      cairo_line_to(cr, m.x + w * 0.47, m.y - 3);
      Stroke(cr, 3, kInk);
      break;
    case Mouth::Grin: {
      const Shape grin = [&](cairo_t* c) {
        cairo_move_to(c, m.x - w * 0.55, m.y - 6);
        cairo_curve_to(c, m.x - w * 0.2, m.y - 2, m.x + w * 0.2, m.y - 3, m.x + w * 0.55, m.y - 9);
        cairo_curve_to(c, m.x + w * 0.45, m.y + w * 0.55, m.x - w * 0.4, m.y + w * 0.6, m.x - w * 0.55, m.y - 6);
        cairo_close_path(c);
      };
      OpenMouth(cr, grin, m, w, 4);
      break;
    }
    case Mouth::Open: {
      const Shape open = [&](cairo_t* c) { Ellipse(c, m.x + 2, m.y + w * 0.14, w * 0.3, w * 0.36); };
      OpenMouth(cr, open, {m.x, m.y - w * 0.05}, w * 0.7, 0);
      break;
    }
    case Mouth::Flat:
      cairo_move_to(cr, m.x - w * 0.4, m.y + 1);
      cairo_curve_to(cr, m.x - w * 0.1, m.y + 4, m.x + w * 0.1, m.y - 2, m.x + w * 0.4, m.y);
      Stroke(cr, 4.5, kInk);
      break;
    case Mouth::Smirk:
      cairo_move_to(cr, m.x - w * 0.45, m.y + 1);
      cairo_curve_to(cr, m.x - w * 0.1, m.y + w * 0.22, m.x + w * 0.3, m.y + w * 0.1, m.x + w * 0.5, m.y - w * 0.28);
      Stroke(cr, 4.5, kInk);
      cairo_move_to(cr, m.x + w * 0.42, m.y - w * 0.42);
      cairo_line_to(cr, m.x + w * 0.58, m.y - w * 0.18);
      Stroke(cr, 3, kInk);
      break;
  }
}

void DrawFacialHairUnder(cairo_t* cr, const FaceGeom& g, const HeadArt& art, Rng& rng) {
  const Color hair = art.hairColor;
  if (art.facialHair == FacialHair::Beard) {
    const std::vector<Point> jaw = JawArea(g, 5, 4);
    Toon(cr, [&](cairo_t* c) { Polygon(c, jaw); }, hair, 4.5, HairInk(hair));
  } else if (art.facialHair == FacialHair::Stubble) {
    const std::vector<Point> jaw = JawArea(g, -2, 0);
    const Shape area = [&](cairo_t* c) { Polygon(c, jaw); };
    Clipped(cr, [&](cairo_t* c) { g.FacePath(c); }, [&] {
      cairo_new_path(cr);
      area(cr);
      SetColor(cr, hair.Mix(art.skin, 0.45).WithAlpha(0.35));
      cairo_fill(cr);
      Clipped(cr, area, [&] {
        // The dots are scattered over a box and the two nested clips keep those on both the face
        // and the jaw. Each dot takes two numbers from rng, so a different count changes whatever
        // is drawn from it later.
        for (int i = 0; i < 150; ++i) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, g.cx + rng.Uniform(-g.p.rxTop, g.p.rxTop * 1.2),
                    g.cy + rng.Uniform(0, g.p.ryBottom * 1.1), 1.1, 0, 2 * kPi);
        }
        // One fill for the whole batch, so overlapping dots do not get darker.
        SetColor(cr, hair.WithAlpha(0.55));
        cairo_fill(cr);
      });
    });
  }
}

void DrawFacialHairOver(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const Point m = g.mouth;
  const double w = g.mouthWidth;
  const Color hair = art.hairColor, ink = HairInk(hair);
  if (art.facialHair == FacialHair::Moustache || art.facialHair == FacialHair::Beard) {
    // An open mouth reaches higher than the others, so the moustache moves up 4 more units.
    const double y = m.y - (art.mouth == Mouth::Open ? 12 : 8);
    Toon(cr, [&](cairo_t* c) {
      cairo_move_to(c, m.x + 2, y - 8);
      cairo_curve_to(c, m.x - w * 0.3, y - 12, m.x - w * 0.7, y - 2, m.x - w * 0.72, y + 7);
      cairo_curve_to(c, m.x - w * 0.4, y + 4, m.x - w * 0.1, y + 4, m.x + 2, y + 1);
      cairo_curve_to(c, m.x + w * 0.15, y + 3, m.x + w * 0.45, y + 2, m.x + w * 0.66, y + 4);
      cairo_curve_to(c, m.x + w * 0.62, y - 4, m.x + w * 0.3, y - 12, m.x + 2, y - 8);
      cairo_close_path(c);
    }, hair, 3.5, ink);
  } else if (art.facialHair == FacialHair::Goatee) {
    // A tuft from under the lip to just past the chin.
    Point chin = g.At(kPi / 2 - 0.15, 0);
    // Caps the tuft at 1.1 mouth widths below the mouth, 44 units for a width of 40, however long
    // the chin is.
    chin.y = std::min(chin.y, m.y + w * 1.1);
    Toon(cr, [&](cairo_t* c) {
      cairo_move_to(c, m.x - w * 0.34, m.y + w * 0.40);
      cairo_curve_to(c, m.x - w * 0.1, m.y + w * 0.30, m.x + w * 0.3, m.y + w * 0.30, m.x + w * 0.42, m.y + w * 0.38);
      cairo_curve_to(c, m.x + w * 0.6, chin.y - 4, chin.x + 12, chin.y + 8, chin.x + 2, chin.y + 9);
      cairo_curve_to(c, chin.x - 12, chin.y + 9, m.x - w * 0.55, chin.y - 2, m.x - w * 0.34, m.y + w * 0.40);
      cairo_close_path(c);
    }, hair, 3.5, ink);
  }
}

}  // namespace artgen
