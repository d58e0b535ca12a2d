// star_G: the star grade G shown as G/2 stars out of five (a half star for odd G), 300x60.
// legend_T: the frames round a head portrait for the five tiers, 240x240 with a clear centre.

#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

void EmptyStar(cairo_t* cr, double cx, double cy, double r) {
  const Shape star = [&](cairo_t* c) { StarPath(c, cx, cy, r, r * 0.48, 5); };
  Outline(cr, star, 6);
  cairo_new_path(cr);
  star(cr);
  FillPattern(cr, Linear(0, cy - r, 0, cy + r, {{0, Color{0.36, 0.38, 0.5}}, {1, Color{0.2, 0.21, 0.3}}}));
  Rim(cr, star, 0, 3, kInk.WithAlpha(0.4));
}

void DrawGrade(cairo_t* cr, int grade) {
  const double r = 26;
  for (int i = 0; i < 5; ++i) {
    const double cx = 30 + i * 60, cy = 31;
    const int halves = grade - 2 * i;  // 2 or more: full, 1: half, 0 or less: empty
    if (halves >= 2) {
      GoldStar(cr, cx, cy, r, 3);
      continue;
    }
    EmptyStar(cr, cx, cy, r);
    if (halves == 1)
      Clipped(cr, [&](cairo_t* c) { cairo_rectangle(c, cx - r - 6, 0, r + 6, 60); },
              [&] { GoldStar(cr, cx, cy, r, 3); });
  }
}

struct Metal {
  Color light, mid, dark;
};

const Metal kTierMetals[] = {
    {{1.0, 0.78, 0.55}, {0.78, 0.46, 0.22}, {0.45, 0.24, 0.1}},   // bronze
    {{1.0, 1.0, 1.0}, {0.74, 0.78, 0.85}, {0.42, 0.46, 0.54}},    // silver
    {{1.0, 0.97, 0.6}, {1.0, 0.76, 0.12}, {0.7, 0.42, 0.02}},     // gold
    {{0.9, 1.0, 1.0}, {0.55, 0.86, 0.98}, {0.2, 0.48, 0.75}},     // diamond
    {{0.93, 0.7, 1.0}, {0.62, 0.24, 0.92}, {0.28, 0.05, 0.5}},    // legend
};

constexpr double kOuter = 22, kInner = 48, kSize = 240;

void FramePath(cairo_t* cr) {
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  RoundedRect(cr, kOuter, kOuter, kSize - 2 * kOuter, kSize - 2 * kOuter, 36);
  RoundedRect(cr, kInner, kInner, kSize - 2 * kInner, kSize - 2 * kInner, 22);
}

void Gem(cairo_t* cr, double x, double y, double r, Color color) {
  const Shape gem = [&](cairo_t* c) {
    Polygon(c, {{x, y - r}, {x + r * 0.85, y - r * 0.2}, {x + r * 0.5, y + r}, {x - r * 0.5, y + r}, {x - r * 0.85, y - r * 0.2}});
  };
  Toon(cr, gem, color, 3);
  cairo_new_path(cr);
  Polygon(cr, {{x, y - r}, {x + r * 0.4, y - r * 0.2}, {x, y + r * 0.5}, {x - r * 0.4, y - r * 0.2}});
  SetColor(cr, kWhite.WithAlpha(0.45));
  cairo_fill(cr);
}

