/*
 * Joins neighbouring points into segments, so n points give n - 1, and lists offset, point count
 * and points as shape inputs.
 */
#include "engine/ColliderShapes.h"
#include "platform/Physics2D.h"

void EdgeCollider2D::BuildShapes(const Affine2D& toBody, ColliderShapes& out) const {
  for (size_t i = 1; i < points.size(); ++i) out.AddEdge(toBody, points[i - 1] + offset, points[i] + offset);
}

void EdgeCollider2D::AppendShapeInputs(std::vector<float>& out) const {
  out.insert(out.end(), {offset.x, offset.y, float(points.size())});
  for (Vec2 p : points) out.insert(out.end(), {p.x, p.y});
}
