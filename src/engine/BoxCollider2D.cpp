#include "engine/ColliderShapes.h"
#include "platform/Physics2D.h"

void BoxCollider2D::BuildShapes(const Affine2D& toBody, ColliderShapes& out) const { out.AddBox(toBody, offset, size); }
