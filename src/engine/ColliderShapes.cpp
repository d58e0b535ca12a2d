/*
 * Turns circles, boxes and segments into shapes in the body's frame by running their points
 * through the collider's transform. A shape with a non-finite point, or one that ends up too
 * small, is dropped without a report, so the list can be shorter than what was added. SameAs
 * compares two finished lists within a tolerance.
 */
#include "engine/ColliderShapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Box2D's contact slop: anything thinner cannot hold a contact and would give a degenerate mass.
constexpr float kMinExtent = 0.005f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The tolerance is absolute up to size 1 and relative beyond: 0.0001 near zero, 0.01 at a = 100.
bool Close(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a)); }

}  // namespace

void ColliderShapes::AddCircle(const Affine2D& toBody, Vec2 center, float radius) {
  // A circle stays round under uneven scale: it takes the larger of the two scales.
  const float sx = std::sqrt(toBody.a * toBody.a + toBody.b * toBody.b);
  const float sy = std::sqrt(toBody.c * toBody.c + toBody.d * toBody.d);
  Shape s;
  s.kind = Shape::Kind::Circle;
  s.count = 1;
  s.points[0] = toBody.Apply(center);
  // With scales 2 and 3, radius 0.5 becomes 1.5.
  s.radius = std::fabs(radius) * std::max(sx, sy);
  if (!Finite(s.points[0]) || !std::isfinite(s.radius) || s.radius < kMinExtent) return;
  shapes_.push_back(s);
}

void ColliderShapes::AddBox(const Affine2D& toBody, Vec2 center, Vec2 size) {
  const Vec2 h{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
  Shape s;
  s.kind = Shape::Kind::Polygon;
  s.count = 4;
  s.points[0] = toBody.Apply({center.x - h.x, center.y - h.y});
  s.points[1] = toBody.Apply({center.x + h.x, center.y - h.y});
  s.points[2] = toBody.Apply({center.x + h.x, center.y + h.y});
  s.points[3] = toBody.Apply({center.x - h.x, center.y + h.y});
  for (int i = 0; i < 4; ++i)
    if (!Finite(s.points[i])) return;
  // Sides are measured after the transform: width 1 scaled by 0.004 falls below the limit and the
  // box is dropped.
  if ((s.points[1] - s.points[0]).Length() < kMinExtent || (s.points[3] - s.points[0]).Length() < kMinExtent) return;
  shapes_.push_back(s);
}

void ColliderShapes::AddEdge(const Affine2D& toBody, Vec2 a, Vec2 b) {
  Shape s;
  s.kind = Shape::Kind::Edge;
  s.count = 2;
  s.points[0] = toBody.Apply(a);
  s.points[1] = toBody.Apply(b);
  if (!Finite(s.points[0]) || !Finite(s.points[1]) || (s.points[1] - s.points[0]).Length() < kMinExtent) return;
  shapes_.push_back(s);
}

bool ColliderShapes::SameAs(const ColliderShapes& other) const {
  if (shapes_.size() != other.shapes_.size()) return false;
  // Shapes are compared pairwise, so the same ones in another order count as different.
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const Shape &x = shapes_[i], &y = other.shapes_[i];
    if (x.kind != y.kind || x.count != y.count || !Close(x.radius, y.radius)) return false;
    for (int p = 0; p < x.count; ++p)
      if (!Close(x.points[p].x, y.points[p].x) || !Close(x.points[p].y, y.points[p].y)) return false;
  }
  return true;
}
