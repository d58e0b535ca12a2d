// shoe_N: a football boot in profile, toe to the right, 90x50, one per shoes.json entry.

#include <string>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr int kWidth = 90, kHeight = 50;

void UpperPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 8, 39);
  cairo_curve_to(cr, 4, 30, 4, 16, 9, 8);
  cairo_curve_to(cr, 14, 4, 30, 4, 40, 8);
  cairo_curve_to(cr, 50, 14, 60, 20, 74, 23);
  cairo_curve_to(cr, 84, 25, 89, 31, 87, 37);
  cairo_curve_to(cr, 86, 40, 82, 41, 78, 41);
  cairo_line_to(cr, 10, 41);
  cairo_close_path(cr);
}

void DrawShoe(cairo_t* cr, const ShoeArt& art) {
  // Studs, then the sole plate over their roots.
  for (const double x : {14.0, 28.0, 58.0, 74.0})
    Toon(cr, [x](cairo_t* c) {
      cairo_move_to(c, x - 4, 42);
      cairo_line_to(c, x + 4, 42);
      cairo_line_to(c, x + 2.5, 48.5);
      cairo_line_to(c, x - 2.5, 48.5);
      cairo_close_path(c);
    }, art.sole.Darker(0.15), 2.5);
  const Shape upper = [](cairo_t* c) { UpperPath(c); };
  const Shape sole = [](cairo_t* c) { RoundedRect(c, 5, 36, 84, 8, 4); };
  Toon(cr, upper, art.color, 0);
  Clipped(cr, upper, [&] {
    // A flash along the side and a reinforced toe cap.
    cairo_move_to(cr, 16, 41);
    cairo_curve_to(cr, 30, 30, 44, 20, 60, 19);
    cairo_line_to(cr, 66, 23);
    cairo_curve_to(cr, 52, 26, 40, 34, 34, 41);
    cairo_close_path(cr);
    SetColor(cr, art.stripe);
    cairo_fill(cr);
    cairo_arc(cr, 86, 36, 14, kPi * 0.95, kPi * 1.6);
    cairo_set_line_width(cr, 3);
    SetColor(cr, art.color.Darker(0.3));
    cairo_stroke(cr);
    // The ankle collar in shade.
    Ellipse(cr, 22, 4, 20, 7);
    SetColor(cr, art.color.Darker(0.45));
    cairo_fill(cr);
  });
  Gloss(cr, upper, 0.35);
  Outline(cr, upper, 3.5);
  // Laces across the instep.
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    // Each lace crosses the instep at right angles to its slope.
    const double x = 45 + i * 8.5, y = 14 + i * 4.3;
    cairo_move_to(cr, x - 2.4, y + 4.5);
    cairo_line_to(cr, x + 2.4, y - 4.5);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 5);
  SetColor(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, kWhite);
  cairo_stroke(cr);
  Toon(cr, sole, art.sole, 3);
}

}  // namespace

void AddShoes(Pictures& out, const Content& content) {
  for (std::size_t i = 0; i < content.shoes.size(); ++i) {
    const ShoeArt art = content.shoes[i];
    out.push_back({"shoe_" + std::to_string(i), kWidth, kHeight, [art](cairo_t* cr) { DrawShoe(cr, art); }});
  }
}

}  // namespace artgen
