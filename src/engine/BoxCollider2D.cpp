/*
 * Passes the box's offset and size to ColliderShapes, and lists those four numbers as shape
 * inputs.
 */
#include "engine/ColliderShapes.h"
#include "platform/Physics2D.h"

void BoxCollider2D::BuildShapes(const Affine2D& toBody, ColliderShapes& out) const { out.AddBox(toBody, offset, size); }

void BoxCollider2D::AppendShapeInputs(std::vector<float>& out) const {
  out.insert(out.end(), {offset.x, offset.y, size.x, size.y});
}
