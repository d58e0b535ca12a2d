// Effect sprites: the ground shadow, glows and particles (the game tints the white ones), the
// fire-shot flame trail, and the ice block and shards of the freeze item.

#include <cmath>
#include <tuple>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

// Base tint of the block and the shard, which lighten, darken and fade it per surface.
const Color kIce{0.62, 0.9, 1.0};

// A soft round blob of `color`, fully opaque at the centre and gone at the edge.
void SoftDisc(cairo_t* cr, double cx, double cy, double rx, double ry, Color color) {
  // The gradient is set on a unit circle while the scale is active, which stretches circle and
  // fade together into an ellipse. The path must be empty on entry, since cairo_arc would draw a
  // line from an existing current point.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // The stops scale with the colour's own alpha: the ground shadow starts at 0.5 and has 0.225
  // left at half the radius.
  FillPattern(cr, Radial(0, 0, 0, 1, {{0, color}, {0.5, color.WithAlpha(color.a * 0.45)}, {1, color.WithAlpha(0)}}));
  cairo_restore(cr);
}

// One tongue of the flame trail: a round head on the right tapering to a wavy point on the left.
void FlameLayer(cairo_t* cr, double k, Color head, Color tail) {
  // The head centre is the same for every `k`, so smaller layers nest inside larger ones. For k =
  // 1 the radius is 40 and the tip lies at x = 6; for k = 0.46 they are 18.4 and 43.8.
  const double cx = 116, cy = 52, r = 40 * k, tip = 6 + (1 - k) * 70;
  cairo_move_to(cr, cx, cy - r);
  cairo_arc(cr, cx, cy, r, -kPi / 2, kPi / 2);
  cairo_curve_to(cr, cx - 30 * k, cy + r, cx - 44 * k, cy + r * 0.5, cx - 64 * k, cy + r * 0.62);
  cairo_curve_to(cr, cx - 80 * k, cy + r * 0.7, tip + 20, cy + r * 0.2, tip, cy + 4 * k);
  cairo_curve_to(cr, tip + 26, cy - r * 0.3, cx - 76 * k, cy - r * 0.95, cx - 56 * k, cy - r * 0.72);
  cairo_curve_to(cr, cx - 44 * k, cy - r * 0.6, cx - 30 * k, cy - r, cx, cy - r);
  cairo_close_path(cr);
  // The gradient runs from the tip to the front of the head, so the tail fades out whatever the
  // layer's length.
  FillPattern(cr, Linear(tip, 0, cx + r, 0, {{0, tail.WithAlpha(0)}, {0.45, tail.WithAlpha(0.8)}, {1, head}}));
}

// The layers go from largest to smallest, since each one paints over the middle of the one before.
// The blur works on the pixels of the whole surface and so has to come last.
void Flame(cairo_t* cr) {
  FlameLayer(cr, 1.0, Color{1, 0.35, 0.05, 0.95}, Color{0.9, 0.15, 0.0});
  FlameLayer(cr, 0.74, Color{1, 0.68, 0.1}, Color{1, 0.45, 0.05});
  FlameLayer(cr, 0.46, Color{1, 0.98, 0.75}, Color{1, 0.85, 0.3});
  BlurSurface(cairo_get_target(cr), 1);
}

void Spark(cairo_t* cr) {
  SoftDisc(cr, 24, 24, 20, 20, kWhite.WithAlpha(0.55));
  cairo_new_path(cr);
  StarPath(cr, 24, 24, 23, 4.5, 4);
  SetColor(cr, kWhite);
  cairo_fill(cr);
}

void Confetti(cairo_t* cr) {
  cairo_new_path(cr);
  RoundedRect(cr, 1, 1, 22, 12, 2.5);
  FillPattern(cr, Linear(0, 1, 0, 13, {{0, kWhite}, {1, Color{0.8, 0.8, 0.82}}}));
}

