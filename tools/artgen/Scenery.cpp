// Scenery and helpers around the match and the menus: the helicopter with its towed banner, the
// training obstacle and hint arrow, and the menu backdrop.

#include <cmath>
#include <string>

#include "Art.h"
#include "Backdrop.h"
#include "Glyph.h"
#include "Paint.h"

namespace artgen {

namespace {

// The paint of one helicopter of the stadium's fleet.
struct Livery {
  Color body, stripe;
};

void Helicopter(cairo_t* cr, const Livery& livery) {
  const Color body = livery.body, stripe = livery.stripe, glass{0.55, 0.85, 1.0};
  // Tail boom and fin, behind the cabin.
  const Shape boom = [](cairo_t* c) { Polygon(c, {{40, 70}, {180, 66}, {180, 96}, {40, 80}}); };
  Toon(cr, boom, body.Darker(0.05), 4);
  const Shape fin = [](cairo_t* c) { Polygon(c, {{22, 40}, {46, 40}, {58, 76}, {30, 82}}); };
  Toon(cr, fin, stripe, 4);
  // Tail rotor as a spinning blur.
  cairo_new_path(cr);
  Ellipse(cr, 34, 58, 22, 22);
  SetColor(cr, Color{0.3, 0.32, 0.4, 0.35});
  cairo_fill(cr);
  Outline(cr, [](cairo_t* c) { Ellipse(c, 34, 58, 22, 22); }, 2, kInk.WithAlpha(0.5));
  Toon(cr, [](cairo_t* c) { Ellipse(c, 34, 58, 5, 5); }, Color{0.5, 0.52, 0.6}, 2.5);
  // Skids.
  cairo_new_path(cr);
  cairo_move_to(cr, 196, 118);
  cairo_line_to(cr, 190, 140);
  cairo_move_to(cr, 276, 118);
  cairo_line_to(cr, 282, 140);
  cairo_move_to(cr, 160, 142);
  cairo_line_to(cr, 300, 142);
  cairo_curve_to(cr, 312, 142, 316, 136, 318, 130);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 11);
  SetColor(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5);
  SetColor(cr, Color{0.55, 0.58, 0.66});
  cairo_stroke(cr);
  // Cabin with a bubble canopy at the nose.
  const Shape cabin = [](cairo_t* c) {
    cairo_move_to(c, 160, 60);
    cairo_curve_to(c, 200, 40, 290, 38, 326, 70);
    cairo_curve_to(c, 350, 92, 340, 122, 300, 124);
    cairo_line_to(c, 180, 124);
    cairo_curve_to(c, 150, 122, 140, 76, 160, 60);
    cairo_close_path(c);
  };
  Toon(cr, cabin, body, 0);
  Clipped(cr, cabin, [&] {
    cairo_rectangle(cr, 100, 96, 300, 12);
    SetColor(cr, stripe);
    cairo_fill(cr);
    cairo_move_to(cr, 262, 44);
    cairo_curve_to(cr, 300, 46, 340, 64, 344, 96);
    cairo_line_to(cr, 274, 92);
    cairo_close_path(cr);
    FillPattern(cr, Linear(260, 44, 340, 96, {{0, glass.Lighter(0.5)}, {1, glass.Darker(0.2)}}));
    RoundedRect(cr, 196, 58, 50, 30, 8);
    SetColor(cr, glass.Darker(0.1));
    cairo_fill(cr);
    cairo_move_to(cr, 280, 50);
    cairo_line_to(cr, 296, 50);
    cairo_line_to(cr, 320, 88);
    cairo_line_to(cr, 306, 88);
    cairo_close_path(cr);
    SetColor(cr, kWhite.WithAlpha(0.6));
    cairo_fill(cr);
  });
  Gloss(cr, cabin, 0.35);
  Outline(cr, cabin, 4.5);
  // Mast and the main rotor, blurred by its spin.
  Toon(cr, [](cairo_t* c) { RoundedRect(c, 226, 26, 20, 20, 5); }, Color{0.45, 0.48, 0.56}, 3.5);
  cairo_new_path(cr);
  Ellipse(cr, 236, 24, 150, 7);
  FillPattern(cr, Linear(86, 0, 386, 0, {{0, Color{0.2, 0.22, 0.3, 0.1}}, {0.5, Color{0.2, 0.22, 0.3, 0.8}},
                                         {1, Color{0.2, 0.22, 0.3, 0.1}}}));
  cairo_new_path(cr);
  RoundedRect(cr, 150, 19, 172, 10, 5);
  SetColor(cr, Color{0.25, 0.27, 0.34});
  cairo_fill(cr);
  Toon(cr, [](cairo_t* c) { Ellipse(c, 236, 24, 10, 7); }, Color{0.5, 0.52, 0.6}, 3);
}

void Banner(cairo_t* cr) {
  // A plain fabric strip rippling in the wind, with eyelets at both ends for the tow line.
  const Shape cloth = [](cairo_t* c) {
    cairo_move_to(c, 10, 12);
    for (int i = 1; i <= 4; ++i) cairo_curve_to(c, 10 + i * 120 - 80, 4, 10 + i * 120 - 40, 20, 10 + i * 120, 12);
    cairo_line_to(c, 490, 78);
    for (int i = 3; i >= 0; --i) cairo_curve_to(c, 10 + i * 120 + 80, 86, 10 + i * 120 + 40, 70, 10 + i * 120, 78);
    cairo_close_path(c);
  };
  cairo_new_path(cr);
  cloth(cr);
  SetColor(cr, Color{1, 0.98, 0.92});
  cairo_fill(cr);
  Clipped(cr, cloth, [&] {
    // Folds: shade bands across the ripples.
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, 10 + i * 120, 0, 120, 90);
      FillPattern(cr, Linear(10 + i * 120, 0, 130 + i * 120, 0,
                             {{0, kInk.WithAlpha(0.0)}, {0.55, kInk.WithAlpha(0.1)}, {1, kInk.WithAlpha(0.0)}}));
    }
    cairo_rectangle(cr, 0, 0, 500, 90);
    FillPattern(cr, Linear(0, 4, 0, 86, {{0, kWhite.WithAlpha(0.4)}, {0.5, kWhite.WithAlpha(0)}, {1, kInk.WithAlpha(0.12)}}));
  });
  Outline(cr, cloth, 4);
  for (const double x : {20.0, 480.0})
    for (const double y : {24.0, 66.0}) {
      cairo_new_path(cr);
      cairo_arc(cr, x, y, 4.5, 0, 2 * kPi);
      cairo_set_line_width(cr, 3);
      SetColor(cr, Color{0.45, 0.48, 0.56});
      cairo_stroke(cr);
    }
}

