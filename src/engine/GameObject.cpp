/*
 * Holds the scene tree together: objects own components, transforms link parents and children, and
 * free functions create, find and destroy objects through the World. Changes to activity,
 * components or parents first mark the hierarchy as changed, which outdates cached answers such as
 * activeInHierarchy, and are then reported to the World. World positions, turns and scales are not
 * stored but worked out on demand by multiplying local matrices up the chain of parents.
 */
#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/SequenceRunner.h"

// ---- ObjectRef ----

ObjectRef::ObjectRef(GameObject* obj) {
  if (obj) slot_ = obj->slot();
}

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)), slot_(std::make_shared<GameObject*>(this)) {
  transform.owner_ = this;
}

GameObject::~GameObject() {
  HierarchyChanged();
  *slot_ = nullptr;
  // The slot is emptied first, so a component destructor that goes through a reference already
  // finds the object gone.
  components_.clear();
}

// An object is active only if it and all its ancestors are. The answer is stamped with the current
// generation, which tells later whether it is still good.
bool GameObject::FindActiveInHierarchy() const {
  const GameObject* parent = transform.parent_;
  activeCached_ = activeSelf_ && (!parent || parent->activeInHierarchy());
  activeGen_ = hierarchyGen_;
  return activeCached_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Must come before the World is told, or it could read activity cached before the switch.
  HierarchyChanged();
  World::Get().OnActiveChanged(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  HierarchyChanged();
  // By now the component has its owner and is in the list, so the World can reach the object
  // through it.
  World::Get().OnAttached(ref);
  return ref;
}

void GameObject::Visit(bool includeInactive, const std::function<void(const GameObject&)>& fn) const {
  if (!includeInactive && !activeInHierarchy()) return;
  fn(*this);
  // The list is walked in place, so fn must not change the child list of an object whose children
  // are still being visited.
  for (GameObject* child : transform.children_) child->Visit(includeInactive, fn);
}

// Follows one child name per slash: "Arm/Hand" takes the first child named Arm, then its first
// child named Hand. It does not go back to try a second Arm. An empty path gives null, not the
// object itself.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* child : cur->transform.children_)
      if (child->name == part) {
        next = child;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

// ---- Component ----

Component::Component() = default;
Component::~Component() = default;

// Reached when a component does not override the callback; it tells the World that there is
// nothing to run.
void Component::OnFrame() { World::Get().NoteEmptyCallback(*this, World::kNoFrame); }
void Component::OnPhysicsStep() { World::Get().NoteEmptyCallback(*this, World::kNoPhysicsStep); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before creation only the flag is stored.
  if (created_) World::Get().OnActiveChanged(*owner_);
}

// ---- Transform ----

Affine2D Affine2D::operator*(const Affine2D& o) const {
  // The right-hand matrix applies first, so parent * child takes a point from the child's space to
  // the parent's.
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  // A matrix flattened by a zero scale has no inverse; the default matrix is returned instead of
  // dividing by nearly zero.
  if (std::fabs(det) < 1e-12f) return {};
  float id = 1.0f / det;
  Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
  // The move is undone in the inverse's own scale: scale 2 with a move of 6 gives scale 0.5 and a
  // move of -3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

static float CosDegrees(float deg) {
  // Exact for the quarter turns scenes use, so a mirrored object is exactly mirrored.
  if (deg == 0) return 1;
  // Cosine ignores the sign, so -270 is handled as 270 and gives exactly 0.
  float m = std::fmod(std::fabs(deg), 360.0f);
  if (m == 0) return 1;
  if (m == 180) return -1;
  if (m == 90 || m == 270) return 0;
  return std::cos(deg * float(M_PI) / 180.0f);
}

Affine2D Transform::LocalMatrix() const {
  LocalCache& k = local_;
  // The fields are assigned directly, with nothing to mark the cache stale, so their values are
  // compared on every call.
  const bool sameTurn = k.valid && k.ex == localEulerAngles.x && k.ey == localEulerAngles.y &&
                        k.ez == localEulerAngles.z && k.sx == localScale.x && k.sy == localScale.y;
  if (sameTurn) {
    // Moving alone (a body written back every step) leaves the turn and scale as they were.
    k.matrix.tx = localPosition.x;
    k.matrix.ty = localPosition.y;
    return k.matrix;
  }
  k = {localEulerAngles.x, localEulerAngles.y, localEulerAngles.z, localScale.x,
       localScale.y, {}, true};
  // Scale, then turn in the plane, then flip for rotations about the vertical and horizontal
  // axes (seen edge-on by an orthographic camera), then move.
  const float rz = localEulerAngles.z * float(M_PI) / 180.0f;
  const float cz = std::cos(rz), sz = std::sin(rz);
  // A turn of 180 about y gives fx = -1, a left-right mirror; 90 gives 0 and flattens the object
  // to a line.
  const float fx = CosDegrees(localEulerAngles.y), fy = CosDegrees(localEulerAngles.x);
  const float sx = localScale.x, sy = localScale.y;
  k.matrix = {fx * cz * sx, fy * sz * sx, -fx * sz * sy, fy * cz * sy, localPosition.x, localPosition.y};
  return k.matrix;
}

Affine2D Transform::WorldMatrix() const {
  Affine2D m = LocalMatrix();
  for (const GameObject* p = parent_; p; p = p->transform.parent_) m = p->transform.LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Affine2D m = WorldMatrix();
  // Depth is a plain sum of local z values; parents' scale and turns do not affect it.
  float z = localPosition.z;
  for (const GameObject* p = parent_; p; p = p->transform.parent_) z += p->transform.localPosition.z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 world) {
  float parentZ = 0;
  Vec2 local = world.xy();
  if (parent_) {
    local = parent_->transform.WorldMatrix().Inverse().Apply(world.xy());
    Vec3 pp = parent_->transform.position();
    parentZ = pp.z;
  }
  localPosition = {local.x, local.y, world.z - parentZ};
}

float Transform::rotationZ() const {
  Affine2D m = WorldMatrix();
  float det = m.a * m.d - m.b * m.c;
  float deg = std::atan2(m.b, m.a) * 180.0f / float(M_PI);
  // A negative determinant means mirrored, which is read as a negative x scale: a = -1, b = 0 then
  // gives 0 degrees, not 180. lossyScale puts the sign on x to match.
  if (det < 0) deg = std::atan2(-m.b, -m.a) * 180.0f / float(M_PI);
  return deg;
}

Vec2 Transform::lossyScale() const {
  Affine2D m = WorldMatrix();
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  if (m.a * m.d - m.b * m.c < 0) sx = -sx;
  return {sx, sy};
}

GameObject* Transform::GetChild(int index) const {
  return index >= 0 && index < int(children_.size()) ? children_[size_t(index)] : nullptr;
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Starts at the new parent itself, so an object cannot become its own parent either.
  for (GameObject* p = newParent; p; p = p->transform.parent_)
    if (p == owner_) return;  // would make a cycle
  // Taken before the links change, because both calls walk up through parent_.
  const Affine2D world = WorldMatrix();
  const Vec3 worldPos = position();
  if (parent_) std::erase(parent_->transform.children_, owner_);
  parent_ = newParent;
  GameObject::HierarchyChanged();
  if (parent_) parent_->transform.children_.push_back(owner_);
  if (worldPositionStays) {
    // The matrix is split back into scale and one turn about z, so flips about x or y return as a
    // negative x scale. Skew from an unevenly scaled, turned parent cannot be kept.
    Affine2D local = parent_ ? parent_->transform.WorldMatrix().Inverse() * world : world;
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    float sy = std::sqrt(local.c * local.c + local.d * local.d);
    float rot = std::atan2(local.b, local.a);
    if (local.a * local.d - local.b * local.c < 0) {
      sx = -sx;
      rot = std::atan2(-local.b, -local.a);
    }
    localScale = {sx, sy, localScale.z};
    localEulerAngles = {0, 0, rot * 180.0f / float(M_PI)};
    SetPosition(worldPos);
  }
  // The new parent may be inactive, which changes whether this object is active.
  World::Get().OnActiveChanged(*owner_);
}

// ---- Free functions ----

GameObject& CreateObject(std::string name, GameObject* parent) { return World::Get().Create(std::move(name), parent); }

GameObject& Spawn(const Template& tmpl, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
  World& w = World::Get();
  w.BeginBuild();
  GameObject& obj = tmpl();
  // The parent is set before the position, because SetPosition converts the world point through
  // the parent's matrix. The angles stay local to the parent.
  if (parent) obj.transform.SetParent(parent, false);
  obj.transform.localEulerAngles = eulerAngles;
  obj.transform.SetPosition(position);
  w.EndBuild();
  return obj;
}

void Destroy(GameObject* obj, float delay) { World::Get().Destroy(obj, delay); }

bool KeepForRun(GameObject& obj, std::string_view key) { return World::Get().Keep(obj, key); }

GameObject* FindWithTag(std::string_view tag) {
  // Inactive and destroyed objects are passed over; of several matches the first in the World's
  // order is returned.
  for (GameObject* o : World::Get().objects())
    if (o->tag == tag && !o->destroyed() && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* o : World::Get().objects())
    if (o->tag == tag && !o->destroyed() && o->activeInHierarchy()) out.push_back(o);
  return out;
}

GameObject* FindByName(std::string_view name) {
  for (GameObject* o : World::Get().objects())
    if (o->name == name && !o->destroyed() && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> AllObjects() { return World::Get().Snapshot(); }

// ---- Process-wide statics ----

static std::vector<std::function<void()>>& StaticResets() {
  // Created on first use, so StaticReset globals in other files can register during start-up in
  // any order.
  static std::vector<std::function<void()>> resets;
  return resets;
}

StaticReset::StaticReset(std::function<void()> reset) { StaticResets().push_back(std::move(reset)); }

void ResetProcessStatics() {
  // Runs in order of registration, which varies between files, so no reset may rely on another
  // having run.
  for (auto& r : StaticResets()) r();
}
