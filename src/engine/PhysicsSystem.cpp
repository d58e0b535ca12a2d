#include "engine/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/Log.h"

namespace {

constexpr float kDegToRad = float(M_PI) / 180.0f;
constexpr float kRadToDeg = 180.0f / float(M_PI);
constexpr Vec2 kDefaultGravity{0, -9.81f};
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDefaultFriction = 0.4f;

b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
Vec2 V(b2Vec2 v) { return {v.x, v.y}; }
bool Finite(const BodyPose& p) {
  return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.rotation);
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

float WrapDegrees(float d) {
  float x = d + 180.0f;
  // One turn either way, the usual case, without fmod: x - 360 and x + 360 are exact there, as
  // fmod's result always is, so the two give the same value.
  if (x >= 360.0f && x < 720.0f)
    x -= 360.0f;
  else if (x < 0 && x > -360.0f)
    x += 360.0f;
  else if (!(x >= 0 && x < 360.0f)) {
    x = std::fmod(x, 360.0f);
    if (x < 0) x += 360.0f;
  }
  return x - 180.0f;
}

// Turns the object so that its world rotation in the plane is `degrees`, from `before`, the
// world rotation it has now. Under a mirror the local angle turns the other way round, so the
// turn is undone and reversed when it went wrong. Returns the world rotation the object ends up
// with.
float SetWorldRotation(Transform& t, float degrees, float before) {
  const float diff = WrapDegrees(degrees - before);
  if (std::fabs(diff) < 1e-4f) return before;
  t.localEulerAngles.z += diff;
  const float turned = t.rotationZ();
  if (!(std::fabs(WrapDegrees(degrees - turned)) > 1e-3f)) return turned;
  t.localEulerAngles.z -= 2 * diff;
  return t.rotationZ();
}

// A flip about a vertical or horizontal axis, or none: the rotations whose shapes in the body's
// frame do not depend on the turn in the plane.
bool QuarterFlip(float degrees) { return degrees == 0 || degrees == 180 || degrees == -180; }

// The pose as a matrix: turn, then move.
Affine2D PoseMatrix(const BodyPose& p) {
  const float r = p.rotation * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {c, s, -s, c, p.position.x, p.position.y};
}

// A broad-phase query calling fn for every fixture whose box meets the query box.
template <class Fn>
struct QueryFn : b2QueryCallback {
  Fn fn;
  explicit QueryFn(Fn f) : fn(std::move(f)) {}
  bool ReportFixture(b2Fixture* f) override { return fn(f); }
};
template <class Fn>
void Query(const b2World& world, const b2AABB& box, Fn fn) {
  QueryFn<Fn> q(std::move(fn));
  world.QueryAABB(&q, box);
}

}  // namespace

// ---- Box2D callbacks ----

class PhysicsSystem::ContactListener : public b2ContactListener {
 public:
  explicit ContactListener(PhysicsSystem& system) : system_(system) {}
  void BeginContact(b2Contact* contact) override { system_.OnTouch(contact, true); }
  void EndContact(b2Contact* contact) override { system_.OnTouch(contact, false); }

 private:
  PhysicsSystem& system_;
};

class PhysicsSystem::ContactFilter : public b2ContactFilter {
 public:
  explicit ContactFilter(PhysicsSystem& system) : system_(system) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return !system_.LayersIgnored(LayerOf(*ColliderOf(a)), LayerOf(*ColliderOf(b)));
  }

 private:
  PhysicsSystem& system_;
};

// ---- The system ----

PhysicsSystem& PhysicsSystem::Get() {
  // Never destroyed: components freed during static destruction still unregister safely.
  static PhysicsSystem* system = new PhysicsSystem;
  return *system;
}

PhysicsSystem::PhysicsSystem()
    : listener_(std::make_unique<ContactListener>(*this)), filter_(std::make_unique<ContactFilter>(*this)) {
  CreateWorld();
}