// Tongues of fire licking out round the upper part of the legend frame.
void Flames(cairo_t* cr) {
  const Color outer{1.0, 0.45, 0.05}, inner{1.0, 0.85, 0.2};
  for (int pass = 0; pass < 2; ++pass) {
    const double grow = pass == 0 ? 1.0 : 0.55;
    for (int i = 0; i <= 12; ++i) {
      const double a = kPi * 0.9 + i * kPi * 1.2 / 12;
      // Bases on the rounded square of the frame's edge; the corners have the most room.
      const double r = 94 / std::pow(std::pow(std::abs(std::cos(a)), 4) + std::pow(std::abs(std::sin(a)), 4), 0.25);
      const double cx = 120 + r * std::cos(a), cy = 120 + r * std::sin(a);
      // Fire rises: each tongue leans from the outward direction towards straight up.
      const double lean = std::atan2(std::sin(a) - 0.9, std::cos(a));
      const double dx = std::cos(lean), dy = std::sin(lean);
      // Longest at the corners, and never past the edge of the picture.
      const double room = std::min(dx < 0 ? (cx - 3) / -dx : (kSize - 3 - cx) / std::max(dx, 1e-6),
                                   (cy - 3) / std::max(-dy, 1e-6));
      const double h = std::min(18 + 20 * std::abs(std::sin(2 * a)) + (i % 2) * 5, room) * grow;
      const double w = 12 * grow;
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, lean + kPi / 2);
      cairo_move_to(cr, -w, 2);
      cairo_curve_to(cr, -w, -h * 0.4, -w * 0.2, -h * 0.6, w * 0.3, -h);
      cairo_curve_to(cr, w * 0.2, -h * 0.5, w * 1.2, -h * 0.4, w, 2);
      cairo_close_path(cr);
      cairo_restore(cr);
    }
    if (pass == 0) {
      cairo_set_line_width(cr, 6);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      SetColor(cr, kInk);
      cairo_stroke_preserve(cr);
    }
    FillPattern(cr, Linear(0, 0, 0, 160, {{0, pass == 0 ? outer : inner}, {1, Color{1, 0.2, 0, 1}}}));
  }
}

void Crown(cairo_t* cr, double cx, double cy) {
  const Shape crown = [&](cairo_t* c) {
    Polygon(c, {{cx - 30, cy + 14}, {cx - 34, cy - 16}, {cx - 16, cy - 2}, {cx, cy - 24},
                {cx + 16, cy - 2}, {cx + 34, cy - 16}, {cx + 30, cy + 14}});
  };
  Toon(cr, crown, kGold, 4);
  Gloss(cr, crown, 0.5);
  Gem(cr, cx, cy + 4, 7, Color{0.9, 0.1, 0.3});
}

void DrawLegend(cairo_t* cr, int tier) {
  const Metal& m = kTierMetals[tier];
  if (tier == 4) Flames(cr);
  const Shape frame = [](cairo_t* c) { FramePath(c); };
  DropShadow(cr, frame, 0, 5, 8, 0.45);
  cairo_new_path(cr);
  frame(cr);
  FillPattern(cr, Linear(0, kOuter, kSize, kSize - kOuter,
                         {{0, m.light}, {0.35, m.mid}, {0.55, m.light.Mix(m.mid, 0.5)}, {0.8, m.mid}, {1, m.dark}}));
  // A bevel: light on the upper left of the band, shade on the lower right.
  Rim(cr, frame, 4, 4, kWhite.WithAlpha(0.5));
  Rim(cr, frame, -4, -4, m.dark.WithAlpha(0.6));
  Outline(cr, [](cairo_t* c) { RoundedRect(c, kOuter, kOuter, kSize - 2 * kOuter, kSize - 2 * kOuter, 36); }, 5);
  Outline(cr, [](cairo_t* c) { RoundedRect(c, kInner, kInner, kSize - 2 * kInner, kSize - 2 * kInner, 22); }, 4);
  // Rivets for bronze and silver, gems from gold up.
  const Point corners[] = {{35, 35}, {205, 35}, {35, 205}, {205, 205}};
  const Color gems[] = {{1, 0.2, 0.25}, {1, 0.2, 0.25}, {0.1, 0.6, 1}, {0.4, 0.95, 1}, {1, 0.4, 0.9}};
  for (const Point& p : corners) {
    if (tier < 2)
      Toon(cr, [&](cairo_t* c) { Ellipse(c, p.x, p.y, 7, 7); }, m.light.Mix(m.mid, 0.4), 3);
    else
      Gem(cr, p.x, p.y, tier == 2 ? 9 : 11, gems[tier]);
  }
  if (tier == 1 || tier == 2) GoldStar(cr, 120, kOuter + 13, tier == 1 ? 15 : 19, 3);
  if (tier == 3) Gem(cr, 120, kOuter + 12, 17, gems[3]);
  if (tier == 4) Crown(cr, 120, kOuter + 4);
}

}  // namespace

void AddBadges(Pictures& out) {
  for (int g = 0; g <= 9; ++g)
    out.push_back({"star_" + std::to_string(g), 300, 60, [g](cairo_t* cr) { DrawGrade(cr, g); }});
  for (int t = 0; t < 5; ++t)
    out.push_back({"legend_" + std::to_string(t), 240, 240, [t](cairo_t* cr) { DrawLegend(cr, t); }});
}

}  // namespace artgen