// A banner carrying an advert of the stadium's sponsors in painted letters.
void AdBanner(cairo_t* cr, const char* text, Color top, Color bottom) {
  Banner(cr);
  BigLetters(cr, text, 250, 47, 50, 420, top, bottom, 5);
}

void ArrowHint(cairo_t* cr) {
  Glyph(cr, [](cairo_t* c) {
    Polygon(c, {{44, 8}, {76, 8}, {76, 54}, {102, 54}, {60, 108}, {18, 54}, {44, 54}});
  }, Color{1.0, 0.82, 0.1});
}

void MenuBackground(cairo_t* cr) {
  Rng rng(77);
  const double w = kScreenWidth, h = kScreenHeight;
  cairo_rectangle(cr, 0, 0, w, h);
  FillPattern(cr, Radial(w / 2, h * 0.35, 50, w * 0.75, {{0, Color{0.2, 0.45, 0.95}}, {0.6, Color{0.07, 0.15, 0.45}},
                                                        {1, Color{0.03, 0.05, 0.2}}}));
  // Rays from behind the title area.
  for (int i = 0; i < 18; ++i) {
    const double a0 = i * 2 * kPi / 18, a1 = a0 + kPi / 30;
    cairo_move_to(cr, w / 2, h * 0.3);
    cairo_line_to(cr, w / 2 + 2000 * std::cos(a0), h * 0.3 + 2000 * std::sin(a0));
    cairo_line_to(cr, w / 2 + 2000 * std::cos(a1), h * 0.3 + 2000 * std::sin(a1));
    cairo_close_path(cr);
  }
  SetColor(cr, kWhite.WithAlpha(0.05));
  cairo_fill(cr);
  DrawStars(cr, 400, rng, 90);
  // A dark stand with the flashes of the crowd's cameras.
  cairo_move_to(cr, 0, 520);
  cairo_curve_to(cr, 600, 470, 1320, 470, w, 520);
  cairo_line_to(cr, w, kPitchTop);
  cairo_line_to(cr, 0, kPitchTop);
  cairo_close_path(cr);
  FillPattern(cr, Linear(0, 470, 0, kPitchTop, {{0, Color{0.08, 0.12, 0.32}}, {1, Color{0.04, 0.06, 0.18}}}));
  // Heads and shoulders of the crowd against the glow.
  for (double x = 0; x < w; x += rng.Uniform(14, 22)) {
    const double top = 520 - 50 * (1 - std::pow((x - w / 2) / (w / 2), 2)) * 0.75;
    const double y = top + rng.Uniform(4, 14);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, rng.Uniform(7, 10), 0, 2 * kPi);
    RoundedRect(cr, x - 12, y + 6, 24, 30, 10);
  }
  SetColor(cr, Color{0.1, 0.15, 0.38});
  cairo_fill(cr);
  for (int i = 0; i < 220; ++i) {
    const double x = rng.Uniform(0, w), y = rng.Uniform(530, kPitchTop - 10), r = rng.Uniform(2, 9);
    const Color bokeh = i % 3 == 0 ? Color{1, 0.85, 0.4, 0.5} : Color{0.6, 0.8, 1, 0.35};
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    FillPattern(cr, Radial(x, y, 0, r, {{0, bokeh}, {1, bokeh.WithAlpha(0)}}));
  }
  DrawPitch(cr, kPitchTop, Color{0.22, 0.62, 0.25}, Color{0.19, 0.55, 0.22}, rng);
  // A spotlight pool in the middle of the pitch.
  cairo_new_path(cr);
  Ellipse(cr, w / 2, kPitchTop + 120, 700, 130);
  FillPattern(cr, Radial(w / 2, kPitchTop + 120, 0, 700, {{0, kWhite.WithAlpha(0.3)}, {1, kWhite.WithAlpha(0)}}));
  // A vignette pulls the eye to the middle; the lights stay bright on top of it.
  cairo_rectangle(cr, 0, 0, w, h);
  FillPattern(cr, Radial(w / 2, h / 2, h * 0.45, w * 0.7, {{0, kInk.WithAlpha(0)}, {1, kInk.WithAlpha(0.55)}}));
  for (const double x : {220.0, 1700.0}) {
    DrawBeam(cr, {x, 140}, {w / 2 + (x - w / 2) * 0.3, kPitchTop + 120}, 520, 0.16);
    DrawFloodlight(cr, x, 170, 1.15, 560, true);
  }
}

}  // namespace