void PhysicsSystem::CreateWorld() {
  world_ = std::make_unique<b2World>(B2(kDefaultGravity));
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  // Bodies never sleep: a resting ball must react at once when code changes its gravity.
  world_->SetAllowSleeping(false);
  world_->SetContinuousPhysics(true);
}

void PhysicsSystem::Reset() {
  // Components still registered lose their Box2D parts and get new ones at the next sync.
  for (Rigidbody2D* rb : bodies_) rb->impl_->body = nullptr;
  for (Collider2D* col : colliders_) {
    Collider2D::Impl& im = *col->impl_;
    im.body = im.ownStatic = nullptr;
    im.rigidbody = nullptr;
    im.fixtures.clear();
    im.shapes.Clear();
  }
  pairs_.clear();
  queued_.clear();
  overlapping_.clear();
  std::fill(std::begin(ignored_), std::end(ignored_), 0u);
  world_.reset();
  CreateWorld();
}

Vec2 PhysicsSystem::gravity() const { return V(world_->GetGravity()); }

void PhysicsSystem::SetGravity(Vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
    DebugLog("physics: ignored a non-finite gravity");
    return;
  }
  world_->SetGravity(B2(g));
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    DebugLog("physics: IgnoreLayerCollision with a layer outside 0..31: " + std::to_string(a) + ", " + std::to_string(b));
    return;
  }
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  ignored_[a] = ignore ? ignored_[a] | bitB : ignored_[a] & ~bitB;
  ignored_[b] = ignore ? ignored_[b] | bitA : ignored_[b] & ~bitA;
  for (Collider2D* col : colliders_)
    for (b2Fixture* f : col->impl_->fixtures) f->Refilter();
}

bool PhysicsSystem::LayersIgnored(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignored_[a] >> b) & 1u;
}

int PhysicsSystem::LayerOf(const Collider2D& col) {
  const int layer = col.gameObject().layer;
  return layer >= 0 && layer < 32 ? layer : 0;
}

// ---- Registration ----

void PhysicsSystem::Register(Rigidbody2D& rb) {
  if (rb.impl_->registered) return;
  rb.impl_->registered = true;
  bodies_.push_back(&rb);
  EnsureBody(rb);
}

void PhysicsSystem::Unregister(Rigidbody2D& rb) {
  Rigidbody2D::Impl& im = *rb.impl_;
  if (!im.registered) return;
  im.registered = false;
  std::erase(bodies_, &rb);
  // Colliders on the body lose their fixtures first; the world would free them with the body.
  for (Collider2D* col : colliders_)
    if (col->impl_->rigidbody == &rb) {
      DestroyFixtures(*col);
      col->impl_->rigidbody = nullptr;
    }
  if (im.body) world_->DestroyBody(im.body);
  im.body = nullptr;
}

void PhysicsSystem::Register(Collider2D& col) {
  if (col.impl_->registered) return;
  col.impl_->registered = true;
  colliders_.push_back(&col);
}

void PhysicsSystem::Unregister(Collider2D& col) {
  Collider2D::Impl& im = *col.impl_;
  if (!im.registered) return;
  im.registered = false;
  std::erase(colliders_, &col);
  DestroyFixtures(col);
  if (im.ownStatic) world_->DestroyBody(im.ownStatic);
  im.ownStatic = nullptr;
  im.rigidbody = nullptr;
  // Whatever it touched is not told: the object is gone, so no callback could name it.
  auto involves = [&](const PairKey& k) { return k.lo == &col || k.hi == &col; };
  std::erase_if(pairs_, [&](const auto& entry) { return involves(entry.first); });
  std::erase_if(queued_, involves);
  std::erase_if(overlapping_, involves);
}

