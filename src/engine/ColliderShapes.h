#pragma once
// The outline of a collider in its body's frame: circles, convex polygons and line segments,
// built by the colliders and turned into Box2D fixtures by the physics system. Shapes too small
// to touch anything are left out, so a collider scaled to zero simply stops colliding.
#include <vector>

#include "platform/SceneObjects.h"
#include "platform/Types.h"

class ColliderShapes {
 public:
  struct Shape {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Circle;
    int count = 0;   // points used: 1 for a circle (its centre), 4 for a box, 2 for an edge
    Vec2 points[4];
    float radius = 0;
  };

  void AddCircle(const Affine2D& toBody, Vec2 center, float radius);
  void AddBox(const Affine2D& toBody, Vec2 center, Vec2 size);
  void AddEdge(const Affine2D& toBody, Vec2 a, Vec2 b);

  const std::vector<Shape>& shapes() const { return shapes_; }
  void Clear() { shapes_.clear(); }
  // Equal within rounding, so a spinning body does not rebuild its shapes every step.
  bool SameAs(const ColliderShapes& other) const;

 private:
  std::vector<Shape> shapes_;
};
