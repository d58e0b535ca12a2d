#pragma once
// Scene objects: named, tagged objects with a transform, ordered children and components.
// A scene owns its objects; Destroy takes effect at the end of the frame. References that can
// outlive an object are ObjectRef (or Ref<T> for a component), which read as empty once the
// object is gone.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Types.h"

class GameObject;
class Component;
class Collider2D;
class Sequence;
struct SequenceRunner;

// A checked weak reference to an object.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* obj);  // NOLINT: implicit, so scene code can assign objects directly
  GameObject* get() const { return slot_ ? *slot_ : nullptr; }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }

 private:
  std::shared_ptr<GameObject*> slot_;
};

// A checked weak reference to a component: empty once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c);  // NOLINT
  T* get() const { return owner_ ? comp_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  ObjectRef owner_;
  T* comp_ = nullptr;
};

// 2D affine matrix: [a c tx; b d ty].
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const;
  Affine2D Inverse() const;
};

// Position, rotation (Euler angles in degrees) and scale relative to the parent. The scene is
// drawn orthographically along z, so a rotation of 180 degrees about the vertical (y) axis mirrors
// the object horizontally, as does a negative x scale; rotation about z turns it in the plane.
class Transform {
 public:
  Vec3 localPosition{};
  Vec3 localEulerAngles{};
  Vec3 localScale{1, 1, 1};

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  GameObject* GetChild(int index) const;
  // Reparents; with worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);

  Affine2D LocalMatrix() const;
  Affine2D WorldMatrix() const;
  Vec3 position() const;  // world position (z is the local z summed up the chain)
  void SetPosition(Vec3 world);
  float rotationZ() const;  // world rotation in the plane, degrees
  Vec2 lossyScale() const;  // world scale, negative x when mirrored
  bool mirrored() const { return lossyScale().x < 0; }
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  // The last local matrix and the turn and scale it was made from: most objects do not turn in
  // a frame, and the matrix is asked for many times a frame (its move is always today's).
  struct LocalCache {
    float ex = 0, ey = 0, ez = 0, sx = 0, sy = 0;
    Affine2D matrix;
    bool valid = false;
  };
  mutable LocalCache local_;
};

class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31, used by physics masks
  Transform transform;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeGen_ == hierarchyGen_ ? activeCached_ : FindActiveInHierarchy(); }
  // Counts changes to the shape of the scene (activity, parents, components, objects gone):
  // anything worked out from the tree stays good while the count stays the same.
  static uint64_t hierarchyGeneration() { return hierarchyGen_; }
  void SetActive(bool active);
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
  bool destroyed() const { return pendingDestroy_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Finds a descendant by a '/'-separated path of names ("Root/Head").
  GameObject* Find(std::string_view path) const;
  GameObject* GetChild(int index) const { return transform.GetChild(index); }
  int childCount() const { return transform.childCount(); }

  // This object's slot, shared by every ObjectRef to it.
  const std::shared_ptr<GameObject*>& slot() const { return slot_; }

 private:
  friend class World;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> c);
  static void HierarchyChanged() { ++hierarchyGen_; }
  bool FindActiveInHierarchy() const;
  void Visit(bool includeInactive, const std::function<void(const GameObject&)>& fn) const;

  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<GameObject*> slot_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool keptForRun_ = false;
  bool staged_ = false;  // built by a background load that has not been activated yet
  bool unlinked_ = false;  // destroyed and out of the world; freed when the destroying pass ends
  float destroyTimer_ = -1;
  // activeInHierarchy as of activeGen_: asked for many times a frame, it changes rarely.
  mutable bool activeCached_ = false;
  mutable uint64_t activeGen_ = 0;
  static inline uint64_t hierarchyGen_ = 1;
};

// Data of a contact between two colliders, from the receiver's point of view.
struct Collision2D {
  GameObject* other = nullptr;       // the other collider's object (its tag tells what it is)
  Collider2D* otherCollider = nullptr;
  Collider2D* collider = nullptr;    // the receiver's own collider
  Vec2 point{};                      // a contact point in world units
  Vec2 normal{};                     // from the receiver towards the other
  Vec2 relativeVelocity{};           // other's velocity minus the receiver's
};

