// ball_N: the match balls, 100x100, one per balls.json entry. Patterns sit on a sphere (outer
// patches are foreshortened), and the shading is nearly symmetric so the ball reads when spinning.

#include <algorithm>
#include <cmath>
#include <string>

#include "Art.h"
#include "Paint.h"

namespace artgen {

namespace {

constexpr int kSize = 100;
constexpr double kC = 50, kR = 45;

// Runs `body` with the drawing space squeezed towards the rim at angle `a`, distance `d`, as a
// patch on a sphere looks from the front.
void OnSphere(cairo_t* cr, double a, double d, const std::function<void()>& body) {
  cairo_save(cr);
  cairo_translate(cr, kC + d * std::cos(a), kC + d * std::sin(a));
  cairo_rotate(cr, a);
  cairo_scale(cr, std::sqrt(std::max(0.15, 1 - (d / kR) * (d / kR))) * 1.1, 1);
  body();
  cairo_restore(cr);
}

void Seam(cairo_t* cr, Color color, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, color);
  cairo_stroke(cr);
}

void Pentagons(cairo_t* cr, const BallArt& art) {
  const Color seam = art.patch.Mix(art.base, 0.3);
  const double inner = 15, rot = -kPi / 2;
  auto pentagon = [&](double cx, double cy, double r, double rotation) {
    StarPath(cr, cx, cy, r, r * std::cos(kPi / 5), 5, rotation);
  };
  // The seams from the middle patch to the ring of outer patches.
  for (int i = 0; i < 5; ++i) {
    const double a = rot + i * 2 * kPi / 5;
    cairo_move_to(cr, kC + inner * std::cos(a), kC + inner * std::sin(a));
    cairo_line_to(cr, kC + 30 * std::cos(a), kC + 30 * std::sin(a));
    cairo_move_to(cr, kC + 30 * std::cos(a), kC + 30 * std::sin(a));
    cairo_line_to(cr, kC + 40 * std::cos(a + 0.55), kC + 40 * std::sin(a + 0.55));
    cairo_move_to(cr, kC + 30 * std::cos(a), kC + 30 * std::sin(a));
    cairo_line_to(cr, kC + 40 * std::cos(a - 0.55), kC + 40 * std::sin(a - 0.55));
  }
  Seam(cr, seam, 2);
  pentagon(kC, kC, inner, rot);
  SetColor(cr, art.patch);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    const double a = rot + kPi / 5 + i * 2 * kPi / 5;
    OnSphere(cr, a, 40, [&] {
      pentagon(0, 0, 14, 0);
      SetColor(cr, art.patch);
      cairo_fill(cr);
    });
  }
}

void Stripes(cairo_t* cr, const BallArt& art) {
  for (const double off : {-27.0, 0.0, 27.0}) {
    cairo_move_to(cr, 0, kC + off + std::abs(off) * 0.35);
    cairo_curve_to(cr, 30, kC + off - 6, 70, kC + off - 6, kSize, kC + off + std::abs(off) * 0.35);
  }
  Seam(cr, art.patch, 11);
}

void Stars(cairo_t* cr, const BallArt& art) {
  StarPath(cr, kC, kC, 17, 7.5, 5);
  for (int i = 0; i < 5; ++i)
    OnSphere(cr, -kPi / 2 + kPi / 5 + i * 2 * kPi / 5, 36, [&] { StarPath(cr, 0, 0, 12, 5.2, 5, 0); });
  SetColor(cr, art.patch);
  cairo_fill(cr);
}

void Swirl(cairo_t* cr, const BallArt& art) {
  for (int k = 0; k < 3; ++k) {
    std::vector<Point> arm;
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, a = k * 2 * kPi / 3 + t * 3.2;
      arm.push_back({kC + kR * 1.1 * t * std::cos(a), kC + kR * 1.1 * t * std::sin(a)});
    }
    for (int i = n; i >= 0; --i) {
      const double t = static_cast<double>(i) / n, a = k * 2 * kPi / 3 + t * 3.2 + 0.15 + 0.8 * t;
      arm.push_back({kC + kR * 1.1 * t * std::cos(a), kC + kR * 1.1 * t * std::sin(a)});
    }
    Polygon(cr, arm);
  }
  SetColor(cr, art.patch);
  cairo_fill(cr);
}