b2BodyType PhysicsSystem::BodyTypeOf(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

BodyPose PhysicsSystem::PoseOf(const GameObject& obj) {
  return {obj.transform.position().xy(), obj.transform.rotationZ()};
}

void PhysicsSystem::EnsureBody(Rigidbody2D& rb) {
  Rigidbody2D::Impl& im = *rb.impl_;
  if (im.body) return;
  BodyPose pose = PoseOf(rb.gameObject());
  if (!Finite(pose)) pose = {};
  b2BodyDef def;
  def.type = BodyTypeOf(rb.type_);
  def.position = B2(pose.position);
  def.angle = pose.rotation * kDegToRad;
  def.linearVelocity = B2(im.velocity);
  def.angularVelocity = im.angularVelocity * kDegToRad;
  def.linearDamping = rb.linearDrag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.constraints_ & kFreezeRotation;
  def.bullet = rb.bullet_;
  def.enabled = rb.isActiveAndEnabled() && rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  im.body = world_->CreateBody(&def);
  im.body->ApplyForceToCenter(B2(im.pendingForce), true);
  im.body->ApplyTorque(im.pendingTorque, true);
  im.pendingForce = {};
  im.pendingTorque = 0;
  im.synced = pose;
  ApplyMass(rb);
}

void PhysicsSystem::ApplyMass(Rigidbody2D& rb) {
  b2Body* body = rb.impl_->body;
  if (!body || body->GetType() != b2_dynamicBody) return;
  body->ResetMassData();
  b2MassData md;
  body->GetMassData(&md);
  const float shapeMass = md.mass;
  const float centre2 = b2Dot(md.center, md.center);
  const float centralInertia = shapeMass > 0 ? (md.I - shapeMass * centre2) * rb.mass_ / shapeMass : 0;
  md.mass = rb.mass_;
  md.I = centralInertia + rb.mass_ * centre2;
  body->SetMassData(&md);
}

// ---- Object to world ----

void PhysicsSystem::SyncToWorld() {
  for (Rigidbody2D* rb : bodies_) SyncBody(*rb);
  for (Collider2D* col : colliders_) SyncCollider(*col);
}

void PhysicsSystem::SyncBody(Rigidbody2D& rb) {
  EnsureBody(rb);
  Rigidbody2D::Impl& im = *rb.impl_;
  const bool on = rb.isActiveAndEnabled() && rb.simulated_ && !rb.gameObject().destroyed();
  if (im.body->IsEnabled() != on) im.body->SetEnabled(on);
  if (!on) {
    im.moving = false;
    return;
  }
  // Moved by code since the last step (a kick-off placing the ball, a view moving a kinematic body).
  const Transform& t = rb.transform();
  if (im.seen.Matches(t)) return;
  const BodyPose pose = PoseOf(rb.gameObject());
  if (pose == im.synced) {
    im.seen = LocalPose::Of(t);
    return;
  }
  im.seen.valid = false;
  if (!Finite(pose)) {
    if (!im.badPoseLogged) DebugLog("physics: '" + rb.gameObject().name + "' has a non-finite position; its body stays where it was");
    im.badPoseLogged = true;
    return;
  }
  im.badPoseLogged = false;
  im.body->SetTransform(B2(pose.position), pose.rotation * kDegToRad);
  im.synced = pose;
  im.seen = LocalPose::Of(t);
}

void PhysicsSystem::SyncCollider(Collider2D& col) {
  Collider2D::Impl& im = *col.impl_;
  GameObject& obj = col.gameObject();
  auto dropStaticBody = [&] {
    if (!im.ownStatic) return;
    if (im.body == im.ownStatic) DestroyFixtures(col);
    world_->DestroyBody(im.ownStatic);
    im.ownStatic = nullptr;
  };
  if (!col.isActiveAndEnabled() || obj.destroyed()) {
    DestroyFixtures(col);
    dropStaticBody();
    return;
  }
  Rigidbody2D* rb = col.attachedRigidbody();
  if (rb && !rb->impl_->registered) return;  // its body comes when it is created
  const Transform& t = obj.transform;
  inputs_.clear();
  col.AppendShapeInputs(inputs_);
  // Nothing its shapes depend on changed since they were last built or checked: on a static
  // collider, any of the object's values (so its pose is as synced too); on a body's own root
  // object, with its pose as the body has it, the flips and the scale.
  const b2Body* current = rb ? rb->impl_->body : im.ownStatic;
  const bool ownBody = rb && &rb->gameObject() == &obj && rb->impl_->seen.Matches(t) &&
                       QuarterFlip(t.localEulerAngles.x) && QuarterFlip(t.localEulerAngles.y);
  const bool unchanged =
      current && im.body == current && im.rigidbody == rb && im.seenBody == current && im.seen.valid && !t.parent() &&
      inputs_ == im.inputs &&
      (ownBody ? im.seen.euler.x == t.localEulerAngles.x && im.seen.euler.y == t.localEulerAngles.y &&
                     im.seen.scale.x == t.localScale.x && im.seen.scale.y == t.localScale.y
               : !rb && im.seen.Matches(t));
  if (!unchanged) {
    im.seen.valid = false;
    b2Body* target;
    BodyPose frame;
    if (rb) {
      dropStaticBody();
      target = rb->impl_->body;
      frame = rb->impl_->synced;
    } else {
      frame = PoseOf(obj);
      if (!Finite(frame)) return;
      if (!im.ownStatic) {
        b2BodyDef def;
        def.position = B2(frame.position);
        def.angle = frame.rotation * kDegToRad;
        im.ownStatic = world_->CreateBody(&def);
        im.synced = frame;
      } else if (!(frame == im.synced)) {
        im.ownStatic->SetTransform(B2(frame.position), frame.rotation * kDegToRad);
        im.synced = frame;
      }
      target = im.ownStatic;
    }
    // The shapes in the body's frame carry the object's scale, mirroring and offset from the body.
    scratch_.Clear();
    col.BuildShapes(PoseMatrix(frame).Inverse() * obj.transform.WorldMatrix(), scratch_);
    const bool rebuild = im.body != target || im.rigidbody != rb || !scratch_.SameAs(im.shapes);
    if (rebuild) {
      DestroyFixtures(col);
      im.rigidbody = rb;
      BuildFixtures(col, target, scratch_);
    }
    if (rb ? ownBody : true) {
      im.inputs = inputs_;
      im.seen = LocalPose::Of(t);
      im.seenBody = target;
    }
    if (rebuild) return;
  }
  if (im.sensor != col.isTrigger) {
    im.sensor = col.isTrigger;
    for (b2Fixture* f : im.fixtures) f->SetSensor(col.isTrigger);
  }
  ApplyMaterial(col);
}

void PhysicsSystem::DestroyFixtures(Collider2D& col) {
  Collider2D::Impl& im = *col.impl_;
  if (im.body) {
    for (b2Fixture* f : im.fixtures) im.body->DestroyFixture(f);
    if (im.rigidbody) ApplyMass(*im.rigidbody);
  }
  im.fixtures.clear();
  im.shapes.Clear();
  im.body = nullptr;
}

void PhysicsSystem::BuildFixtures(Collider2D& col, b2Body* body, const ColliderShapes& shapes) {
  Collider2D::Impl& im = *col.impl_;
  const PhysicsMaterial2D* m = col.sharedMaterial.get();
  im.body = body;
  im.shapes = shapes;
  im.sensor = col.isTrigger;
  im.friction = m ? m->friction() : kDefaultFriction;
  im.bounciness = m ? m->bounciness() : 0;
  b2FixtureDef def;
  def.density = 1;
  def.friction = im.friction;
  def.restitution = im.bounciness;
  def.isSensor = col.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&col);
  for (const ColliderShapes::Shape& s : shapes.shapes()) {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    switch (s.kind) {
      case ColliderShapes::Shape::Kind::Circle:
        circle.m_p = B2(s.points[0]);
        circle.m_radius = s.radius;
        def.shape = &circle;
        break;
      case ColliderShapes::Shape::Kind::Polygon: {
        b2Vec2 points[4];
        for (int i = 0; i < s.count; ++i) points[i] = B2(s.points[i]);
        polygon.Set(points, s.count);
        def.shape = &polygon;
        break;
      }
      case ColliderShapes::Shape::Kind::Edge:
        edge.SetTwoSided(B2(s.points[0]), B2(s.points[1]));
        def.shape = &edge;
        break;
    }
    im.fixtures.push_back(body->CreateFixture(&def));
  }
  if (im.rigidbody) ApplyMass(*im.rigidbody);
}

