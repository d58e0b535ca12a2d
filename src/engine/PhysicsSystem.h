#pragma once
// The 2D physics world (Box2D) and its bridge to the scene: it keeps bodies and fixtures in step
// with the objects, runs the fixed steps, writes the moved bodies back into their transforms and
// reports contacts and trigger overlaps to the objects' components after each step.
#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ColliderShapes.h"
#include "engine/Engine.h"
#include "platform/Physics2D.h"

// The world pose of an object as a body sees it: position and rotation in the plane.
struct BodyPose {
  Vec2 position{};
  float rotation = 0;  // degrees
  bool operator==(const BodyPose&) const = default;
};

// A root object's own transform values: while they stay the same, so does its world pose, so
// the bridge can tell that nothing moved it without working the pose out again.
struct LocalPose {
  Vec3 position{}, euler{}, scale{};
  bool valid = false;
  static LocalPose Of(const Transform& t) {
    return {t.localPosition, t.localEulerAngles, t.localScale, t.parent() == nullptr};
  }
  bool Matches(const Transform& t) const {
    return valid && !t.parent() && position == t.localPosition && euler == t.localEulerAngles && scale == t.localScale;
  }
};

struct Rigidbody2D::Impl {
  b2Body* body = nullptr;
  BodyPose synced;              // the object's pose when last pushed to or read from the body
  LocalPose seen;               // the object's transform values when synced was last its pose
  bool registered = false;
  bool badPoseLogged = false;
  // Motion asked for before the body exists.
  Vec2 velocity{}, pendingForce{};
  float angularVelocity = 0, pendingTorque = 0;
  // A MovePosition waiting for the next step, and the velocity to restore after it.
  bool moving = false;
  Vec2 moveTarget{}, velocityBeforeMove{};
  Vec2 frozenAt{};  // position held by the position constraints during a step
};

struct Collider2D::Impl {
  b2Body* body = nullptr;           // the body carrying the fixtures
  Rigidbody2D* rigidbody = nullptr;  // null: body is ownStatic
  b2Body* ownStatic = nullptr;      // the static body of a collider without a Rigidbody2D
  BodyPose synced;                  // pose of ownStatic
  std::vector<b2Fixture*> fixtures;
  ColliderShapes shapes;            // as built into the fixtures
  // What the shapes were last built or checked from: the collider's values and the object's
  // transform values (all of them for a static collider; for one on its own root object's
  // body, only the flips and the scale, which are all its shapes in the body's frame depend on).
  std::vector<float> inputs;
  LocalPose seen;
  b2Body* seenBody = nullptr;
  float friction = 0, bounciness = 0;  // as set on the fixtures
  bool sensor = false;
  bool registered = false;
  // attachedRigidbody as of the scene's hierarchy generation attachedGen.
  Rigidbody2D* attached = nullptr;
  uint64_t attachedGen = 0;
};

class PhysicsSystem : public EngineSystem {
 public:
  static PhysicsSystem& Get();

  void PhysicsStep(float step) override;
  void Reset() override;

  b2World& world() { return *world_; }
  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersIgnored(int a, int b) const;

  // Pushes what code changed on the objects (poses, activity, shapes, materials) into Box2D.
  // Runs before every step and before queries.
  void SyncToWorld();
  // Colliders overlapping a circle, in broad-phase order; stops at the first when `first`.
  std::vector<Collider2D*> OverlapCircle(Vec2 point, float radius, int layerMask, bool first);

  void Register(Rigidbody2D& rb);
  void Unregister(Rigidbody2D& rb);
  void Register(Collider2D& col);
  void Unregister(Collider2D& col);
  // Creates the body of a registered rigid body that has none yet.
  void EnsureBody(Rigidbody2D& rb);
  // Box2D recomputes mass from the shapes; the body keeps the mass it was given and the
  // rotational inertia of its shapes scaled to it.
  static void ApplyMass(Rigidbody2D& rb);
  static b2BodyType BodyTypeOf(RigidbodyType2D type);

 private:
  PhysicsSystem();

  struct PairKey {
    const Collider2D* lo;
    const Collider2D* hi;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const;
  };
  // The touching state of two colliders across all their fixtures.
  struct Pair {
    Collider2D* a = nullptr;  // in the order Box2D first reported them
    Collider2D* b = nullptr;
    int contacts = 0;         // touching Box2D contacts
    bool overlapping = false;  // found by the trigger pass for bodies Box2D does not pair
    bool reported = false;    // begin delivered, end not yet
    bool touchedInStep = false;
    bool queued = false;
    bool trigger = false;
    Vec2 point{}, normal{}, relativeVelocity{};  // at the first touch, as seen from a
  };
  struct Event {
    Collider2D* a;
    Collider2D* b;
    bool begin, trigger;
    Vec2 point, normal, relativeVelocity;
  };
  class ContactListener;
  class ContactFilter;

  static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
  Pair& PairFor(Collider2D* a, Collider2D* b);
  void Queue(const PairKey& key, Pair& pair);
  void OnTouch(b2Contact* contact, bool begin);
  void CreateWorld();
  void SyncBody(Rigidbody2D& rb);
  void SyncCollider(Collider2D& col);
  void DestroyFixtures(Collider2D& col);
  void BuildFixtures(Collider2D& col, b2Body* body, const ColliderShapes& shapes);
  void ApplyMaterial(Collider2D& col);
  void BeforeStep(float step);
  void AfterStep();
  void WriteBack(Rigidbody2D& rb);
  void FindKinematicTriggerOverlaps();
  std::vector<Event> TakeEvents();
  void Deliver(const Event& e);
  static BodyPose PoseOf(const GameObject& obj);
  static int LayerOf(const Collider2D& col);

  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<ContactFilter> filter_;
  std::unique_ptr<b2World> world_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::unordered_map<PairKey, Pair, PairHash> pairs_;
  std::vector<PairKey> queued_;       // pairs whose state changed, in the order they changed
  std::vector<PairKey> overlapping_;  // pairs currently found by the trigger pass
  uint32_t ignored_[32] = {};         // bit b of ignored_[a]: layers a and b do not collide
  ColliderShapes scratch_;
  std::vector<float> inputs_;  // collider values scratch
  std::vector<std::pair<Collider2D*, Collider2D*>> found_;  // trigger pass scratch
};
