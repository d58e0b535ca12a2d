// Big words: the kick-off countdown, GOAL!, GOLDEN GOAL, the results banners, the daily challenge's
// button words and the game's wordmark.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

// Paints words as pictures, with BigLetters doing the lettering and the functions here adding
// ribbons, twinkles and, for the logo, a ball and a swoosh. AddLettering registers each picture
// with its name, its size and the function that draws it. The drawing functions use fixed
// coordinates that suit the registered size, such as a centre of (150, 150) on a 300 by 300
// canvas, so the two must change together.
const Color kYellow{1.0, 0.9, 0.2}, kOrange{1.0, 0.45, 0.05};

// Little twinkles scattered round a word.
void Twinkles(cairo_t* cr, const std::vector<Point>& at, double size) {
  for (const Point& p : at) {
    cairo_new_path(cr);
    // Four points with an inner radius of only 0.22 of the outer one give a thin, cross-shaped
    // sparkle.
    StarPath(cr, p.x, p.y, size, size * 0.22, 4);
    SetColor(cr, kWhite.WithAlpha(0.95));
    cairo_fill(cr);
  }
}

void Countdown(cairo_t* cr, const char* text, Color top, Color bottom) {
  BigLetters(cr, text, 150, 150, 300, 270, top, bottom, 12);
}

void GoalText(cairo_t* cr) {
  BigLetters(cr, "GOAL!", 350, 128, 250, 640, kYellow, kOrange, 14);
  Twinkles(cr, {{40, 40}, {668, 56}, {620, 214}, {70, 200}}, 22);
}

void GoldenGoalText(cairo_t* cr) {
  BigLetters(cr, "GOLDEN GOAL", 400, 102, 190, 760, Color{1, 0.95, 0.55}, Color{0.9, 0.55, 0.02}, 11);
  Twinkles(cr, {{24, 34}, {770, 164}}, 18);
}

// A results banner: the verdict on a ribbon, gold for a win, sky blue for a draw, red for a loss.
void ResultText(cairo_t* cr, const char* text, Color top, Color bottom, Color ribbon, bool twinkles) {
  // A ribbon 80 units high whose ends are notched 30 units deep, at x 60 and 640. The top and
  // bottom edges have their control points raised by the same 20 units, so both bow alike.
  const Shape band = [&](cairo_t* c) {
    cairo_move_to(c, 30, 60);
    cairo_curve_to(c, 250, 40, 450, 40, 670, 60);
    cairo_line_to(c, 640, 100);
    cairo_line_to(c, 670, 140);
    cairo_curve_to(c, 450, 120, 250, 120, 30, 140);
    cairo_line_to(c, 60, 100);
    cairo_close_path(c);
  };
  DropShadow(cr, band, 0, 8, 6, 0.45, 10);
  // The fill comes afterwards and covers the inner half of this stroke, so 5 of its 10 units show.
  Outline(cr, band, 10);
  cairo_new_path(cr);
  band(cr);
  FillPattern(cr, Linear(0, 40, 0, 140, {{0, ribbon}, {1, ribbon.Darker(0.35)}}));
  BigLetters(cr, text, 350, 100, 150, 560, top, bottom, 12);
  if (twinkles) Twinkles(cr, {{40, 28}, {662, 30}, {640, 176}, {66, 172}}, 20);
}

