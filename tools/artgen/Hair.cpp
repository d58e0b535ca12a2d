// Hair styles. The front hair is one closed shape: an outer edge that runs over the skull from
// behind the ear to the forehead, and a hairline that runs back across the forehead, down in
// front of the ear and round behind it. Styles differ in the padding, the texture of the outer
// edge (smooth, spikes, curls) and the hairline (bangs, swept back, long side fringe).

#include <algorithm>
#include <cmath>

#include "Head.h"

namespace artgen {

namespace {

enum class Edge { Smooth, Spikes, Curls };
enum class Hairline { Bangs, Swept, Side, High };

struct Style {
  double pad;        // how far the hair stands off the skull
  Edge edge;
  int bumps;         // spikes or curls along the edge
  double depth;      // their size
  Hairline line;
  double lockDepth;  // bangs hanging over the forehead (0 for none)
  bool sharpLocks;
};

Style StyleFor(Hair hair) {
  switch (hair) {
    case Hair::Short: return {6, Edge::Curls, 5, 3, Hairline::Bangs, 6, false};
    case Hair::Spiky: return {3, Edge::Spikes, 7, 22, Hairline::Bangs, 10, true};
    case Hair::Afro: return {26, Edge::Curls, 15, 8, Hairline::Bangs, 7, false};
    case Hair::Curly: return {9, Edge::Curls, 11, 8, Hairline::Bangs, 8, false};
    case Hair::Buzz: return {2, Edge::Smooth, 0, 0, Hairline::High, 0, false};
    case Hair::Mohawk: return {1, Edge::Smooth, 0, 0, Hairline::High, 0, false};
    case Hair::Long: return {7, Edge::Smooth, 0, 0, Hairline::Side, 0, false};
    case Hair::Ponytail:
    case Hair::Bun: return {3, Edge::Smooth, 0, 0, Hairline::Swept, 0, false};
    case Hair::Slick: return {5, Edge::Smooth, 0, 0, Hairline::Swept, 0, false};
    case Hair::Cap: return {4, Edge::Smooth, 0, 0, Hairline::Swept, 0, false};
    case Hair::Bald: break;
  }
  return {0, Edge::Smooth, 0, 0, Hairline::High, 0, false};
}

// Angles where the hair starts behind the ear and ends over the forehead.
double BackAngle(Hair hair) {
  if (hair == Hair::Afro) return kPi - 0.55;
  if (hair == Hair::Long) return kPi - 0.95;
  return kPi - 0.35;
}
double FrontAngle(Hair hair) { return hair == Hair::Afro ? 2 * kPi - 0.40 : 2 * kPi - 0.55; }

double Smooth01(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

std::vector<Point> OuterEdge(const FaceGeom& g, Hair hair, const Style& s) {
  const double a0 = BackAngle(hair), a1 = FrontAngle(hair);
  std::vector<Point> pts;
  const int n = 160;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    // Spikes and curls fade out where the edge meets the hairline.
    const double fade = Smooth01(t / 0.12) * Smooth01((1 - t) / 0.10);
    const double phase = t * s.bumps;
    const double f = phase - std::floor(phase);
    double extra = 0;
    if (s.edge == Edge::Curls) extra = s.depth * std::abs(std::sin(f * kPi));
    // Spikes rise steeply and fall away slowly, so they lean back like gelled hair.
    if (s.edge == Edge::Spikes) extra = s.depth * (f < 0.65 ? f / 0.65 : (1 - f) / 0.35);
    // A slicked quiff lifts at the front.
    if (hair == Hair::Slick) extra = 12 * std::exp(-std::pow((t - 0.86) / 0.08, 2));
    pts.push_back(g.At(a0 + (a1 - a0) * t, s.pad + extra * fade));
  }
  return pts;
}

std::vector<Point> HairlinePoints(const FaceGeom& g, Hair hair, const Style& s) {
  const Point front = g.At(FrontAngle(hair), s.pad), back = g.At(BackAngle(hair), s.pad);
  std::vector<Point> over, down;
  switch (s.line) {
    case Hairline::Bangs:
      over = {front, g.Rel(0.64, -0.46), g.Rel(0.32, -0.40), g.Rel(-0.02, -0.36)};
      down = {g.Rel(-0.02, -0.36), g.Rel(-0.20, -0.16), g.Rel(-0.26, 0.14), g.Rel(-0.60, 0.30), back};
      break;
    case Hairline::Swept:
      over = {front, g.Rel(0.55, -0.58), g.Rel(0.16, -0.56), g.Rel(-0.12, -0.46)};
      down = {g.Rel(-0.12, -0.46), g.Rel(-0.24, -0.15), g.Rel(-0.28, 0.12), g.Rel(-0.60, 0.30), back};
      break;
    case Hairline::High:
      over = {front, g.Rel(0.55, -0.62), g.Rel(0.14, -0.60), g.Rel(-0.14, -0.50)};
      down = {g.Rel(-0.14, -0.50), g.Rel(-0.26, -0.18), g.Rel(-0.30, 0.10), g.Rel(-0.60, 0.26), back};
      break;
    case Hairline::Side:
      over = {front, g.Rel(0.58, -0.40), g.Rel(0.20, -0.30), g.Rel(-0.12, -0.10)};
      down = {g.Rel(-0.12, -0.10), g.Rel(-0.16, 0.36), g.Rel(-0.34, 0.72), back};
      break;
  }
  std::vector<Point> pts = SampleCurve(over, 24);
  // Bangs: locks hanging down from the hairline.
  if (s.lockDepth > 0) {
    const int locks = s.sharpLocks ? 4 : 3;
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const double t = static_cast<double>(i) / (pts.size() - 1);
      const double f = t * locks - std::floor(t * locks);
      const double shape = s.sharpLocks ? 1 - std::abs(2 * f - 1) : std::sin(f * kPi);
      pts[i].y += s.lockDepth * shape * Smooth01(t / 0.15);
    }
  }
  const std::vector<Point> rest = SampleCurve(down, 16);
  pts.insert(pts.end(), rest.begin() + 1, rest.end());
  return pts;
}

void FrontPath(cairo_t* cr, const FaceGeom& g, Hair hair) {
  const Style s = StyleFor(hair);
  std::vector<Point> pts = OuterEdge(g, hair, s);
  const std::vector<Point> line = HairlinePoints(g, hair, s);
  pts.insert(pts.end(), line.begin() + 1, line.end() - 1);
  Polygon(cr, pts);
}

// The mohawk's crest: tall spikes along the middle of the skull.
void CrestPath(cairo_t* cr, const FaceGeom& g) {
  std::vector<Point> pts;
  const double a0 = kPi + 0.30, a1 = 2 * kPi - 0.55;
  const int n = 120, spikes = 6;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const double f = t * spikes - std::floor(t * spikes);
    const double h = 10 + 22 * (f < 0.6 ? f / 0.6 : (1 - f) / 0.4) * Smooth01(t / 0.1);
    pts.push_back(g.At(a0 + (a1 - a0) * t, h));
  }
  for (int i = n; i >= 0; --i) pts.push_back(g.At(a0 + (a1 - a0) * i / n, -10));
  Polygon(cr, pts);
}