void PhysicsSystem::ApplyMaterial(Collider2D& col) {
  Collider2D::Impl& im = *col.impl_;
  const PhysicsMaterial2D* m = col.sharedMaterial.get();
  const float friction = m ? m->friction() : kDefaultFriction, bounciness = m ? m->bounciness() : 0;
  if (friction == im.friction && bounciness == im.bounciness) return;
  im.friction = friction;
  im.bounciness = bounciness;
  for (b2Fixture* f : im.fixtures) {
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
  }
  // A contact mixes both surfaces when it begins; mix again so a touching contact feels the change.
  if (!im.body) return;
  for (b2ContactEdge* e = im.body->GetContactList(); e; e = e->next)
    if (ColliderOf(e->contact->GetFixtureA()) == &col || ColliderOf(e->contact->GetFixtureB()) == &col) {
      e->contact->ResetFriction();
      e->contact->ResetRestitution();
    }
}

// ---- The step ----

void PhysicsSystem::PhysicsStep(float step) {
  SyncToWorld();
  BeforeStep(step);
  world_->Step(step, kVelocityIterations, kPositionIterations);
  AfterStep();
  FindKinematicTriggerOverlaps();
  // Callbacks run after the step, so they may change bodies and objects freely.
  for (const Event& e : TakeEvents()) Deliver(e);
}

