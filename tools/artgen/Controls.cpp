// The on-screen match controls: translucent round buttons for running, jumping and kicking, the
// frame and cooldown fill of an item button, and the fire-shot charge ring.

#include <cmath>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

// Buttons place their parts as offsets from this point. The item pictures are 160x160 and use the
// literal centre 80 instead.
constexpr double kC = 100;  // centre of a 200x200 control

// Every round button calls this first, because the glyph has to lie on top of the translucent
// disc. The wide dark stroke goes down before the narrower white one, so it stays visible as a
// border on both sides of it.
void ControlBase(cairo_t* cr) {
  const Shape disc = [](cairo_t* c) { Ellipse(c, kC, kC, 88, 88); };
  cairo_new_path(cr);
  disc(cr);
  FillPattern(cr, Radial(kC, kC - 30, 10, 110, {{0, kWhite.WithAlpha(0.38)}, {1, kWhite.WithAlpha(0.12)}}));
  Outline(cr, disc, 12, kInk.WithAlpha(0.45));
  Outline(cr, disc, 6, kWhite.WithAlpha(0.8));
  Clipped(cr, disc, [&] {
    Ellipse(cr, kC, kC - 46, 62, 34);
    SetColor(cr, kWhite.WithAlpha(0.16));
    cairo_fill(cr);
  });
}

// A bold translucent glyph: a soft dark outline under a nearly opaque white fill.
void ControlGlyph(cairo_t* cr, const Shape& shape) {
  // Drawn before the fill, which then covers the inner half of the stroke: of 14 units about 7
  // remain around the glyph.
  Outline(cr, shape, 14, kInk.WithAlpha(0.55));
  cairo_new_path(cr);
  shape(cr);
  FillPattern(cr, Linear(0, 40, 0, 160, {{0, kWhite.WithAlpha(0.95)}, {1, Color{0.85, 0.9, 1, 0.9}}}));
}

// `dir` is 1 for right and -1 for left and only mirrors the x offsets: the tip lies at x = 152 or
// x = 48.
void Arrow(cairo_t* cr, double dir) {
  ControlBase(cr);
  ControlGlyph(cr, [dir](cairo_t* c) {
    auto p = [dir](double x, double y) { return Point{kC + dir * x, kC + y}; };
    Polygon(c, {p(52, 0), p(2, -46), p(2, -20), p(-48, -20), p(-48, 20), p(2, 20), p(2, 46)});
  });
}

void Jump(cairo_t* cr) {
  ControlBase(cr);
  ControlGlyph(cr, [](cairo_t* c) {
    Polygon(c, {{kC, 44}, {kC + 48, 92}, {kC + 20, 92}, {kC + 20, 150}, {kC - 20, 150}, {kC - 20, 92}, {kC - 48, 92}});
  });
}

void Kick(cairo_t* cr) {
  ControlBase(cr);
  const Point ball{kC + 20, kC};
  // Speed lines behind the ball, then the ball with its patches.
  const Shape lines = [](cairo_t* c) {
    // The length cancels out at the right end, so all three bars stop at x = 64, short of the
    // ball's edge at 82. Only the left ends differ: 30 for the middle bar, 40 for the others.
    for (const double y : {-26.0, 0.0, 26.0}) {
      const double len = y == 0 ? 34 : 24;
      RoundedRect(c, kC - 22 - len - 14, kC + y - 6, len, 12, 6);
    }
  };
  ControlGlyph(cr, lines);
  const Shape disc = [&](cairo_t* c) { Ellipse(c, ball.x, ball.y, 38, 38); };
  ControlGlyph(cr, disc);
  Clipped(cr, disc, [&] {
    // With the inner radius at cos(36°) of the outer one, the inner corners fall on the straight
    // edges between the points, so the star becomes a regular pentagon.
    StarPath(cr, ball.x, ball.y, 15, 15 * std::cos(kPi / 5), 5);
    for (int i = 0; i < 5; ++i) {
      // Gives -54, 18, 90, 162 and 234 degrees. The patches sit 40 units out, beyond the ball's
      // radius of 38, so the clip cuts them off at the rim.
      const double a = -kPi / 2 + kPi / 5 + i * 2 * kPi / 5;
      StarPath(cr, ball.x + 40 * std::cos(a), ball.y + 40 * std::sin(a), 14, 14 * std::cos(kPi / 5), 5, a);
    }
    SetColor(cr, kInk.WithAlpha(0.6));
    cairo_fill(cr);
  });
}