// The baseball cap: a crown over the skull, closed by a curved band, and a brim to the front.
constexpr double kCapFront = 2 * kPi - 0.62;  // where the brim leaves the crown, above the brows

void CapCrownPath(cairo_t* cr, const FaceGeom& g) {
  std::vector<Point> pts = g.Arc(kPi - 0.10, kCapFront, 7);
  const Point front = pts.back(), back = pts.front();
  const std::vector<Point> band =
      SampleCurve({front, Point{(front.x + back.x) / 2, std::max(front.y, back.y) + 4}, back}, 16);
  pts.insert(pts.end(), band.begin() + 1, band.end() - 1);
  Polygon(cr, pts);
}

void CapBrimPath(cairo_t* cr, const FaceGeom& g) {
  const Point a = g.At(kCapFront, 7);
  const double len = 0.44 * g.p.rxTop;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, a.x - 26, a.y + 4);
  cairo_curve_to(cr, a.x + len * 0.3, a.y - 8, a.x + len * 0.8, a.y + 2, a.x + len, a.y + 14);
  cairo_curve_to(cr, a.x + len * 0.9, a.y + 24, a.x + len * 0.3, a.y + 22, a.x - 22, a.y + 18);
  cairo_close_path(cr);
}

// A shine following the curve of the skull.
void Shine(cairo_t* cr, const FaceGeom& g, const Shape& clip, double pad, double alpha) {
  Clipped(cr, clip, [&] {
    const std::vector<Point> arc = g.Arc(kPi + 0.55, kPi + 1.25, pad - 9, 20);
    cairo_move_to(cr, arc[0].x, arc[0].y);
    for (const Point& p : arc) cairo_line_to(cr, p.x, p.y);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, kWhite.WithAlpha(alpha));
    cairo_stroke(cr);
  });
}