void Panels(cairo_t* cr, const BallArt& art) {
  // Three curved blades meeting at the middle, with seams between them.
  for (int k = 0; k < 3; ++k) {
    cairo_save(cr);
    cairo_translate(cr, kC, kC);
    cairo_rotate(cr, k * 2 * kPi / 3);
    cairo_move_to(cr, 0, -6);
    cairo_curve_to(cr, 16, -22, 34, -20, 50, -8);
    cairo_curve_to(cr, 40, 4, 22, 10, 4, 6);
    cairo_close_path(cr);
    cairo_restore(cr);
  }
  SetColor(cr, art.patch);
  cairo_fill(cr);
  for (int k = 0; k < 3; ++k) {
    cairo_save(cr);
    cairo_translate(cr, kC, kC);
    cairo_rotate(cr, k * 2 * kPi / 3 + kPi / 3);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 14, 8, 30, 4, 50, 14);
    cairo_restore(cr);
  }
  Seam(cr, art.base.Darker(0.35), 2);
  cairo_arc(cr, kC, kC, 8, 0, 2 * kPi);
  SetColor(cr, art.patch.Darker(0.2));
  cairo_fill(cr);
}

void Beach(cairo_t* cr, const BallArt& art) {
  // Gores from the pole in three colours: the patch, the base and the patch with its channels
  // turned, so each beach ball keeps its own colour scheme.
  const Color third{art.patch.b, art.patch.r, art.patch.g, 1};
  const Color colors[3] = {art.patch, art.base, third};
  const Point pole{kC - 6, kC - 10};
  for (int k = 0; k < 6; ++k) {
    const double a0 = k * kPi / 3, a1 = a0 + kPi / 3;
    cairo_move_to(cr, pole.x, pole.y);
    cairo_curve_to(cr, pole.x + 40 * std::cos(a0 - 0.3), pole.y + 40 * std::sin(a0 - 0.3),
                   kC + 70 * std::cos(a0), kC + 70 * std::sin(a0), kC + 80 * std::cos(a0 + 0.2),
                   kC + 80 * std::sin(a0 + 0.2));
    cairo_line_to(cr, kC + 80 * std::cos(a1 + 0.2), kC + 80 * std::sin(a1 + 0.2));
    cairo_curve_to(cr, kC + 70 * std::cos(a1), kC + 70 * std::sin(a1), pole.x + 40 * std::cos(a1 - 0.3),
                   pole.y + 40 * std::sin(a1 - 0.3), pole.x, pole.y);
    SetColor(cr, colors[k % 3]);
    cairo_fill(cr);
  }
  Toon(cr, [&](cairo_t* c) { Ellipse(c, pole.x, pole.y, 8, 7); }, kWhite, 2.5);
}

void DrawBall(cairo_t* cr, const BallArt& art) {
  const Shape ball = [](cairo_t* c) { Ellipse(c, kC, kC, kR, kR); };
  cairo_new_path(cr);
  ball(cr);
  SetColor(cr, art.base);
  cairo_fill(cr);
  Clipped(cr, ball, [&] {
    switch (art.pattern) {
      case BallPattern::Pentagons: Pentagons(cr, art); break;
      case BallPattern::Stripes: Stripes(cr, art); break;
      case BallPattern::Stars: Stars(cr, art); break;
      case BallPattern::Swirl: Swirl(cr, art); break;
      case BallPattern::Panels: Panels(cr, art); break;
      case BallPattern::Beach: Beach(cr, art); break;
    }
    cairo_new_path(cr);
    // Round shading: a darker rim all round, a little more at the bottom right.
    ball(cr);
    FillPattern(cr, Radial(kC, kC, 0, kR, {{0, kWhite.WithAlpha(0.12)}, {0.6, kWhite.WithAlpha(0)},
                                          {0.86, kInk.WithAlpha(0.12)}, {1, kInk.WithAlpha(0.42)}},
                           kC - 8, kC - 8));
    cairo_new_path(cr);
    Ellipse(cr, kC - 15, kC - 19, 15, 10);
    FillPattern(cr, Radial(kC - 15, kC - 19, 0, 15, {{0, kWhite.WithAlpha(0.75)}, {1, kWhite.WithAlpha(0)}}));
  });
  Outline(cr, ball, 4);
}

}  // namespace

void AddBalls(Pictures& out, const Content& content) {
  for (std::size_t i = 0; i < content.balls.size(); ++i) {
    const BallArt art = content.balls[i];
    out.push_back({"ball_" + std::to_string(i), kSize, kSize, [art](cairo_t* cr) { DrawBall(cr, art); }});
  }
}

}  // namespace artgen