void PhysicsSystem::BeforeStep(float step) {
  for (Rigidbody2D* rb : bodies_) {
    Rigidbody2D::Impl& im = *rb->impl_;
    b2Body* body = im.body;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) {
      im.moving = false;
      continue;
    }
    b2Vec2 v = body->GetLinearVelocity();
    if (im.moving) {
      im.velocityBeforeMove = V(v);
      v = (1.0f / step) * (B2(im.moveTarget) - body->GetPosition());
    }
    if (rb->constraints_ & kFreezePositionX) v.x = 0;
    if (rb->constraints_ & kFreezePositionY) v.y = 0;
    body->SetLinearVelocity(v);
    // A fixed-rotation body still turns at a velocity set by code.
    if (rb->constraints_ & kFreezeRotation) body->SetAngularVelocity(0);
    im.frozenAt = V(body->GetPosition());
  }
}

void PhysicsSystem::AfterStep() {
  for (Rigidbody2D* rb : bodies_) {
    Rigidbody2D::Impl& im = *rb->impl_;
    b2Body* body = im.body;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) continue;
    if (im.moving) {
      body->SetLinearVelocity(B2(im.velocityBeforeMove));
      im.moving = false;
    }
    // Contacts may have pushed a frozen body along a frozen axis; put it back.
    if (rb->constraints_ & kFreezePosition) {
      b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
      if (rb->constraints_ & kFreezePositionX) p.x = im.frozenAt.x, v.x = 0;
      if (rb->constraints_ & kFreezePositionY) p.y = im.frozenAt.y, v.y = 0;
      body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    WriteBack(*rb);
  }
}