// Flow lines combed back over the crown, parallel to the skull.
void Strands(cairo_t* cr, const FaceGeom& g, const Shape& clip, Color ink, double pad) {
  Clipped(cr, clip, [&] {
    for (int i = 0; i < 3; ++i) {
      const std::vector<Point> arc =
          g.Arc(1.5 * kPi - 0.1 + 0.25 * i, 2 * kPi - 0.75 + 0.05 * i, pad - 10 - 9 * i, 16);
      cairo_move_to(cr, arc[0].x, arc[0].y);
      for (const Point& p : arc) cairo_line_to(cr, p.x, p.y);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, ink.WithAlpha(0.4));
    cairo_stroke(cr);
  });
}

// Little curl marks scattered inside curly hair.
void Curls(cairo_t* cr, const FaceGeom& g, const Shape& clip, Color ink, Rng& rng, double pad) {
  Clipped(cr, clip, [&] {
    for (int i = 0; i < 16; ++i) {
      const Point p = g.At(rng.Uniform(kPi - 0.2, 2 * kPi - 0.5), rng.Uniform(-10, pad - 6));
      const double a = rng.Uniform(0, 2 * kPi);
      cairo_new_sub_path(cr);
      cairo_arc(cr, p.x, p.y, rng.Uniform(3.5, 6), a, a + 3.6);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, ink.WithAlpha(0.6));
    cairo_stroke(cr);
  });
}

// Close-cropped hair: a translucent cap of stubble dots over the skull.
void Buzzed(cairo_t* cr, const FaceGeom& g, const HeadArt& art, Rng& rng, double alpha) {
  const Shape cap = [&](cairo_t* c) { FrontPath(c, g, Hair::Buzz); };
  cairo_new_path(cr);
  cap(cr);
  SetColor(cr, art.hairColor.Mix(art.skin, 0.25).WithAlpha(alpha));
  cairo_fill(cr);
  Clipped(cr, cap, [&] {
    for (int i = 0; i < 260; ++i) {
      const Point p = g.At(rng.Uniform(kPi - 0.4, 2 * kPi - 0.4), rng.Uniform(-60, 0));
      cairo_new_sub_path(cr);
      cairo_arc(cr, p.x, p.y, 1.1, 0, 2 * kPi);
    }
    SetColor(cr, art.hairColor.WithAlpha(0.8 * alpha));
    cairo_fill(cr);
  });
  Rim(cr, cap, 0, 6, HairInk(art.hairColor).WithAlpha(0.5 * alpha));
}

void DrawCap(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const Shape crown = [&](cairo_t* c) { CapCrownPath(c, g); };
  const Shape brim = [&](cairo_t* c) { CapBrimPath(c, g); };
  const Color cap = art.kit, trim = art.kitTrim;
  Toon(cr, brim, cap.Darker(0.15), 4);
  Toon(cr, crown, cap, 4.5);
  // Panel seam, front badge and the button on top.
  Clipped(cr, crown, [&] {
    const Point top = g.At(1.5 * kPi + 0.1, 7), low = g.At(kCapFront, 0);
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, top.x + 14, top.y + 20, low.x - 26, low.y - 14, low.x - 24, low.y + 6);
    cairo_set_line_width(cr, 3);
    SetColor(cr, cap.Darker(0.4).WithAlpha(0.7));
    cairo_stroke(cr);
  });
  const Point badge = g.Rel(0.40, -0.80);
  Toon(cr, [&](cairo_t* c) { Ellipse(c, badge.x, badge.y, 11, 10); }, trim, 3);
  const Point top = g.At(1.5 * kPi + 0.1, 7);
  Toon(cr, [&](cairo_t* c) { Ellipse(c, top.x, top.y + 1, 7, 4.5); }, cap.Darker(0.1), 3);
  Shine(cr, g, crown, 7, 0.3);
}

}  // namespace

bool HairFrontShape(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  cairo_new_path(cr);
  switch (art.hair) {
    case Hair::Bald:
    case Hair::Buzz: return false;
    case Hair::Mohawk: CrestPath(cr, g); return true;
    case Hair::Cap:
      CapCrownPath(cr, g);
      CapBrimPath(cr, g);
      return true;
    default: FrontPath(cr, g, art.hair); return true;
  }
}

