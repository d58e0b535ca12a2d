// body_NN: the small body under each head, 120x150: neck at the top centre, shirt in the head's
// kit with its pattern, short arms and shorts. The head covers the neck in the match.

#include <cmath>
#include <cstdio>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr int kWidth = 120, kHeight = 150;

void ShirtPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 42, 16);
  cairo_curve_to(cr, 52, 22, 68, 22, 78, 16);
  cairo_curve_to(cr, 90, 18, 98, 24, 98, 38);
  cairo_curve_to(cr, 96, 62, 92, 90, 90, 110);
  cairo_curve_to(cr, 72, 116, 48, 116, 30, 110);
  cairo_curve_to(cr, 28, 90, 24, 62, 22, 38);
  cairo_curve_to(cr, 22, 24, 30, 18, 42, 16);
  cairo_close_path(cr);
}

void ShortsPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 31, 102);
  cairo_line_to(cr, 89, 102);
  cairo_curve_to(cr, 93, 118, 94, 130, 94, 140);
  cairo_line_to(cr, 64, 142);
  cairo_line_to(cr, 60, 128);
  cairo_line_to(cr, 56, 142);
  cairo_line_to(cr, 26, 140);
  cairo_curve_to(cr, 26, 130, 27, 118, 31, 102);
  cairo_close_path(cr);
}

void Pattern(cairo_t* cr, KitPattern pattern, Color trim) {
  SetColor(cr, trim);
  switch (pattern) {
    case KitPattern::Plain: return;
    case KitPattern::Stripes:
      for (double x = 27; x < 100; x += 22) cairo_rectangle(cr, x, 0, 10, kHeight);
      break;
    case KitPattern::Hoops:
      for (double y = 30; y < 120; y += 26) cairo_rectangle(cr, 0, y, kWidth, 12);
      break;
    case KitPattern::Sash:
      cairo_move_to(cr, 20, 20);
      cairo_line_to(cr, 42, 14);
      cairo_line_to(cr, 100, 100);
      cairo_line_to(cr, 84, 116);
      cairo_close_path(cr);
      break;
    case KitPattern::Halves: cairo_rectangle(cr, 60, 0, kWidth, kHeight); break;
  }
  cairo_fill(cr);
}

// A short sleeve with the arm and hand coming out of it; `side` is -1 for the far arm.
void Arm(cairo_t* cr, double side, Color kit, Color trim, Color skin) {
  const double x = 60 + side * 38;
  const Shape arm = [&](cairo_t* c) { RoundedRect(c, x - 8, 40, 16, 44, 8); };
  const Shape hand = [&](cairo_t* c) { Ellipse(c, x + side * 1, 88, 10, 10); };
  const Shape sleeve = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, x - side * 12, 22);
    cairo_curve_to(c, x + side * 6, 18, x + side * 16, 30, x + side * 14, 58);
    cairo_line_to(c, x - side * 12, 60);
    cairo_close_path(c);
  };
  Toon(cr, arm, skin, 3.5);
  Toon(cr, hand, skin, 3.5);
  Toon(cr, sleeve, kit, 3.5);
  cairo_new_path(cr);
  cairo_move_to(cr, x - side * 11, 55);
  cairo_line_to(cr, x + side * 13, 53);
  cairo_set_line_width(cr, 5);
  SetColor(cr, trim);
  cairo_stroke(cr);
}

void DrawBody(cairo_t* cr, const HeadArt& art) {
  const Color kit = art.kit, trim = art.kitTrim;
  const Color skin = art.skin;
  // Shorts take the trim colour, unless it would vanish against the shirt.
  const Color shorts = std::abs(trim.Luma() - kit.Luma()) > 0.2 ? trim : kit.Darker(0.45);
  // Neck, with the head's shadow on it.
  const Shape neck = [](cairo_t* c) { RoundedRect(c, 48, -6, 24, 30, 8); };
  Toon(cr, neck, skin, 3.5);
  Clipped(cr, neck, [&] {
    cairo_rectangle(cr, 40, -6, 40, 14);
    SetColor(cr, skin.Darker(0.45).WithAlpha(0.5));
    cairo_fill(cr);
  });
  // The far arm is in shade.
  Arm(cr, -1, kit.Darker(0.2), trim.Darker(0.2), skin.Darker(0.2));
  const Shape shortsShape = [](cairo_t* c) { ShortsPath(c); };
  Toon(cr, shortsShape, shorts, 3.5);
  Clipped(cr, shortsShape, [&] {
    cairo_rectangle(cr, 86, 100, 10, 44);
    SetColor(cr, kit);
    cairo_fill(cr);
  });
  const Shape shirt = [](cairo_t* c) { ShirtPath(c); };
  cairo_new_path(cr);
  shirt(cr);
  SetColor(cr, kit);
  cairo_fill(cr);
  Clipped(cr, shirt, [&] { Pattern(cr, art.kitPattern, trim); });
  // Light and shade over the pattern, then the outline.
  Clipped(cr, shirt, [&] {
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    FillPattern(cr, Linear(20, 10, 100, 120,
                           {{0, kWhite.WithAlpha(0.3)}, {0.5, kWhite.WithAlpha(0)}, {1, kInk.WithAlpha(0.25)}}));
  });
  Rim(cr, shirt, -7, -5, kInk.WithAlpha(0.18));
  Outline(cr, shirt, 4);
  // Collar and the crest on the chest.
  cairo_new_path(cr);
  cairo_move_to(cr, 42, 17);
  cairo_curve_to(cr, 52, 28, 68, 28, 78, 17);
  cairo_set_line_width(cr, 6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, trim);
  cairo_stroke(cr);
  const Color crest = art.kitPattern == KitPattern::Halves ? kit : trim;
  Toon(cr, [](cairo_t* c) {
    cairo_move_to(c, 71, 38);
    cairo_line_to(c, 83, 38);
    cairo_curve_to(c, 83, 46, 80, 50, 77, 53);
    cairo_curve_to(c, 74, 50, 71, 46, 71, 38);
    cairo_close_path(c);
  }, crest, 2.5);
  Arm(cr, 1, kit, trim, skin);
}

}  // namespace

void AddBodies(Pictures& out, const Content& content) {
  for (const HeadArt& art : content.heads) {
    char name[16];
    std::snprintf(name, sizeof name, "body_%02d", art.id);
    out.push_back({name, kWidth, kHeight, [art](cairo_t* cr) { DrawBody(cr, art); }});
  }
}

}  // namespace artgen
