// Interface furniture: glossy pill and round buttons (no labels: the game draws them), panels
// with a header band, the head card and the progress bar.

#include <string>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

// A button colour and the word that ends its picture name: "green" gives button_green and, for the
// round ones, button_round_green.
struct Swatch {
  const char* name;
  Color color;
};

// Order matters here: AddButtons makes a pill from each entry but a round button from just the
// first four, so a colour inserted near the top changes which round pictures exist.
const Swatch kButtonColors[] = {
    {"green", {0.36, 0.8, 0.22}},  {"blue", {0.2, 0.55, 1.0}},   {"red", {0.96, 0.26, 0.26}},
    {"yellow", {1.0, 0.8, 0.15}},  {"orange", {1.0, 0.56, 0.1}}, {"purple", {0.62, 0.36, 0.98}},
    {"grey", {0.6, 0.64, 0.72}},
};

// A raised, glossy button: a darker lip under the face, both inside one outline. `shape` takes
// the rectangle to fill, so the same routine draws pills and discs.
using Body = std::function<void(cairo_t*, double x, double y, double w, double h)>;

// Paints from back to front: shadow, dark lip, face, gloss, outline. The lip is the full body
// filled dark, and the shorter face then covers all but its bottom edge. The outline follows the
// full body, so it must come last to frame lip and face together.
void RaisedButton(cairo_t* cr, const Body& body, double x, double y, double w, double h, Color c) {
  // The lip grows with the button: a pill 104 high gets 8.32, leaving a face of 95.68, and a disc
  // 140 high gets 11.2, which makes its face slightly flatter than a circle.
  const double lip = h * 0.08;
  const Shape whole = [&](cairo_t* cc) { body(cc, x, y, w, h); };
  const Shape face = [&](cairo_t* cc) { body(cc, x, y, w, h - lip); };
  DropShadow(cr, whole, 0, 5, 8, 0.4);
  cairo_new_path(cr);
  whole(cr);
  SetColor(cr, c.Darker(0.38));
  cairo_fill(cr);
  cairo_new_path(cr);
  face(cr);
  FillPattern(cr, Linear(0, y, 0, y + h - lip, {{0, c.Lighter(0.35)}, {0.5, c}, {1, c.Darker(0.1)}}));
  Rim(cr, face, 0, h * 0.05, kWhite.WithAlpha(0.35));
  // The gloss: a bright band over the upper half, inset from the edge.
  const Shape shine = [&](cairo_t* cc) {
    // The side inset mixes width and height so it suits both long and round buttons. For the
    // 340x104 pill it is 20.4 + 4.16 = 24.56 a side, giving a band about 291 wide and 40 high.
    body(cc, x + w * 0.06 + h * 0.04, y + h * 0.07, w - 2 * (w * 0.06 + h * 0.04), (h - lip) * 0.42);
  };
  cairo_new_path(cr);
  shine(cr);
  FillPattern(cr, Linear(0, y + h * 0.07, 0, y + h * 0.07 + (h - lip) * 0.42,
                         {{0, kWhite.WithAlpha(0.7)}, {1, kWhite.WithAlpha(0.08)}}));
  Outline(cr, whole, 5);
}

// A radius of half the height turns the ends into semicircles, which needs a width no smaller than
// the height.
void Pill(cairo_t* cr, double x, double y, double w, double h) { RoundedRect(cr, x, y, w, h, h / 2); }
void Disc(cairo_t* cr, double x, double y, double w, double h) { Ellipse(cr, x + w / 2, y + h / 2, w / 2, h / 2); }

// A panel: a blue frame with an orange header band and a pale inset for the contents.
void DrawPanel(cairo_t* cr, double w, double h, double header) {
  const double m = 10, r = 44;
  // The body stops 16 short of the canvas bottom but 10 from the other edges, since the shadow
  // falls downwards and needs the room.
  const Shape body = [&](cairo_t* c) { RoundedRect(c, m, m, w - 2 * m, h - 2 * m - 6, r); };
  DropShadow(cr, body, 0, 8, 12, 0.45);
  cairo_new_path(cr);
  body(cr);
  FillPattern(cr, Linear(0, m, 0, h, {{0, Color{0.35, 0.66, 1}}, {1, Color{0.16, 0.4, 0.85}}}));
  Clipped(cr, body, [&] {
    // The band starts above the body and spans the full width; the clip cuts it to the rounded top
    // corners.
    cairo_rectangle(cr, 0, 0, w, m + header);
    FillPattern(cr, Linear(0, m, 0, m + header, {{0, Color{1, 0.78, 0.3}}, {1, Color{1, 0.5, 0.05}}}));
    cairo_rectangle(cr, 0, m + header - 5, w, 5);
    SetColor(cr, Color{0.7, 0.3, 0.0});
    cairo_fill(cr);
    RoundedRect(cr, m + 30, m + 10, w - 2 * m - 60, header * 0.36, header * 0.18);
    SetColor(cr, kWhite.WithAlpha(0.3));
    cairo_fill(cr);
  });
  Rim(cr, body, 0, 5, kWhite.WithAlpha(0.35));
  Rim(cr, body, 0, -7, kInk.WithAlpha(0.3));
  const double inset = 26;
  const Shape inner = [&](cairo_t* c) {
    // The 1.7 is the 0.7 gap under the header plus one full inset at the bottom. For the 900x600
    // panel the inset runs from y 138.2 to 558, and the body ends at 584, so 26 is left below as
    // at the sides.
    RoundedRect(c, m + inset, m + header + inset * 0.7, w - 2 * (m + inset), h - 2 * m - 6 - header - inset * 1.7, 26);
  };
  cairo_new_path(cr);
  inner(cr);
  FillPattern(cr, Linear(0, m + header, 0, h, {{0, Color{0.93, 0.96, 1}}, {1, Color{0.8, 0.88, 1}}}));
  Rim(cr, inner, 0, -8, Color{0.2, 0.35, 0.7, 0.25});
  Outline(cr, inner, 4, Color{0.1, 0.25, 0.6});
  Outline(cr, body, 6);
}

