#pragma once
// 2D physics: rigid bodies, colliders, surface materials and world queries. World units are
// metres, angles are degrees, the default gravity is (0, -9.81).
//
// A Rigidbody2D makes its object a simulated body; colliders on the same object or on its
// children (down to the next Rigidbody2D) are its shapes, placed by their transforms relative to
// the body's object. Colliders without a Rigidbody2D above them are static and follow their
// object when it is moved by hand. Contacts and trigger overlaps found during a physics step are
// reported after the step to every component of both objects (and of the objects carrying their
// bodies), so a callback may change velocities, switch bodies to kinematic or destroy objects.
// A kinematic body moved by hand still reports entering and leaving static triggers.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/SceneObjects.h"
#include "platform/Types.h"

class ColliderShapes;
class PhysicsSystem;

// Friction and bounciness of a surface, shared by every collider that holds it. A change acts on
// the next physics step, also on contacts that are already touching. When two surfaces meet,
// the friction is the geometric mean of both and the bounciness the larger of the two.
// Negative or non-finite values are refused (logged) and the old ones kept.
class PhysicsMaterial2D {
 public:
  explicit PhysicsMaterial2D(float friction = 0.4f, float bounciness = 0) { Set(friction, bounciness); }

  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  void SetFriction(float f) { Set(f, bounciness_); }
  void SetBounciness(float b) { Set(friction_, b); }
  void Set(float friction, float bounciness) {
    if (!(friction >= 0 && bounciness >= 0 && std::isfinite(friction) && std::isfinite(bounciness))) {
      DebugLog("physics: ignored a negative or non-finite surface material value");
      return;
    }
    friction_ = friction;
    bounciness_ = bounciness;
  }

 private:
  float friction_ = 0.4f, bounciness_ = 0;
};

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Movement constraints, as flags.
enum RigidbodyConstraints2D : unsigned {
  kConstraintsNone = 0,
  kFreezePositionX = 1,
  kFreezePositionY = 2,
  kFreezeRotation = 4,
  kFreezePosition = kFreezePositionX | kFreezePositionY,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  // Force: applied over the next physics step. Impulse: changes the velocity at once.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // The body's mass, independent of its shapes' sizes (1 unless set).
  float mass() const { return mass_; }
  void SetMass(float mass);

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  void SetKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  unsigned constraints() const { return constraints_; }
  void SetConstraints(unsigned flags);
  // Continuous collision against moving bodies too (the fast ball).
  bool bullet() const { return bullet_; }
  void SetBullet(bool on);
  // A body that is not simulated takes no part in physics and reports nothing.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on) { simulated_ = on; }

  // World position and rotation of the body (the object's, between steps).
  Vec2 position() const;
  float rotation() const;
  // Moves a kinematic body to a world position over the next physics step, pushing what it meets.
  void MovePosition(Vec2 target);

  struct Impl;

 private:
  friend class PhysicsSystem;
  void OnCreate() override;
  void OnDestroy() override;

  float gravityScale_ = 1, linearDrag_ = 0, angularDrag_ = 0.05f, mass_ = 1;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  unsigned constraints_ = kConstraintsNone;
  bool bullet_ = false, simulated_ = true;
  std::unique_ptr<Impl> impl_;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vec2 offset{};  // in the object's local space
  bool isTrigger = false;
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial;  // none: friction 0.4, bounciness 0

  // The body the collider is part of (the nearest up the parent chain), or null for a static
  // collider.
  Rigidbody2D* attachedRigidbody() const;

  struct Impl;

 protected:
  Collider2D();

 private:
  friend class PhysicsSystem;
  void OnCreate() override;
  void OnDestroy() override;
  // Adds the collider's outline, mapped by toBody from the object's local space into the body's.
  virtual void BuildShapes(const Affine2D& toBody, ColliderShapes& out) const = 0;
  // Appends every value BuildShapes reads from the collider besides the mapping: equal values,
  // equal shapes under the same mapping.
  virtual void AppendShapeInputs(std::vector<float>& out) const = 0;

  std::unique_ptr<Impl> impl_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 private:
  void BuildShapes(const Affine2D& toBody, ColliderShapes& out) const override;
  void AppendShapeInputs(std::vector<float>& out) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 private:
  void BuildShapes(const Affine2D& toBody, ColliderShapes& out) const override;
  void AppendShapeInputs(std::vector<float>& out) const override;
};

// A line through the points, solid from both sides.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};

 private:
  void BuildShapes(const Affine2D& toBody, ColliderShapes& out) const override;
  void AppendShapeInputs(std::vector<float>& out) const override;
};

// World settings and queries.
class Physics2D {
 public:
  static constexpr int kAllLayers = -1;

  static Vec2 gravity();
  static void SetGravity(Vec2 g);

  // Colliders on layers a and b pass through each other (and raise no triggers) while ignored.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The first enabled collider (triggers included) overlapping the circle whose object's layer
  // is in layerMask (bit 1 << layer), or null.
  static Collider2D* OverlapCircle(Vec2 point, float radius, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, int layerMask = kAllLayers);
};
