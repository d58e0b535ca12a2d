// Eyes and brows. Both eyes look the way the head faces (right); the far eye is drawn narrower.

#include <cmath>

#include "Head.h"

namespace artgen {

namespace {

// Centre and half axes of one eye. All parts are sized from these, so the narrower far eye gets a
// narrower iris and lid without special cases.
struct Eye {
  Point c;
  double rx, ry;
  bool near;  // the eye closer to the viewer; its inner corner is on its right
};

// With an eye size of 10 the near eye gets half axes 8 by 10 and the far one 6.2 by 9.4. DrawEyes
// and DrawBrows both start here, which keeps the brows above their eyes.
std::pair<Eye, Eye> EyesOf(const FaceGeom& g) {
  const double s = g.eyeSize;
  return {Eye{g.eyeNear, 0.80 * s, 1.0 * s, true}, Eye{g.eyeFar, 0.62 * s, 0.94 * s, false}};
}

void Sclera(cairo_t* cr, const Eye& e) {
  cairo_new_path(cr);
  Ellipse(cr, e.c.x, e.c.y, e.rx, e.ry);
  FillPattern(cr, Radial(e.c.x - e.rx * 0.3, e.c.y - e.ry * 0.3, 0, e.ry * 1.2,
                         {{0, kWhite}, {0.7, Color{0.97, 0.97, 1}}, {1, Color{0.82, 0.84, 0.92}}}));
  // Leaves an empty path for whatever is drawn next.
  cairo_new_path(cr);
}

void Iris(cairo_t* cr, const Eye& e, Color color, double size) {
  const double r = e.ry * size;
  const Point c{e.c.x + e.rx * 0.28, e.c.y + e.ry * 0.06};
  cairo_new_path(cr);
  // Scaling by rx / ry squeezes the iris in step with the eye.
  Ellipse(cr, c.x, c.y, r * e.rx / e.ry * 1.05, r);
  FillPattern(cr, Radial(c.x, c.y + r * 0.3, 0, r, {{0, color.Lighter(0.35)}, {1, color.Darker(0.25)}}));
  cairo_new_path(cr);
  Ellipse(cr, c.x + r * 0.08, c.y, r * 0.55 * e.rx / e.ry, r * 0.55);
  SetColor(cr, Color{0.05, 0.04, 0.08});
  cairo_fill(cr);
  // Catch lights: the big one top left, a small one bottom right.
  Ellipse(cr, c.x - r * 0.3, c.y - r * 0.38, r * 0.28, r * 0.28);
  Ellipse(cr, c.x + r * 0.35, c.y + r * 0.35, r * 0.12, r * 0.12);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

// Covers the top of the eye with a lid; `tilt` lowers the inner corner (angry eyes).
void Lid(cairo_t* cr, const Eye& e, Color skin, double height, double tilt) {
  // `height` is the share of the eye's height covered at the middle, and `tilt` moves the two ends
  // in opposite directions. For the near eye with 0.22 and 0.32, the outer end lies 0.88 * ry
  // above the centre and the inner end 0.24 * ry above it. The sign flips for the far eye, so both
  // lids slope towards the nose.
  const double inner = e.near ? 1 : -1;  // which side the inner corner is on
  const double yl = e.c.y - e.ry + 2 * e.ry * height - tilt * inner * e.ry;
  const double yr = e.c.y - e.ry + 2 * e.ry * height + tilt * inner * e.ry;
  const Shape eye = [&](cairo_t* c) { Ellipse(c, e.c.x, e.c.y, e.rx, e.ry); };
  // The lid overshoots the eye by a few units on purpose; the clip keeps that off the face.
  Clipped(cr, eye, [&] {
    cairo_move_to(cr, e.c.x - e.rx - 2, e.c.y - e.ry - 4);
    cairo_line_to(cr, e.c.x + e.rx + 2, e.c.y - e.ry - 4);
    cairo_line_to(cr, e.c.x + e.rx + 2, yr);
    cairo_line_to(cr, e.c.x - e.rx - 2, yl);
    cairo_close_path(cr);
    SetColor(cr, skin.Darker(0.06));
    cairo_fill_preserve(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, e.c.x - e.rx - 2, yl);
    cairo_line_to(cr, e.c.x + e.rx + 2, yr);
    cairo_set_line_width(cr, 4);
    SetColor(cr, kInk);
    cairo_stroke(cr);
  });
}

// Works from the back forwards: white, iris, lid, then the outline, which covers the edges of all
// three.
void OpenEye(cairo_t* cr, const Eye& e, const HeadArt& art) {
  const Shape eye = [&](cairo_t* c) { Ellipse(c, e.c.x, e.c.y, e.rx, e.ry); };
  Sclera(cr, e);
  switch (art.eyes) {
    case Eyes::Wide: Iris(cr, e, art.eyeColor, 0.62); break;
    case Eyes::Sleepy:
      Clipped(cr, eye, [&] { Iris(cr, e, art.eyeColor, 0.58); });
      Lid(cr, e, art.skin, 0.48, 0.0);
      break;
    case Eyes::Angry:
      Clipped(cr, eye, [&] { Iris(cr, e, art.eyeColor, 0.56); });
      Lid(cr, e, art.skin, 0.22, 0.32);
      break;
    // Dot and Happy do not arrive here, since DrawEyes gives them their own functions.
    default: break;
  }
  Outline(cr, eye, 3.5);
  // A flick of lashes at the outer corner.
  if (art.eyes == Eyes::Wide) {
    // The outer side, opposite to the inner corner used in Lid.
    const double side = e.near ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, e.c.x + side * e.rx * 0.75, e.c.y - e.ry * 0.6);
    cairo_line_to(cr, e.c.x + side * (e.rx + 5), e.c.y - e.ry * 0.95);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, kInk);
    cairo_stroke(cr);
  }
}

// Has no white or iris; the shift to the right is what shows where the head is looking.
void DotEye(cairo_t* cr, const Eye& e) {
  const double rx = e.rx * 0.55, ry = e.ry * 0.62;
  const Point c{e.c.x + e.rx * 0.15, e.c.y + e.ry * 0.1};
  cairo_new_path(cr);
  Ellipse(cr, c.x, c.y, rx, ry);
  FillPattern(cr, Radial(c.x, c.y + ry * 0.4, 0, ry, {{0, Color{0.22, 0.18, 0.26}}, {1, Color{0.04, 0.03, 0.06}}}));
  cairo_new_path(cr);
  Ellipse(cr, c.x - rx * 0.3, c.y - ry * 0.4, rx * 0.34, ry * 0.26);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

// Closed, smiling eyes: an arch with a little upturned end.
void HappyEye(cairo_t* cr, const Eye& e) {
  cairo_new_path(cr);
  cairo_move_to(cr, e.c.x - e.rx, e.c.y + e.ry * 0.25);
  // Both control points lie one `ry` above the ends, so the arch peaks at 0.5 * ry above the eye's
  // centre.
  cairo_curve_to(cr, e.c.x - e.rx * 0.6, e.c.y - e.ry * 0.75, e.c.x + e.rx * 0.6, e.c.y - e.ry * 0.75,
                 e.c.x + e.rx, e.c.y + e.ry * 0.25);
  cairo_set_line_width(cr, 5.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kInk);
  cairo_stroke(cr);
}

}  // namespace

void DrawEyes(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  if (art.accessory == Accessory::Sunglasses) return;  // hidden behind the lenses
  const auto [nearEye, farEye] = EyesOf(g);
  for (const Eye& e : {nearEye, farEye}) {
    if (art.eyes == Eyes::Dot) DotEye(cr, e);
    else if (art.eyes == Eyes::Happy) HappyEye(cr, e);
    else OpenEye(cr, e, art);
  }
}

// Unlike the eyes, brows are still drawn when the head wears sunglasses.
void DrawBrows(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  if (art.brows == Brows::None) return;
  const auto [nearEye, farEye] = EyesOf(g);
  // Light hair gets darker brows, while hair with a luma of 0.45 or less keeps its colour.
  const Color color = art.hairColor.Luma() > 0.45 ? art.hairColor.Darker(0.3) : art.hairColor;
  // Angry brows count as thick too.
  const bool thick = art.brows != Brows::Thin;
  for (const Eye& e : {nearEye, farEye}) {
    const double inner = e.near ? 1 : -1;
    const double y = e.c.y - e.ry - (art.eyes == Eyes::Happy ? 8 : 9);
    const double w = e.rx * 1.15;
    // Angry brows dive towards the nose; the others arch.
    const double tiltInner = art.brows == Brows::Angry ? 9 : -1;
    const double xl = e.c.x - w, xr = e.c.x + w;
    // Only the inner end takes the tilt; the outer end is raised by 2. For angry brows on the near
    // eye that gives y - 2 on the left and y + 9 on the right, and the far eye mirrors it.
    const double yl = y + (inner < 0 ? tiltInner : 0) - (inner > 0 ? 2 : 0);
    const double yr = y + (inner > 0 ? tiltInner : 0) - (inner < 0 ? 2 : 0);
    const double arch = art.brows == Brows::Angry ? 1 : 6;
    cairo_new_path(cr);
    cairo_move_to(cr, xl, yl);
    cairo_curve_to(cr, xl + w * 0.6, yl - arch, xr - w * 0.6, yr - arch, xr, yr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (thick) {
      cairo_set_line_width(cr, 12.5);
      SetColor(cr, kInk);
      // Keeps the path for the second stroke. The narrower colour on top leaves an ink border of
      // (12.5 - 7.5) / 2 = 2.5 on each side.
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 7.5);
      SetColor(cr, color);
      cairo_stroke(cr);
    } else {
      cairo_set_line_width(cr, 4.5);
      SetColor(cr, color.Mix(kInk, 0.5));
      cairo_stroke(cr);
    }
  }
}

}  // namespace artgen
