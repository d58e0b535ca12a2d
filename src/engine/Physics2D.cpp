/*
 * Forwards the game's physics calls to the one PhysicsSystem, which holds the world and the layer
 * rules.
 */
#include "engine/PhysicsSystem.h"

Vec2 Physics2D::gravity() { return PhysicsSystem::Get().gravity(); }

void Physics2D::SetGravity(Vec2 g) { PhysicsSystem::Get().SetGravity(g); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsSystem::Get().IgnoreLayerCollision(a, b, ignore); }

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsSystem::Get().LayersIgnored(a, b); }

// Passing true ends the search at the first hit, which need not be the nearest collider; null
// means nothing was found.
Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
  auto found = PhysicsSystem::Get().OverlapCircle(point, radius, layerMask, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, int layerMask) {
  return PhysicsSystem::Get().OverlapCircle(point, radius, layerMask, false);
}
