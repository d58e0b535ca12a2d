// head_NN: the oversized cartoon heads, one per heads.json entry, 220x220, facing right.

#include "Head.h"

#include <cmath>
#include <cstdio>

#include "Art.h"

namespace artgen {

namespace {

// Turns each head entry into a picture whose painter works in layers, from the hair at the back to
// the accessory in front, so later paint covers earlier paint. A painter seeds its random
// generator from the head's id and builds a FaceGeom, whose radii fix the outline and the anchor
// points that the drawing steps share. The same generator then passes on to the facial hair and
// front hair steps, so an added, removed or reordered draw changes every random value after it.
constexpr int kHeadSize = 220;

// Keeps the sign outside the power, because std::pow gives NaN for a negative base with a
// fractional exponent, and half of all cosines and sines are negative.
double SignedPow(double v, double e) { return v < 0 ? -std::pow(-v, e) : std::pow(v, e); }

FaceParams ParamsFor(Face face) {
  switch (face) {
    case Face::Round: return {78, 78, 78, 80, 2.0, 2.0, 0.0};
    case Face::Oval: return {70, 82, 68, 90, 2.0, 2.0, 0.0};
    case Face::Square: return {78, 76, 80, 76, 2.6, 4.2, 0.0};
    case Face::Long: return {64, 84, 62, 100, 2.2, 2.8, 0.0};
    case Face::Heart: return {84, 78, 84, 88, 2.2, 2.0, 0.42};
  }
  return {78, 78, 78, 80, 2, 2, 0};
}

}  // namespace

FaceGeom::FaceGeom(const HeadArt& art, Rng& rng) : p(ParamsFor(art.face)) {
  // A touch of variety per head so two heads built from the same options still differ.
  const double scale = rng.Uniform(0.96, 1.03);
  // One factor for all four radii keeps the proportions of the face type.
  p.rxTop *= scale;
  p.ryTop *= scale;
  p.rxBottom *= scale;
  p.ryBottom *= scale;
  cx = 106;
  // Centres the whole face on y = 120 however long the jaw is: an unscaled Long face (84 up, 100
  // down) gets cy = 112 and spans 28 to 212.
  cy = 120 - (p.ryBottom - p.ryTop) * 0.5;
  // At reads p, cx and cy, so they must be final by now. The last angle stops one step short of a
  // full turn, so the first point isn't repeated.
  for (int i = 0; i < 160; ++i) outline.push_back(At(2 * kPi * i / 160));
  eyeSize = 0.2 * std::min(p.rxTop, p.ryTop) * rng.Uniform(0.95, 1.08);
  const double eyeLine = rng.Uniform(-0.06, 0.02);
  eyeNear = Rel(0.06, eyeLine);
  eyeFar = Rel(0.56, eyeLine - 0.02);
  nose = Rel(0.50, eyeLine + 0.24);
  // A jaw longer than the skull lowers the mouth: Long gives 0.50 + 16 / 84 * 0.9, about 0.67,
  // while Square stays at 0.50.
  mouth = Rel(0.34, 0.50 + (p.ryBottom - p.ryTop) / p.ryTop * 0.9);
  mouthWidth = 0.38 * p.rxTop;
  ear = Rel(-0.46, 0.10);
}

Point FaceGeom::At(double angle, double pad) const {
  const double c = std::cos(angle), s = std::sin(angle);
  const bool lower = s > 0;
  // An exponent of 2 gives e = 1, a plain ellipse. Square's 4.2 gives about 0.48, which lifts the
  // 45 degree factor from 0.71 to 0.85 and pushes the jaw corners out.
  const double e = 2.0 / (lower ? p.roundBottom : p.roundTop);
  double rx = (lower ? p.rxBottom : p.rxTop) + pad;
  const double ry = (lower ? p.ryBottom : p.ryTop) + pad;
  if (lower) rx *= 1 - p.chinTaper * std::pow(s, 1.4) * 0.6;
  double x = cx + rx * SignedPow(c, e);
  const double y = cy + ry * SignedPow(s, e);
  // The jaw juts towards the way the head faces.
  if (lower) x += 0.14 * p.rxBottom * s * s;
  return {x, y};
}

std::vector<Point> FaceGeom::Arc(double a0, double a1, double pad, int samples) const {
  std::vector<Point> pts;
  for (int i = 0; i <= samples; ++i) pts.push_back(At(a0 + (a1 - a0) * i / samples, pad));
  return pts;
}

std::vector<Point> SampleCurve(const std::vector<Point>& c, int perSegment) {
  std::vector<Point> out;
  const std::size_t n = c.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The end points stand in for their missing neighbours, so the curve starts and ends exactly
    // on the control points.
    const Point p0 = c[i == 0 ? 0 : i - 1], p1 = c[i], p2 = c[i + 1], p3 = c[i + 2 < n ? i + 2 : n - 1];
    for (int k = 0; k < perSegment; ++k) {
      const double t = static_cast<double>(k) / perSegment, t2 = t * t, t3 = t2 * t;
      auto f = [&](double a, double b, double cc, double d) {
        return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
      };
      out.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  // Each segment leaves out its end, which the next one supplies, so only the final point is added
  // here. Four points at 24 per segment give 73; an empty list is not allowed.
  out.push_back(c.back());
  return out;
}

Color HairInk(Color hair) { return hair.Mix(kInk, hair.Luma() > 0.5 ? 0.55 : 0.35); }

namespace {

void DrawFace(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const Shape face = [&](cairo_t* c) { g.FacePath(c); };
  cairo_new_path(cr);
  face(cr);
  FillPattern(cr, Radial(g.cx - 0.2 * g.p.rxTop, g.cy - 0.3 * g.p.ryTop, 0, 1.25 * g.p.ryBottom,
                         {{0, art.skin.Lighter(0.22)}, {0.55, art.skin}, {1, art.skin.Darker(0.18)}}));
  cairo_new_path(cr);
  Rim(cr, face, -9, -7, art.skin.Darker(0.45).WithAlpha(0.28));
  // The front hair throws a soft shadow on the forehead.
  Clipped(cr, face, [&] {
    cairo_save(cr);
    // Cairo transforms points as they are added, so the shift must come before the hair path is
    // built.
    cairo_translate(cr, -2, 7);
    if (HairFrontShape(cr, g, art)) {
      SetColor(cr, art.skin.Darker(0.5).WithAlpha(0.28));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  });
  // Rosy cheeks, the near one bigger.
  for (const auto& [pt, r] : {std::pair{g.Rel(0.02, 0.30), 0.20}, std::pair{g.Rel(0.74, 0.26), 0.12}}) {
    cairo_new_path(cr);
    Ellipse(cr, pt.x, pt.y, r * g.p.rxTop * 1.2, r * g.p.rxTop * 0.8);
    const Color blush{1.0, 0.35, 0.35, 0.0};
    FillPattern(cr, Radial(pt.x, pt.y, 0, r * g.p.rxTop * 1.2, {{0, blush.WithAlpha(0.32)}, {1, blush}}));
  }
  Outline(cr, face, 4.5);
}

void DrawEar(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const double s = g.p.rxTop / 78;
  const Shape ear = [&](cairo_t* c) { Ellipse(c, g.ear.x, g.ear.y, 12 * s, 17 * s); };
  Toon(cr, ear, art.skin, 3.5);
  cairo_new_path(cr);
  cairo_arc(cr, g.ear.x + 1.5 * s, g.ear.y, 7 * s, -kPi * 0.55, kPi * 0.55);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, art.skin.Darker(0.4));
  cairo_stroke(cr);
}

// A button nose pointing the way the head faces: a soft blob outlined only underneath.
void DrawNose(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  // 15.6 is the eye size of an unscaled Round face (0.2 * 78), so the nose grows with the eyes.
  const double s = g.eyeSize / 15.6;
  const Point n{g.nose.x + 3 * s, g.nose.y};
  const Shape nose = [&](cairo_t* c) { Ellipse(c, n.x, n.y, 10 * s, 8.5 * s); };
  cairo_new_path(cr);
  nose(cr);
  FillPattern(cr, Radial(n.x - 3 * s, n.y - 3 * s, 0, 11 * s,
                         {{0, art.skin.Lighter(0.25)}, {1, art.skin.Darker(0.1)}}));
  cairo_new_path(cr);
  cairo_arc(cr, n.x, n.y, 10 * s, -0.5, 2.5);
  cairo_set_line_width(cr, 3.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, art.skin.Mix(kInk, 0.75));
  cairo_stroke(cr);
}

void DrawHead(cairo_t* cr, const HeadArt& art) {
  Rng rng(static_cast<std::uint64_t>(art.id));
  const FaceGeom g(art, rng);
  DrawHairBack(cr, g, art);
  DrawFace(cr, g, art);
  DrawFacialHairUnder(cr, g, art, rng);
  DrawHairFront(cr, g, art, rng);
  if (art.hair != Hair::Long) DrawEar(cr, g, art);
  DrawEyes(cr, g, art);
  DrawBrows(cr, g, art);
  DrawNose(cr, g, art);
  DrawMouth(cr, g, art);
  DrawFacialHairOver(cr, g, art);
  DrawAccessory(cr, g, art);
}

}  // namespace

void AddHeads(Pictures& out, const Content& content) {
  for (const HeadArt& art : content.heads) {
    char name[16];
    std::snprintf(name, sizeof name, "head_%02d", art.id);
    // Copies the entry, so the painter doesn't depend on content staying alive.
    out.push_back({name, kHeadSize, kHeadSize, [art](cairo_t* cr) { DrawHead(cr, art); }});
  }
}

}  // namespace artgen