void ItemFrame(cairo_t* cr) {
  const Shape ring = [](cairo_t* c) {
    // The even-odd rule leaves the inner circle open. It is context state, not part of the path,
    // so it stays set until the restore at the end.
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    Ellipse(c, 80, 80, 72, 72);
    Ellipse(c, 80, 80, 58, 58);
  };
  // Radius 60 reaches 2 units under the ring, whose hole is 58, so no gap shows between them.
  const Shape inner = [](cairo_t* c) { Ellipse(c, 80, 80, 60, 60); };
  cairo_save(cr);
  DropShadow(cr, [](cairo_t* c) { Ellipse(c, 80, 80, 72, 72); }, 0, 4, 8, 0.4);
  cairo_new_path(cr);
  inner(cr);
  FillPattern(cr, Radial(80, 60, 5, 70, {{0, Color{0.2, 0.35, 0.7, 0.75}}, {1, Color{0.06, 0.1, 0.3, 0.85}}}));
  cairo_new_path(cr);
  ring(cr);
  FillPattern(cr, Linear(20, 10, 140, 150, {{0, Color{1, 0.96, 0.6}}, {0.45, Color{1, 0.76, 0.15}}, {1, Color{0.75, 0.42, 0.0}}}));
  Rim(cr, ring, 3, 3, kWhite.WithAlpha(0.45));
  Rim(cr, ring, -3, -3, Color{0.5, 0.25, 0, 0.5});
  Outline(cr, [](cairo_t* c) { Ellipse(c, 80, 80, 72, 72); }, 5);
  Outline(cr, inner, 4);
  cairo_restore(cr);
}

// Centre and radius match the hole of the ring in ItemFrame; change them together.
void ItemFill(cairo_t* cr) {
  cairo_new_path(cr);
  Ellipse(cr, 80, 80, 58, 58);
  FillPattern(cr, Radial(80, 80, 0, 58, {{0, Color{1, 1, 0.8, 0.35}}, {0.8, Color{1, 0.9, 0.4, 0.55}}, {1, Color{1, 0.8, 0.2, 0.75}}}));
}

void ChargeRing(cairo_t* cr) {
  const Shape ring = [](cairo_t* c) {
    cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
    Ellipse(c, kC, kC, 94, 94);
    Ellipse(c, kC, kC, 76, 76);
  };
  // The restore below undoes the even-odd rule that `ring` sets.
  cairo_save(cr);
  Outline(cr, ring, 8);
  cairo_new_path(cr);
  ring(cr);
  FillPattern(cr, Linear(0, 6, 0, 194, {{0, Color{1, 0.95, 0.4}}, {0.5, Color{1, 0.55, 0.05}}, {1, Color{0.9, 0.2, 0.0}}}));
  Rim(cr, ring, 0, 4, kWhite.WithAlpha(0.5));
  Gloss(cr, ring, 0.4);
  cairo_restore(cr);
}

}  // namespace

// Each size must agree with the coordinates written into its drawing function, which do not scale.
void AddControls(Pictures& out) {
  out.push_back({"control_left", 200, 200, [](cairo_t* cr) { Arrow(cr, -1); }});
  out.push_back({"control_right", 200, 200, [](cairo_t* cr) { Arrow(cr, 1); }});
  out.push_back({"control_jump", 200, 200, Jump});
  out.push_back({"control_kick", 200, 200, Kick});
  out.push_back({"item_frame", 160, 160, ItemFrame});
  out.push_back({"item_fill", 160, 160, ItemFill});
  out.push_back({"charge_ring", 200, 200, ChargeRing});
}

}  // namespace artgen