// The side, top and front overlap by a few units at their seams, and the front is painted last to
// cover the joins. The fills are translucent, so changing the order changes the look.
void IceBlock(cairo_t* cr) {
  const Shape front = [](cairo_t* c) { RoundedRect(c, 8, 44, 172, 208, 14); };
  const Shape top = [](cairo_t* c) { Polygon(c, {{14, 46}, {48, 12}, {208, 12}, {176, 46}}); };
  const Shape side = [](cairo_t* c) { Polygon(c, {{176, 46}, {208, 12}, {212, 214}, {178, 250}}); };
  const Color edge{0.2, 0.45, 0.7, 0.9};
  cairo_new_path(cr);
  side(cr);
  FillPattern(cr, Linear(176, 0, 212, 0, {{0, kIce.Darker(0.15).WithAlpha(0.55)}, {1, kIce.Darker(0.3).WithAlpha(0.6)}}));
  cairo_new_path(cr);
  top(cr);
  FillPattern(cr, Linear(0, 12, 0, 46, {{0, kWhite.WithAlpha(0.8)}, {1, kIce.WithAlpha(0.7)}}));
  cairo_new_path(cr);
  front(cr);
  FillPattern(cr, Linear(8, 44, 180, 252, {{0, kIce.Lighter(0.5).WithAlpha(0.55)}, {0.5, kIce.WithAlpha(0.35)},
                                          {1, kIce.Darker(0.1).WithAlpha(0.5)}}));
  // Shine streaks, a crack and frost along the bottom.
  Clipped(cr, front, [&] {
    Polygon(cr, {{20, 230}, {40, 230}, {120, 50}, {100, 50}});
    Polygon(cr, {{50, 240}, {58, 240}, {138, 60}, {130, 60}});
    SetColor(cr, kWhite.WithAlpha(0.35));
    cairo_fill(cr);
    // The side branch starts again at the bend (138, 90). Both lines go into one stroke, so the
    // translucent white does not double up where they meet.
    cairo_move_to(cr, 150, 44);
    cairo_line_to(cr, 138, 90);
    cairo_line_to(cr, 152, 120);
    cairo_line_to(cr, 140, 160);
    cairo_move_to(cr, 138, 90);
    cairo_line_to(cr, 118, 104);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, kWhite.WithAlpha(0.8));
    cairo_stroke(cr);
    // The rectangle runs on to y = 260, past the front's lower edge at 252; the clip trims it to
    // the rounded corners.
    cairo_rectangle(cr, 0, 210, 220, 50);
    FillPattern(cr, Linear(0, 210, 0, 252, {{0, kWhite.WithAlpha(0)}, {1, kWhite.WithAlpha(0.6)}}));
  });
  // Outlines wait until all fills are done so that no face paints over a neighbour's edge.
  for (const Shape* s : {&side, &top, &front}) Outline(cr, *s, 4, edge);
  // An inner highlight 6 units in from each side of the front.
  Outline(cr, [](cairo_t* c) { RoundedRect(c, 14, 50, 160, 196, 10); }, 2.5, kWhite.WithAlpha(0.7));
}

void IceShard(cairo_t* cr) {
  const Shape shard = [](cairo_t* c) { Polygon(c, {{20, 2}, {34, 16}, {28, 38}, {10, 32}, {6, 14}}); };
  cairo_new_path(cr);
  shard(cr);
  FillPattern(cr, Linear(6, 2, 34, 38, {{0, kWhite.WithAlpha(0.95)}, {1, kIce.Darker(0.1).WithAlpha(0.85)}}));
  cairo_new_path(cr);
  // Shares three corners with the shard and adds the inner point (22, 20), which makes the left
  // part read as a lit facet.
  Polygon(cr, {{20, 2}, {22, 20}, {10, 32}, {6, 14}});
  SetColor(cr, kWhite.WithAlpha(0.5));
  cairo_fill(cr);
  Outline(cr, shard, 2.5, Color{0.2, 0.45, 0.7, 0.9});
}

void Smoke(cairo_t* cr) {
  const Color puff{0.96, 0.96, 0.98, 0.8};
  // The first element names std::tuple so that the list's element type can be deduced; bare braces
  // throughout would not compile. Radii grow by 1.25 because SoftDisc fades to nothing at its
  // edge. The rightmost puff then ends exactly at x = 96, the picture's width.
  for (const auto& [x, y, r] : {std::tuple{48.0, 56.0, 30.0}, {30.0, 50.0, 22.0}, {66.0, 48.0, 24.0},
                                {50.0, 34.0, 24.0}, {38.0, 66.0, 20.0}, {62.0, 66.0, 20.0}})
    SoftDisc(cr, x, y, r * 1.25, r * 1.25, puff);
  BlurSurface(cairo_get_target(cr), 2);
}

// Sixteen soft white wedges from the centre, fading outwards: the light behind a prize. The game
// turns it slowly and tints it.
void LightRays(cairo_t* cr) {
  const double c = 256, r = 256;
  constexpr int kRays = 16;
  for (int i = 0; i < kRays; ++i) {
    // Rays are 22.5 degrees apart. The half width is 55% of half that step, about 6.2 degrees,
    // which leaves gaps of about 10 degrees.
    const double a = 2 * kPi * i / kRays, half = kPi / kRays * 0.55;
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, r, a - half, a + half);
    cairo_close_path(cr);
  }
  // All wedges are collected in one path and filled once.
  FillPattern(cr, Radial(c, c, 0, r, {{0, kWhite}, {0.35, kWhite.WithAlpha(0.7)}, {1, kWhite.WithAlpha(0)}}));
  BlurSurface(cairo_get_target(cr), 3);
}

}  // namespace

// The soft discs stay at least a unit inside their pictures, for example radius 127 in a 256 wide
// glow, so the fade ends before the border.
void AddEffects(Pictures& out) {
  out.push_back({"shadow", 160, 40, [](cairo_t* cr) { SoftDisc(cr, 80, 20, 78, 18, kInk.WithAlpha(0.5)); }});
  out.push_back({"glow", 256, 256, [](cairo_t* cr) { SoftDisc(cr, 128, 128, 127, 127, kWhite); }});
  out.push_back({"light_rays", 512, 512, LightRays});
  out.push_back({"flame", 160, 100, Flame});
  out.push_back({"trail_dot", 32, 32, [](cairo_t* cr) { SoftDisc(cr, 16, 16, 15, 15, kWhite); }});
  out.push_back({"spark", 48, 48, Spark});
  out.push_back({"confetti", 24, 14, Confetti});
  out.push_back({"ice_block", 220, 260, IceBlock});
  out.push_back({"ice_shard", 40, 40, IceShard});
  out.push_back({"smoke", 96, 96, Smoke});
}

}  // namespace artgen
