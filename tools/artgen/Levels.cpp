// level_*: the level buttons of the league map, 160x180 — a round medal under room for three
// stars. Open levels are green, won levels gold with their three stars lit, locked levels grey
// with a padlock hung at the lower right. The game writes the level's number in the middle.

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr double kCx = 80, kCy = 100, kR = 62;

void Medal(cairo_t* cr, Color face) {
  const Shape disc = [](cairo_t* c) { Ellipse(c, kCx, kCy, kR, kR); };
  DropShadow(cr, disc, 0, 5, 8, 0.4);
  Toon(cr, disc, face, 5);
  Gloss(cr, disc, 0.5);
}

// Three stars on an arc over the medal: lit in gold, or dark sockets still to earn.
void Stars(cairo_t* cr, bool lit) {
  const double xs[] = {kCx - 48, kCx, kCx + 48}, ys[] = {34, 20, 34};
  for (int i = 0; i < 3; ++i) {
    if (lit) {
      GoldStar(cr, xs[i], ys[i], 19, 3);
      continue;
    }
    cairo_new_path(cr);
    StarPath(cr, xs[i], ys[i], 17, 8, 5);
    SetColor(cr, kInk.WithAlpha(0.45));
    cairo_fill(cr);
  }
}

void Padlock(cairo_t* cr) {
  const Shape body = [](cairo_t* c) { RoundedRect(c, kCx + 26, 140, 36, 28, 6); };
  cairo_new_path(cr);
  cairo_arc(cr, kCx + 44, 142, 11, kPi, 2 * kPi);
  cairo_set_line_width(cr, 11);
  SetColor(cr, kInk);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, kCx + 44, 142, 11, kPi, 2 * kPi);
  cairo_set_line_width(cr, 5);
  SetColor(cr, Color{0.82, 0.84, 0.9});
  cairo_stroke(cr);
  Toon(cr, body, kGold, 4);
}

}  // namespace

void AddLevels(Pictures& out) {
  out.push_back({"level_unlock", 160, 180, [](cairo_t* cr) {
                   Stars(cr, false);
                   Medal(cr, Color{0.36, 0.8, 0.22});
                 }});
  out.push_back({"level_complete", 160, 180, [](cairo_t* cr) {
                   Stars(cr, true);
                   Medal(cr, Color{1.0, 0.72, 0.12});
                 }});
  out.push_back({"level_lock", 160, 180, [](cairo_t* cr) {
                   Stars(cr, false);
                   Medal(cr, Color{0.55, 0.58, 0.66});
                   Padlock(cr);
                 }});
}

}  // namespace artgen