void PhysicsSystem::WriteBack(Rigidbody2D& rb) {
  Rigidbody2D::Impl& im = *rb.impl_;
  b2Body* body = im.body;
  Transform& t = rb.transform();
  const b2Vec2 p = body->GetPosition();
  float rotation;
  if (im.seen.Matches(t)) {
    // A root object nothing moved since it was synced: its pose is the synced one, and its world
    // position its own.
    t.localPosition.x = p.x;
    t.localPosition.y = p.y;
    rotation = SetWorldRotation(t, body->GetAngle() * kRadToDeg, im.synced.rotation);
  } else {
    t.SetPosition({p.x, p.y, t.position().z});
    rotation = SetWorldRotation(t, body->GetAngle() * kRadToDeg, t.rotationZ());
  }
  // What PoseOf would find, without a third rotationZ (a root object's world position is its own).
  im.synced = {t.parent() ? t.position().xy() : t.localPosition.xy(), rotation};
  im.seen = LocalPose::Of(t);
}

// Box2D never pairs two bodies that are not dynamic, so a kinematic body moved by hand would
// never enter a static trigger. This pass finds those overlaps itself.
void PhysicsSystem::FindKinematicTriggerOverlaps() {
  found_.clear();
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->impl_->body;
    if (!body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      Query(*world_, f->GetAABB(0), [&](b2Fixture* g) {
        const b2Body* other = g->GetBody();
        if (other == body || other->GetType() == b2_dynamicBody) return true;  // Box2D pairs dynamic bodies
        if (!f->IsSensor() && !g->IsSensor()) return true;
        if (LayersIgnored(LayerOf(*ColliderOf(f)), LayerOf(*ColliderOf(g)))) return true;
        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform()))
          found_.emplace_back(ColliderOf(f), ColliderOf(g));
        return true;
      });
    }
  }
  std::vector<PairKey> now;
  for (auto [a, b] : found_) {
    const PairKey key = KeyOf(a, b);
    if (std::find(now.begin(), now.end(), key) != now.end()) continue;
    now.push_back(key);
    Pair& p = PairFor(a, b);
    if (p.overlapping) continue;
    p.overlapping = true;
    if (p.contacts == 0) {
      p.touchedInStep = true;
      p.trigger = true;
    }
    Queue(key, p);
  }
  for (const PairKey& key : overlapping_) {
    if (std::find(now.begin(), now.end(), key) != now.end()) continue;
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    it->second.overlapping = false;
    Queue(key, it->second);
  }
  overlapping_ = std::move(now);
}

// ---- Contacts ----

size_t PhysicsSystem::PairHash::operator()(const PairKey& k) const {
  const std::hash<const void*> h;
  return h(k.lo) * 31 ^ h(k.hi);
}

PhysicsSystem::PairKey PhysicsSystem::KeyOf(const Collider2D* a, const Collider2D* b) {
  return std::less<const Collider2D*>{}(a, b) ? PairKey{a, b} : PairKey{b, a};
}

PhysicsSystem::Pair& PhysicsSystem::PairFor(Collider2D* a, Collider2D* b) {
  auto [it, inserted] = pairs_.try_emplace(KeyOf(a, b));
  if (inserted) {
    it->second.a = a;
    it->second.b = b;
  }
  return it->second;
}

void PhysicsSystem::Queue(const PairKey& key, Pair& pair) {
  if (pair.queued) return;
  pair.queued = true;
  queued_.push_back(key);
}

void PhysicsSystem::OnTouch(b2Contact* contact, bool begin) {
  b2Fixture *fa = contact->GetFixtureA(), *fb = contact->GetFixtureB();
  Collider2D *a = ColliderOf(fa), *b = ColliderOf(fb);
  Pair& p = PairFor(a, b);
  Queue(KeyOf(a, b), p);
  if (!begin) {
    if (p.contacts > 0) --p.contacts;
    return;
  }
  if (p.contacts++ > 0 || p.overlapping) return;
  // The first touch: what the pair reports when it begins.
  p.touchedInStep = true;
  p.trigger = fa->IsSensor() || fb->IsSensor();
  p.point = p.normal = {};
  b2Vec2 atPoint = fa->GetBody()->GetWorldCenter();
  if (contact->GetManifold()->pointCount > 0) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    p.normal = V(wm.normal);  // from a towards b
    p.point = V(wm.points[0]);
    atPoint = wm.points[0];
  }
  p.relativeVelocity =
      V(fb->GetBody()->GetLinearVelocityFromWorldPoint(atPoint) - fa->GetBody()->GetLinearVelocityFromWorldPoint(atPoint));
  if (p.a != a) {
    p.normal = -p.normal;
    p.relativeVelocity = -p.relativeVelocity;
  }
}