void DrawHairBack(cairo_t* cr, const FaceGeom& g, const HeadArt& art) {
  const Color hair = art.hairColor, ink = HairInk(hair);
  const double rx = g.p.rxTop, ry = g.p.ryTop;
  switch (art.hair) {
    case Hair::Long: {
      // A mane falling behind the neck to the shoulders, with a wavy end.
      const std::vector<Point> mane = SampleCurve(
          {g.At(kPi + 0.6, 8), g.At(kPi, 12), {g.cx - rx - 10, g.cy + 0.6 * ry},
           {g.cx - rx - 2, g.cy + 1.05 * ry}, {g.cx - 0.6 * rx, g.cy + 1.0 * ry},
           {g.cx - 0.5 * rx, g.cy + 1.12 * ry}, {g.cx - 0.1 * rx, g.cy + 0.95 * ry},
           {g.cx + 0.1 * rx, g.cy + 0.3 * ry}, {g.cx, g.cy - 0.6 * ry}},
          14);
      const Shape shape = [&](cairo_t* c) { Polygon(c, mane); };
      Toon(cr, shape, hair.Darker(0.12), 4.5, ink);
      Strands(cr, g, shape, ink, 0);
      break;
    }
    case Hair::Ponytail: {
      const Point root = g.At(kPi + 0.45, 0);
      const Shape tail = [&](cairo_t* c) {
        cairo_move_to(c, root.x + 8, root.y - 10);
        cairo_curve_to(c, root.x - 22, root.y - 16, root.x - 30, root.y + 40, root.x - 14, root.y + 0.9 * ry);
        cairo_curve_to(c, root.x - 6, root.y + 0.7 * ry, root.x - 8, root.y + 30, root.x + 12, root.y + 14);
        cairo_close_path(c);
      };
      Toon(cr, tail, hair, 4.5, ink);
      Toon(cr, [&](cairo_t* c) { RoundedRect(c, root.x - 8, root.y - 12, 14, 22, 5); },
           art.accessoryColor, 3);
      break;
    }
    case Hair::Bun: {
      const Point c = g.At(kPi + 0.80, 12);
      const double r = 0.30 * rx;
      const Shape bun = [&](cairo_t* cc) { Ellipse(cc, c.x, c.y, r, r * 0.92); };
      Toon(cr, bun, hair, 4.5, ink);
      cairo_new_path(cr);
      cairo_arc(cr, c.x, c.y, r * 0.55, kPi * 1.1, kPi * 1.9);
      cairo_set_line_width(cr, 2.5);
      SetColor(cr, ink.WithAlpha(0.5));
      cairo_stroke(cr);
      const Point tie = g.At(kPi + 0.80, 2);
      Toon(cr, [&](cairo_t* cc) { Ellipse(cc, tie.x, tie.y, 12, 6); }, art.accessoryColor, 3);
      break;
    }
    default: break;
  }
}

void DrawHairFront(cairo_t* cr, const FaceGeom& g, const HeadArt& art, Rng& rng) {
  const Color hair = art.hairColor, ink = HairInk(hair);
  const Shape front = [&](cairo_t* c) { FrontPath(c, g, art.hair); };
  const Style s = StyleFor(art.hair);
  switch (art.hair) {
    case Hair::Bald: {
      // A shiny scalp and a horseshoe of hair round the back.
      const Shape scalp = [&](cairo_t* c) { g.FacePath(c); };
      Shine(cr, g, scalp, 0, 0.45);
      // A crescent of hair hugging the back of the head, tufted along its inner edge.
      std::vector<Point> tuft = g.Arc(kPi - 0.38, kPi + 0.34, 3, 30);
      for (int i = 30; i >= 0; --i) {
        const double t = i / 30.0;
        tuft.push_back(g.At(kPi - 0.38 + 0.72 * t, -13 + 4 * std::abs(std::sin(t * 4 * kPi))));
      }
      Toon(cr, [&](cairo_t* c) { Polygon(c, tuft); }, hair, 3.5, ink);
      break;
    }
    case Hair::Buzz: Buzzed(cr, g, art, rng, 0.9); break;
    case Hair::Mohawk: {
      Buzzed(cr, g, art, rng, 0.2);
      const Shape crest = [&](cairo_t* c) { CrestPath(c, g); };
      Toon(cr, crest, hair, 4.5, ink);
      Shine(cr, g, crest, 20, 0.3);
      break;
    }
    case Hair::Cap: {
      Toon(cr, front, hair, 4, ink);
      DrawCap(cr, g, art);
      break;
    }
    default:
      Toon(cr, front, hair, 4.5, ink);
      if (s.edge == Edge::Curls && s.depth >= 8) Curls(cr, g, front, ink, rng, s.pad);
      else if (art.hair != Hair::Spiky) Strands(cr, g, front, ink, s.pad);
      Shine(cr, g, front, s.pad, s.edge == Edge::Curls ? 0.18 : 0.35);
      break;
  }
}

}  // namespace artgen