void DrawCard(cairo_t* cr) {
  const double w = 260, h = 320;
  const Shape card = [&](cairo_t* c) { RoundedRect(c, 8, 8, w - 16, h - 20, 28); };
  DropShadow(cr, card, 0, 6, 10, 0.45);
  cairo_new_path(cr);
  card(cr);
  FillPattern(cr, Linear(0, 8, 0, h, {{0, Color{1, 0.9, 0.45}}, {1, Color{0.95, 0.6, 0.1}}}));
  const Shape portrait = [&](cairo_t* c) { RoundedRect(c, 22, 22, w - 44, 210, 20); };
  cairo_new_path(cr);
  portrait(cr);
  FillPattern(cr, Radial(w / 2, 110, 10, 160, {{0, Color{0.55, 0.85, 1}}, {1, Color{0.15, 0.4, 0.85}}}));
  // Rays behind the portrait.
  Clipped(cr, portrait, [&] {
    // Twelve wedges of 15 degrees with equal gaps between them. The radius of 260 goes well past
    // the farthest portrait corner, about 156 away, so the clip ends the rays and not the arcs.
    // They gather in one path and are filled once.
    for (int i = 0; i < 12; ++i) {
      cairo_move_to(cr, w / 2, 120);
      cairo_arc(cr, w / 2, 120, 260, i * kPi / 6, i * kPi / 6 + kPi / 12);
      cairo_close_path(cr);
    }
    SetColor(cr, kWhite.WithAlpha(0.12));
    cairo_fill(cr);
  });
  Rim(cr, portrait, 0, -6, kInk.WithAlpha(0.3));
  Outline(cr, portrait, 4);
  const Shape plate = [&](cairo_t* c) { RoundedRect(c, 22, 244, w - 44, 46, 16); };
  cairo_new_path(cr);
  plate(cr);
  FillPattern(cr, Linear(0, 244, 0, 290, {{0, Color{0.24, 0.27, 0.42}}, {1, Color{0.12, 0.13, 0.24}}}));
  Rim(cr, plate, 0, 4, kInk.WithAlpha(0.5));
  Outline(cr, plate, 4);
  Outline(cr, card, 5);
}

void DrawBarBack(cairo_t* cr) {
  const Shape bar = [](cairo_t* c) { RoundedRect(c, 3, 3, 394, 34, 17); };
  cairo_new_path(cr);
  bar(cr);
  FillPattern(cr, Linear(0, 3, 0, 37, {{0, Color{0.1, 0.11, 0.2}}, {1, Color{0.22, 0.24, 0.36}}}));
  Rim(cr, bar, 0, 5, kInk.WithAlpha(0.6));
  Outline(cr, bar, 4);
}

void DrawBarFill(cairo_t* cr) {
  // Lies 4 inside the bar drawn by DrawBarBack on each side, on a canvas of the same size, so the
  // two pictures line up when laid over each other at the same position.
  const Shape fill = [](cairo_t* c) { RoundedRect(c, 7, 7, 386, 26, 13); };
  cairo_new_path(cr);
  fill(cr);
  FillPattern(cr, Linear(0, 7, 0, 33, {{0, Color{0.75, 1, 0.4}}, {0.5, Color{0.35, 0.85, 0.15}}, {1, Color{0.2, 0.6, 0.1}}}));
  Clipped(cr, fill, [&] {
    // Diagonal candy stripes.
    for (double x = -30; x < 400; x += 36) {
      // Each stripe is 16 wide and leans 30 to the right on its way up. Starting at -30 puts the
      // top of the first one at x 0, so the left end isn't left bare.
      Polygon(cr, {{x, 40}, {x + 16, 40}, {x + 46, 0}, {x + 30, 0}});
    }
    SetColor(cr, kWhite.WithAlpha(0.15));
    cairo_fill(cr);
    RoundedRect(cr, 16, 10, 368, 8, 4);
    SetColor(cr, kWhite.WithAlpha(0.55));
    cairo_fill(cr);
  });
}

}  // namespace

void AddButtons(Pictures& out) {
  for (const Swatch& s : kButtonColors) {
    const Color c = s.color;
    // The colour is captured by value because the drawing runs later, when Render calls it, long
    // after this loop variable is gone.
    out.push_back({std::string("button_") + s.name, 360, 120,
                   [c](cairo_t* cr) { RaisedButton(cr, Pill, 10, 6, 340, 104, c); }});
  }
  // Round buttons come in the first four colours: green, blue, red and yellow.
  for (int i = 0; i < 4; ++i) {
    const Swatch& s = kButtonColors[i];
    const Color c = s.color;
    out.push_back({std::string("button_round_") + s.name, 160, 160,
                   [c](cairo_t* cr) { RaisedButton(cr, Disc, 10, 8, 140, 140, c); }});
  }
  // The size is given twice, once for the canvas and once for the drawing, and both must change
  // together. The card and bars have theirs fixed inside their own functions.
  out.push_back({"panel", 900, 600, [](cairo_t* cr) { DrawPanel(cr, 900, 600, 110); }});
  out.push_back({"panel_small", 600, 400, [](cairo_t* cr) { DrawPanel(cr, 600, 400, 84); }});
  out.push_back({"card", 260, 320, DrawCard});
  out.push_back({"bar_back", 400, 40, DrawBarBack});
  out.push_back({"bar_fill", 400, 40, DrawBarFill});
}

}  // namespace artgen