// BROVANTA with a football for the O, tilted up a touch like a sports crest.
void Logo(cairo_t* cr) {
  const double size = 210, cy = 150, ball = 140;
  // The face, weight and size must agree with what BigLetters draws through TextPath, or the
  // widths measured here would not fit the letters.
  cairo_select_font_face(cr, "Bebas Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t left, right;
  cairo_text_extents(cr, "BR", &left);
  cairo_text_extents(cr, "VANTA", &right);
  // With measured widths of 150 and 380 the total is 150 + 140 + 380 + 20 = 690 and the scale
  // stays 1; a total of 1000 would be shrunk by 0.82. A short word is not enlarged.
  const double gap = 10, total = left.width + ball + right.width + 2 * gap;
  const double scale = std::min(1.0, 820 / total);
  cairo_save(cr);
  // From here to the restore the origin is the middle of the word, tilted about 3 degrees with the
  // right side up, and y = 0 is its centre line.
  cairo_translate(cr, 450, cy);
  cairo_rotate(cr, -0.05);
  cairo_scale(cr, scale, scale);
  const double x0 = -total / 2;
  const Color top{1, 0.95, 0.5}, bottom{1, 0.5, 0.05};
  // The huge maximum width switches off the squeeze in TextPath, which would break the measured
  // layout; the scale above has already made the word fit.
  BigLetters(cr, "BR", x0 + left.width / 2, 0, size, 1e9, top, bottom, 12);
  BigLetters(cr, "VANTA", x0 + left.width + ball + 2 * gap + right.width / 2, 0, size, 1e9, top, bottom, 12);
  // The ball.
  const double bx = x0 + left.width + gap + ball / 2, r = ball / 2;
  const Shape disc = [&](cairo_t* c) { Ellipse(c, bx, 0, r, r); };
  // The shadow and the outline use the same proportions as BigLetters with an outline of 12, so
  // the ball matches the letters.
  DropShadow(cr, disc, 0, size * 0.06, size * 0.05, 0.55, 12);
  Outline(cr, disc, 24);
  cairo_new_path(cr);
  disc(cr);
  SetColor(cr, kWhite);
  cairo_fill(cr);
  Clipped(cr, disc, [&] {
    StarPath(cr, bx, 0, r * 0.34, r * 0.34 * std::cos(kPi / 5), 5);
    for (int i = 0; i < 5; ++i) {
      // The five outer patches are centred on the ball's rim, 72 degrees apart from -54 degrees,
      // and the clip cuts off what lies outside. Passing the angle as the rotation points a corner
      // of each outwards.
      const double a = -kPi / 2 + kPi / 5 + i * 2 * kPi / 5;
      StarPath(cr, bx + r * std::cos(a), r * std::sin(a), r * 0.36, r * 0.36 * std::cos(kPi / 5), 5, a);
    }
    SetColor(cr, kInk);
    cairo_fill(cr);
    Ellipse(cr, bx, 0, r, r);
    FillPattern(cr, Radial(bx, 0, 0, r, {{0, kWhite.WithAlpha(0)}, {0.8, kInk.WithAlpha(0.1)}, {1, kInk.WithAlpha(0.45)}},
                           bx - r * 0.3, -r * 0.3));
    Ellipse(cr, bx - r * 0.32, -r * 0.4, r * 0.32, r * 0.2);
    SetColor(cr, kWhite.WithAlpha(0.7));
    cairo_fill(cr);
  });
  // Back to untilted canvas coordinates for the swoosh and the twinkles.
  cairo_restore(cr);
  // A speed swoosh under the word.
  cairo_new_path(cr);
  cairo_move_to(cr, 90, 262);
  cairo_curve_to(cr, 300, 236, 600, 232, 840, 214);
  cairo_curve_to(cr, 600, 252, 320, 266, 90, 262);
  cairo_close_path(cr);
  cairo_set_line_width(cr, 8);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, kInk);
  cairo_stroke_preserve(cr);
  FillPattern(cr, Linear(90, 0, 840, 0, {{0, Color{0.2, 0.55, 1, 0.9}}, {1, Color{0.5, 0.85, 1}}}));
  Twinkles(cr, {{50, 60}, {860, 80}, {820, 270}}, 20);
}

}  // namespace

void AddLettering(Pictures& out) {
  out.push_back({"countdown_3", 300, 300, [](cairo_t* cr) { Countdown(cr, "3", Color{1, 0.4, 0.35}, Color{0.85, 0.1, 0.15}); }});
  out.push_back({"countdown_2", 300, 300, [](cairo_t* cr) { Countdown(cr, "2", kYellow, kOrange); }});
  out.push_back({"countdown_1", 300, 300, [](cairo_t* cr) { Countdown(cr, "1", Color{0.6, 1, 0.4}, Color{0.15, 0.65, 0.1}); }});
  out.push_back({"countdown_go", 300, 300, [](cairo_t* cr) { BigLetters(cr, "GO!", 150, 150, 250, 270, Color{0.55, 0.95, 1}, Color{0.1, 0.45, 1}, 12); }});
  out.push_back({"goal_text", 700, 250, GoalText});
  out.push_back({"golden_goal_text", 800, 200, GoldenGoalText});
  out.push_back({"logo", 900, 300, Logo});
  // These colours are locals, so the lambdas below capture copies; references would dangle once
  // the function returns.
  const Color gold{1, 0.95, 0.55}, amber{0.95, 0.6, 0.05}, green{0.15, 0.6, 0.25};
  const Color ice{0.85, 0.97, 1}, sky{0.35, 0.7, 1}, navy{0.15, 0.3, 0.6};
  const Color rose{1, 0.6, 0.55}, red{0.85, 0.12, 0.15}, slate{0.3, 0.3, 0.38};
  out.push_back({"result_win_0", 700, 200, [=](cairo_t* cr) { ResultText(cr, "YOU WIN!", gold, amber, green, true); }});
  out.push_back({"result_win_1", 700, 200, [=](cairo_t* cr) { ResultText(cr, "VICTORY!", gold, amber, green, true); }});
  out.push_back({"result_draw_0", 700, 200, [=](cairo_t* cr) { ResultText(cr, "DRAW", ice, sky, navy, false); }});
  out.push_back({"result_draw_1", 700, 200, [=](cairo_t* cr) { ResultText(cr, "ALL SQUARE", ice, sky, navy, false); }});
  out.push_back({"result_lose_0", 700, 200, [=](cairo_t* cr) { ResultText(cr, "YOU LOSE", rose, red, slate, false); }});
  out.push_back({"result_lose_1", 700, 200, [=](cairo_t* cr) { ResultText(cr, "DEFEAT", rose, red, slate, false); }});
  // The daily challenge's start control: first the bet, then the match (drawn over a green button).
  out.push_back({"btnPlaceabet", 360, 120,
                 [=](cairo_t* cr) { BigLetters(cr, "PLACE A BET", 180, 60, 70, 300, gold, amber, 7); }});
  out.push_back({"btnStart", 360, 120,
                 [=](cairo_t* cr) { BigLetters(cr, "START", 180, 60, 80, 300, kWhite, ice, 7); }});
}

}  // namespace artgen
