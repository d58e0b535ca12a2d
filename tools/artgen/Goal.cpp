// goal_frame and goal_net: one goal seen from the side, its mouth facing right, 180x300. The
// front post stands at the right; the top bar runs back to the sloping rear stanchion. The game
// mirrors both for the goal at the other end.

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr int kWidth = 180, kHeight = 300;
constexpr double kPostX = 160, kTop = 22, kGround = 292, kBackTopX = 64, kBackFootX = 14;

// The space the net fills, inside the frame.
void NetArea(cairo_t* cr) {
  cairo_move_to(cr, kPostX, kTop);
  cairo_line_to(cr, kBackTopX, kTop);
  cairo_line_to(cr, kBackFootX, kGround);
  cairo_line_to(cr, kPostX, kGround);
  cairo_close_path(cr);
}

// A white tube: dark outline, body, then a highlight along it.
void Tube(cairo_t* cr, const Shape& line, double width) {
  const std::pair<double, Color> layers[] = {{width + 7, kInk},
                                             {width, Color{0.78, 0.8, 0.86}},
                                             {width * 0.55, kWhite},
                                             {width * 0.18, kWhite}};
  for (const auto& [w, color] : layers) {
    cairo_new_path(cr);
    line(cr);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, color);
    cairo_stroke(cr);
  }
}

void DrawFrame(cairo_t* cr) {
  // The back of the frame is further away: thinner and greyer.
  Tube(cr, [](cairo_t* c) {
    cairo_move_to(c, kPostX, kGround);
    cairo_line_to(c, kBackFootX, kGround);
    cairo_line_to(c, kBackTopX, kTop);
    cairo_line_to(c, kPostX, kTop);
  }, 7);
  Tube(cr, [](cairo_t* c) {
    cairo_move_to(c, kPostX, kTop);
    cairo_line_to(c, kPostX, kGround + 4);
  }, 14);
  // The crossbar seen end-on, capping the post.
  const Shape cap = [](cairo_t* c) { Ellipse(c, kPostX, kTop, 11, 11); };
  Toon(cr, cap, kWhite, 3.5);
  cairo_new_path(cr);
  cairo_arc(cr, kPostX, kTop, 5, 0, 2 * kPi);
  SetColor(cr, Color{0.7, 0.72, 0.78});
  cairo_fill(cr);
}

void DrawNet(cairo_t* cr) {
  const Shape area = [](cairo_t* c) { NetArea(c); };
  cairo_new_path(cr);
  area(cr);
  SetColor(cr, kWhite.WithAlpha(0.10));
  cairo_fill(cr);
  Clipped(cr, area, [&] {
    for (double d = -kHeight; d < kWidth + kHeight; d += 14) {
      cairo_move_to(cr, d, 0);
      cairo_line_to(cr, d + kHeight * 0.6, kHeight);
      cairo_move_to(cr, d, 0);
      cairo_line_to(cr, d - kHeight * 0.6, kHeight);
    }
    cairo_set_line_width(cr, 1.8);
    SetColor(cr, kWhite.WithAlpha(0.6));
    cairo_stroke(cr);
    // Shade deeper in the goal.
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    FillPattern(cr, Linear(kBackFootX, 0, kPostX, 0, {{0, kInk.WithAlpha(0.18)}, {1, kInk.WithAlpha(0)}}));
  });
}

}  // namespace

void AddGoal(Pictures& out) {
  out.push_back({"goal_frame", kWidth, kHeight, DrawFrame});
  out.push_back({"goal_net", kWidth, kHeight, DrawNet});
}

}  // namespace artgen
