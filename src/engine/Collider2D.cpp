/*
 * Registers a collider with the physics system on creation, unregisters it on destroy and again in
 * the destructor, and finds the body it belongs to.
 */
#include "engine/PhysicsSystem.h"

Collider2D::Collider2D() : impl_(std::make_unique<Impl>()) {}

Collider2D::~Collider2D() { PhysicsSystem::Get().Unregister(*this); }

void Collider2D::OnCreate() { PhysicsSystem::Get().Register(*this); }

void Collider2D::OnDestroy() { PhysicsSystem::Get().Unregister(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // Found again only when components, parents or objects changed somewhere in the scene.
  Impl& im = *impl_;
  if (im.attachedGen == GameObject::hierarchyGeneration()) return im.attached;
  im.attached = nullptr;
  // Starts at the collider's own object, so the nearest body going up wins.
  for (const GameObject* o = &gameObject(); o && !im.attached; o = o->transform.parent())
    im.attached = o->GetComponent<Rigidbody2D>();
  im.attachedGen = GameObject::hierarchyGeneration();
  return im.attached;
}
