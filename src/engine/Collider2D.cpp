#include "engine/PhysicsSystem.h"

Collider2D::Collider2D() : impl_(std::make_unique<Impl>()) {}

Collider2D::~Collider2D() { PhysicsSystem::Get().Unregister(*this); }

void Collider2D::OnCreate() { PhysicsSystem::Get().Register(*this); }

void Collider2D::OnDestroy() { PhysicsSystem::Get().Unregister(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const GameObject* o = &gameObject(); o; o = o->transform.parent())
    if (Rigidbody2D* rb = o->GetComponent<Rigidbody2D>()) return rb;
  return nullptr;
}