void AddScenery(Pictures& out) {
  const Livery liveries[] = {{{1.0, 0.78, 0.15}, {0.9, 0.2, 0.2}},   // yellow with a red band
                             {{0.2, 0.45, 0.9}, {0.98, 0.98, 1.0}},  // blue with a white band
                             {{0.92, 0.25, 0.22}, {0.15, 0.15, 0.2}}};  // red with a black band
  for (int i = 0; i < 3; ++i) {
    const Livery livery = liveries[i];
    out.push_back({i == 0 ? std::string("helicopter") : "helicopter_" + std::to_string(i), 360, 160,
                   [livery](cairo_t* cr) { Helicopter(cr, livery); }});
  }
  out.push_back({"banner", 500, 90, Banner});
  out.push_back({"banner_1", 500, 90, [](cairo_t* cr) {
                   AdBanner(cr, "KICK COLA", Color{0.95, 0.2, 0.15}, Color{0.65, 0.05, 0.05});
                 }});
  out.push_back({"banner_2", 500, 90, [](cairo_t* cr) {
                   AdBanner(cr, "BIGHEAD BOOTS", Color{0.2, 0.5, 0.95}, Color{0.08, 0.2, 0.6});
                 }});
  out.push_back({"banner_3", 500, 90, [](cairo_t* cr) {
                   AdBanner(cr, "GOLDEN GRILL", Color{1.0, 0.75, 0.1}, Color{0.85, 0.4, 0.0});
                 }});
  out.push_back({"obstacle", 80, 120, [](cairo_t* cr) { ConeEmblem(cr, 40, 12, 104, 28); }});
  out.push_back({"arrow_hint", 120, 120, ArrowHint});
  out.push_back({"menu_background", kScreenWidth, kScreenHeight, MenuBackground});
}

}  // namespace artgen