// A behaviour attached to an object. The engine calls, in this order of life: OnCreate (when the
// object first becomes active in the scene), OnStart (before its first frame), then OnFrame once
// per frame and OnPhysicsStep once per physics step, contact and trigger callbacks after each
// step, OnEnable/OnDisable when it becomes active or inactive, OnPause/OnFocus from the
// application's lifecycle, and OnDestroy. Inactive objects and disabled components get no
// per-frame or physics callbacks.
class Component {
 public:
  Component();  // out of line: the sequence records are only complete inside the engine
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

  virtual void OnCreate() {}
  virtual void OnStart() {}
  // The empty defaults of these two also tell the world that this kind of component has none,
  // so the per-frame and per-step passes stop visiting it.
  virtual void OnFrame();
  virtual void OnPhysicsStep();
  virtual void OnContactBegin(const Collision2D&) {}
  virtual void OnContactEnd(const Collision2D&) {}
  virtual void OnTriggerBegin(Collider2D&) {}
  virtual void OnTriggerEnd(Collider2D&) {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnDestroy() {}

  // Timed sequences owned by this component. A sequence starts at once and runs to its first
  // wait. Stopping, deactivating or destroying the owner, or leaving the scene, ends it.
  // Returns an id for StopSequence.
  int StartSequence(Sequence sequence);
  void StopSequence(int id);
  void StopAllSequences();
  int runningSequenceCount() const;

 private:
  friend class GameObject;
  friend class World;
  friend struct SequenceRunner;
  friend class WorldRenderSystem;
  friend struct UIKinds;
  GameObject* owner_ = nullptr;
  uint8_t drawKind_ = 0;  // what the world renderer does with it, found once (0: not yet)
  mutable uint8_t uiKind_ = 0;  // which UI classes it is, found once (0: not yet)
  uint8_t noCallback_ = 0;  // World::kNo* bits: callbacks this component's class leaves empty
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool wasActive_ = false;  // last activity reported with OnEnable/OnDisable
  std::vector<std::unique_ptr<SequenceRunner>> sequences_;
};

// ---- Creating, finding and destroying objects in the current scene ----

// Creates an empty object, optionally as a child (local position zero).
GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

// A template is a function that builds an object (with children and components) and returns it.
using Template = std::function<GameObject&()>;
// Builds a copy of a template at a world position and rotation (Euler degrees), optionally as a
// child; OnCreate of its components runs once the whole copy is built.
GameObject& Spawn(const Template& tmpl, Vec3 position, Vec3 eulerAngles = {}, GameObject* parent = nullptr);

// Removes the object and its children at the end of the frame, or after delay seconds of scaled
// time.
void Destroy(GameObject* obj, float delay = 0);
inline void Destroy(const ObjectRef& ref, float delay = 0) { Destroy(ref.get(), delay); }

// Keeps the object (a root object) for the whole run, across scene loads. When an object kept
// under the same key already exists, this one is destroyed and false is returned.
bool KeepForRun(GameObject& obj, std::string_view key);

GameObject* FindWithTag(std::string_view tag);  // first active object with the tag
std::vector<GameObject*> FindObjectsWithTag(std::string_view tag);
GameObject* FindByName(std::string_view name);  // first active object with the name
std::vector<GameObject*> AllObjects();          // every live object, active or not, creation order

template <class T>
T* FindComponent() {  // first component of type T on an active object
  for (GameObject* o : AllObjects())
    if (o->activeInHierarchy())
      if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

// ---- Process-wide statics ----

// Registers a function that puts some process-wide statics back to their start values;
// ResetProcessStatics runs every one (tests call it to start from a fresh process state).
struct StaticReset {
  explicit StaticReset(std::function<void()> reset);
};
void ResetProcessStatics();

// ---- Template definitions ----

template <class T>
Ref<T>::Ref(T* c) : owner_(c ? &c->gameObject() : nullptr), comp_(c) {}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Visit(includeInactive, [&](const GameObject& o) {
    if (!found) found = o.GetComponent<T>();
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Visit(includeInactive, [&](const GameObject& o) {
    for (auto& c : o.components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  });
  return out;
}