std::vector<PhysicsSystem::Event> PhysicsSystem::TakeEvents() {
  auto velocityOf = [](const Collider2D& col) {
    const b2Body* body = col.impl_->body;
    return body ? V(body->GetLinearVelocity()) : Vec2{};
  };
  std::vector<Event> events;
  std::vector<PairKey> keys;
  keys.swap(queued_);
  for (const PairKey& key : keys) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.queued = false;
    const bool touching = p.contacts > 0 || p.overlapping;
    // A touch that began and ended within one step still reports both.
    if (!p.reported && (touching || p.touchedInStep)) {
      events.push_back({p.a, p.b, true, p.trigger, p.point, p.normal, p.relativeVelocity});
      p.reported = true;
    }
    if (p.reported && !touching) {
      events.push_back({p.a, p.b, false, p.trigger, {}, {}, velocityOf(*p.b) - velocityOf(*p.a)});
      p.reported = false;
    }
    p.touchedInStep = false;
    if (!touching) pairs_.erase(it);
  }
  return events;
}

void PhysicsSystem::Deliver(const Event& e) {
  auto deliverTo = [&](Collider2D& self, Collider2D& other, Vec2 normal, Vec2 relativeVelocity) {
    if (!self.isActiveAndEnabled() || self.gameObject().destroyed()) return;
    const Collision2D collision{&other.gameObject(), &other, &self, e.point, normal, relativeVelocity};
    // The collider's object hears of it, and so does the object carrying its body.
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.impl_->rigidbody; rb && &rb->gameObject() != receivers[0])
      receivers[1] = &rb->gameObject();
    for (GameObject* obj : receivers) {
      // Index loop: a callback may add components; it may also hide or destroy the receiver.
      for (size_t i = 0; obj && i < obj->components().size(); ++i) {
        if (obj->destroyed() || !obj->activeInHierarchy()) break;
        Component& c = *obj->components()[i];
        if (!c.isActiveAndEnabled()) continue;
        if (e.trigger)
          e.begin ? c.OnTriggerBegin(other) : c.OnTriggerEnd(other);
        else
          e.begin ? c.OnContactBegin(collision) : c.OnContactEnd(collision);
      }
    }
  };
  deliverTo(*e.a, *e.b, e.normal, e.relativeVelocity);
  deliverTo(*e.b, *e.a, -e.normal, -e.relativeVelocity);
}

// ---- Queries ----

std::vector<Collider2D*> PhysicsSystem::OverlapCircle(Vec2 point, float radius, int layerMask, bool first) {
  std::vector<Collider2D*> out;
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(radius) || radius < 0) {
    DebugLog("physics: OverlapCircle with a non-finite point or a negative radius finds nothing");
    return out;
  }
  SyncToWorld();
  b2CircleShape circle;
  circle.m_p = B2(point);
  circle.m_radius = radius;
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  circle.ComputeAABB(&box, identity, 0);
  Query(*world_, box, [&](b2Fixture* f) {
    Collider2D* col = ColliderOf(f);
    if (!((static_cast<unsigned>(layerMask) >> LayerOf(*col)) & 1u)) return true;
    if (std::find(out.begin(), out.end(), col) != out.end()) return true;
    if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) out.push_back(col);
    return !(first && !out.empty());
  });
  return out;
}
