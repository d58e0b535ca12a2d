/*
 * Passes the circle's offset and radius to ColliderShapes, and lists those three numbers as shape
 * inputs.
 */
#include "engine/ColliderShapes.h"
#include "platform/Physics2D.h"

void CircleCollider2D::BuildShapes(const Affine2D& toBody, ColliderShapes& out) const {
  out.AddCircle(toBody, offset, radius);
}

void CircleCollider2D::AppendShapeInputs(std::vector<float>& out) const {
  out.insert(out.end(), {offset.x, offset.y, radius});
}
