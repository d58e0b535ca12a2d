/*
 * Puts one interface over a Box2D body that may not exist yet. Numeric setters refuse bad input,
 * keep the value in the component and pass it on if there is a body; getters ask the live body
 * first and fall back on the stored value or the transform. Forces given before the body exists
 * are summed as pending. Angles are degrees on this side and radians in Box2D.
 */
#include <cmath>
#include <string>

#include "engine/PhysicsSystem.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

constexpr float kRadToDeg = 180.0f / float(M_PI);

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Rejects a value that would poison the simulation, naming what was refused.
bool Accept(bool ok, const Rigidbody2D& rb, const char* what) {
  // The verdict is handed back so that a caller can return at once, leaving the previous value in
  // force.
  if (!ok) DebugLog(std::string("physics: ignored a non-finite or out-of-range ") + what + " on '" + rb.gameObject().name + "'");
  return ok;
}

}  // namespace

Rigidbody2D::Rigidbody2D() : impl_(std::make_unique<Impl>()) {}

// OnDestroy unregisters as well, so Unregister has to cope with a second call for the same
// component.
Rigidbody2D::~Rigidbody2D() { PhysicsSystem::Get().Unregister(*this); }

void Rigidbody2D::OnCreate() { PhysicsSystem::Get().Register(*this); }

void Rigidbody2D::OnDestroy() { PhysicsSystem::Get().Unregister(*this); }

Vec2 Rigidbody2D::velocity() const {
  if (!impl_->body) return impl_->velocity;
  const b2Vec2 v = impl_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (!Accept(Finite(v), *this, "velocity")) return;
  impl_->velocity = v;
  if (impl_->body) impl_->body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
  return impl_->body ? impl_->body->GetAngularVelocity() * kRadToDeg : impl_->angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Accept(std::isfinite(degreesPerSecond), *this, "angular velocity")) return;
  impl_->angularVelocity = degreesPerSecond;
  // Box2D takes radians: 180 degrees a second is passed on as about 3.14, and angularVelocity()
  // turns it back.
  if (impl_->body) impl_->body->SetAngularVelocity(degreesPerSecond / kRadToDeg);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!Accept(Finite(force), *this, "force")) return;
  // For example, with a step of 0.02 s an impulse of 2 is stored as a force of 100, and 100 x 0.02
  // gives the push of 2 again.
  b2Body* body = impl_->body;
  if (!body)  // an impulse is the same push as its force spread over the first step
    impl_->pendingForce += mode == ForceMode2D::Force ? force : force / Time::kPhysicsStep;
  else if (mode == ForceMode2D::Impulse)
    body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else
    body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Accept(std::isfinite(torque), *this, "torque")) return;
  b2Body* body = impl_->body;
  if (!body)
    impl_->pendingTorque += mode == ForceMode2D::Force ? torque : torque / Time::kPhysicsStep;
  else if (mode == ForceMode2D::Impulse)
    body->ApplyAngularImpulse(torque, true);
  else
    body->ApplyTorque(torque, true);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Accept(std::isfinite(scale), *this, "gravity scale")) return;
  gravityScale_ = scale;
  if (impl_->body) impl_->body->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  // Zero is allowed, but negative damping would make Box2D speed the body up.
  if (!Accept(std::isfinite(drag) && drag >= 0, *this, "linear drag")) return;
  linearDrag_ = drag;
  if (impl_->body) impl_->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Accept(std::isfinite(drag) && drag >= 0, *this, "angular drag")) return;
  angularDrag_ = drag;
  if (impl_->body) impl_->body->SetAngularDamping(drag);
}

void Rigidbody2D::SetMass(float mass) {
  if (!Accept(std::isfinite(mass) && mass > 0, *this, "mass")) return;
  mass_ = mass;
  if (impl_->body) PhysicsSystem::ApplyMass(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // Leaving early also spares the body a needless mass recalculation.
  if (type_ == type) return;
  type_ = type;
  if (!impl_->body) return;
  impl_->body->SetType(PhysicsSystem::BodyTypeOf(type));
  // Box2D recomputes the mass from the fixtures in SetType, so the component's mass must be
  // applied after it, not before.
  PhysicsSystem::ApplyMass(*this);
}

void Rigidbody2D::SetConstraints(unsigned flags) {
  // Bits outside kFreezeAll are dropped.
  constraints_ = flags & kFreezeAll;
  if (!impl_->body) return;
  impl_->body->SetFixedRotation(constraints_ & kFreezeRotation);
  // SetFixedRotation resets the mass data too, so this has to follow it.
  PhysicsSystem::ApplyMass(*this);
}

void Rigidbody2D::SetBullet(bool on) {
  bullet_ = on;
  if (impl_->body) impl_->body->SetBullet(on);
}

Vec2 Rigidbody2D::position() const {
  if (!impl_->body) return transform().position().xy();
  const b2Vec2 p = impl_->body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return impl_->body ? impl_->body->GetAngle() * kRadToDeg : transform().rotationZ();
}

void Rigidbody2D::MovePosition(Vec2 target) {
  if (!Accept(Finite(target), *this, "position")) return;
  // Only records the request: position() does not change here, and a later call replaces the
  // target.
  impl_->moving = true;
  impl_->moveTarget = target;
}
