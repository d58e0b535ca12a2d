#include "engine/World.h"

#include <algorithm>

#include "engine/SequenceRunner.h"
#include "platform/Graphic.h"
#include "platform/Log.h"

World& World::Get() {
  static World world;
  return world;
}

GameObject& World::Create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  if (staging_) {
    raw->staged_ = true;
    staged_.push_back(std::move(obj));
  } else {
    owned_.push_back(std::move(obj));
    order_.push_back(raw);
  }
  if (parent) raw->transform.SetParent(parent, false);
  return *raw;
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
  if (--buildDepth_ > 0 || staging_) return;
  // OnCreate may build more objects; those join the same queue.
  for (size_t i = 0; i < pendingCreate_.size(); ++i) {
    Component* c = pendingCreate_[i];
    if (!c->owner_->pendingDestroy_) CreateIfActive(*c);
  }
  pendingCreate_.clear();
}

void World::BeginStaging() {
  staging_ = true;
  ++buildDepth_;
}

void World::EndStaging() {
  staging_ = false;
  --buildDepth_;
}

void World::ActivateStaged() {
  timedDestroys_ = true;  // a staged object may have been given a timed Destroy
  for (auto& obj : staged_) {
    obj->staged_ = false;
    order_.push_back(obj.get());
    owned_.push_back(std::move(obj));
  }
  staged_.clear();
  GameObject::HierarchyChanged();  // the staged objects are in the scene now
  BeginBuild();
  pendingCreate_.insert(pendingCreate_.end(), stagedPending_.begin(), stagedPending_.end());
  stagedPending_.clear();
  EndBuild();
}

void World::DiscardStaged() {
  stagedPending_.clear();
  staged_.clear();
}

void World::OnAttached(Component& c) {
  if (c.owner_->staged_)
    stagedPending_.push_back(&c);
  else if (buildDepth_ > 0)
    pendingCreate_.push_back(&c);
  else
    CreateIfActive(c);
}

void World::CreateIfActive(Component& c) {
  if (c.created_ || !c.owner_->activeInHierarchy()) return;
  c.created_ = true;
  ++createdNotStarted_;
  ++activityChanges_;
  c.OnCreate();
  UpdateActivity(*c.owner_);
}

void World::UpdateActivity(GameObject& obj) {
  const bool objActive = obj.activeInHierarchy() && !obj.pendingDestroy_;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component& c = *obj.components_[i];
    if (!c.created_) {
      if (objActive && buildDepth_ == 0 && !obj.staged_) CreateIfActive(c);
      continue;
    }
    const bool active = objActive && c.enabled_;
    if (active == c.wasActive_) continue;
    c.wasActive_ = active;
    if (active) {
      c.OnEnable();
    } else {
      if (!objActive) c.StopAllSequences();
      c.OnDisable();
    }
  }
}

void World::OnActiveChanged(GameObject& obj) {
  ++activityChanges_;
  UpdateActivity(obj);
  for (GameObject* child : std::vector<GameObject*>(obj.transform.children_)) OnActiveChanged(*child);
}

void World::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->pendingDestroy_) return;
  if (delay > 0) {
    if (obj->destroyTimer_ < 0 || delay < obj->destroyTimer_) obj->destroyTimer_ = delay;
    timedDestroys_ = true;
    return;
  }
  obj->pendingDestroy_ = true;
  doomed_.push_back(obj);
}

bool World::Keep(GameObject& obj, std::string_view key) {
  for (auto& [k, ref] : kept_) {
    if (k == key && ref && ref.get() != &obj) {
      Destroy(&obj, 0);
      return false;
    }
  }
  if (obj.transform.parent()) obj.transform.SetParent(nullptr, true);
  obj.keptForRun_ = true;
  std::erase_if(kept_, [&](auto& e) { return e.first == key || !e.second; });
  kept_.emplace_back(std::string(key), ObjectRef(&obj));
  return true;
}

void World::DestroyNow(GameObject* obj) {
  // Children first, so a parent's OnDestroy still sees a consistent tree above it.
  for (GameObject* child : std::vector<GameObject*>(obj->transform.children_)) DestroyNow(child);
  obj->pendingDestroy_ = true;
  for (auto& c : obj->components_) {
    if (!c->created_) continue;
    c->StopAllSequences();
    if (c->wasActive_) {
      c->wasActive_ = false;
      c->OnDisable();
    }
    c->OnDestroy();
  }
  if (GameObject* p = obj->transform.parent_) std::erase(p->transform.children_, obj);
  obj->transform.parent_ = nullptr;
  GameObject::HierarchyChanged();
  ++freed_;
  ++listsGen_;
  std::erase(order_, obj);
  if (!pendingCreate_.empty()) std::erase_if(pendingCreate_, [&](Component* c) { return c->owner_ == obj; });
  // Gone for every reference at once; the memory goes when the pass that destroys it ends, so
  // the pass can tell an object it already destroyed (a child of an earlier one) from a live one
  // without looking it up among all the others.
  *obj->slot_ = nullptr;
  obj->unlinked_ = true;
  ++unlinked_;
}

void World::FreeUnlinked() {
  if (destroyDepth_ > 0 || unlinked_ == 0) return;
  unlinked_ = 0;
  std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) { return o->unlinked_; });
}

void World::FlushDestroyed() {
  ++destroyDepth_;
  while (!doomed_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(doomed_);
    for (GameObject* obj : batch)
      // Skips objects already destroyed as the child of an earlier one in this batch, and objects
      // of a background load not yet activated.
      if (!obj->unlinked_ && !obj->staged_) DestroyNow(obj);
  }
  --destroyDepth_;
  FreeUnlinked();
}

void World::ClearScene() {
  // Roots only (children go with them); an earlier root's OnDestroy may already have destroyed
  // others.
  ++destroyDepth_;
  for (GameObject* obj : Snapshot()) {
    if (obj->unlinked_) continue;
    if (!obj->keptForRun_ && !obj->transform.parent_) DestroyNow(obj);
  }
  --destroyDepth_;
  FlushDestroyed();
}

void World::Clear() {
  DiscardStaged();
  for (auto& e : kept_)
    if (e.second) e.second->keptForRun_ = false;
  kept_.clear();
  ClearScene();
  pendingCreate_.clear();
  doomed_.clear();
  buildDepth_ = 0;
  staging_ = false;
}

void World::StartPending() {
  // Most frames start nothing: the pass runs only while some created component has not started
  // (it may wait for its object to be shown or for itself to be enabled).
  if (createdNotStarted_ == 0) return;
  // Those waiting can become due only when something is shown, enabled, moved in the tree or
  // created: while none of that happened since a pass that started nothing, neither would this one.
  const std::pair<uint64_t, uint64_t> now{GameObject::hierarchyGeneration(), activityChanges_};
  if (now == idleStartAt_) return;
  bool started = false;
  ForEachLive([&](GameObject& obj) {
    if (obj.pendingDestroy_ || !obj.activeInHierarchy()) return;
    for (size_t i = 0; i < obj.components_.size(); ++i) {
      Component& c = *obj.components_[i];
      if (c.created_ && !c.started_ && c.enabled_) {
        c.started_ = true;
        started = true;
        ++listsGen_;
        c.OnStart();
      }
    }
  });
  idleStartAt_ = started ? std::pair<uint64_t, uint64_t>{} : now;
  // Counted again rather than kept by every path that destroys a component.
  size_t waiting = 0;
  for (GameObject* obj : order_)
    for (auto& c : obj->components_) waiting += c->created_ && !c->started_;
  createdNotStarted_ = waiting;
}

// Calls fn on every live object in creation order, without copying the list. Objects created
// during the pass are appended to it and wait for the next pass; none is removed during one
// (destruction waits for the end of the frame).
template <class Fn>
void World::ForEachLive(Fn fn) {
  for (size_t i = 0, n = order_.size(); i < n && i < order_.size(); ++i) fn(*order_[i]);
}

// Runs fn on every started, enabled component of an active object, in creation order, leaving
// out those known to have nothing to do in this pass. Objects and components created during the
// pass wait for the next one. Activity and enabling are checked as each is reached, so a callback
// hiding a later object or enabling a later component is seen in the same pass.
template <class Fn>
void World::ForEachRunning(Pass pass, Fn fn) {
  std::vector<Component*> nested;
  PassList& kept = running_[pass];
  const std::vector<Component*>* list = &kept.list;
  if (kept.builtAt != listsGen_) {
    if (passDepth_ == 0) {
      CollectRunning(pass, kept.list);
      kept.builtAt = listsGen_;
    } else {
      CollectRunning(pass, nested);  // an outer pass may still walk the kept list
      list = &nested;
    }
  }
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(passDepth_);
  const uint64_t freed = freed_;
  GameObject* obj = nullptr;
  bool objLive = false;
  // Objects are freed only at the end of the frame or on a scene change; should one be freed
  // during the pass, the rest of the list may name it, so the pass ends there.
  for (size_t i = 0; i < list->size() && freed_ == freed; ++i) {
    Component& c = *(*list)[i];
    if (c.owner_ != obj) {
      obj = c.owner_;
      objLive = !obj->pendingDestroy_ && obj->activeInHierarchy();
    }
    if (objLive && c.enabled_ && obj->activeInHierarchy()) fn(c);
  }
}

void World::CollectRunning(Pass pass, std::vector<Component*>& out) const {
  const uint8_t skip = pass == kFramePass ? kNoFrame : pass == kStepPass ? kNoPhysicsStep : 0;
  out.clear();
  for (GameObject* obj : order_) {
    if (obj->pendingDestroy_) continue;
    for (auto& c : obj->components_)
      if (c->started_ && !(c->noCallback_ & skip)) out.push_back(c.get());
  }
}

void World::NoteEmptyCallback(Component& c, uint8_t callback) {
  if (c.noCallback_ & callback) return;
  c.noCallback_ |= callback;
  ++listsGen_;
}

void World::PhysicsStep() {
  ForEachRunning(kStepPass, [](Component& c) { c.OnPhysicsStep(); });
}

void World::Frame() {
  ForEachRunning(kFramePass, [](Component& c) { c.OnFrame(); });
}

void World::ResumeSequences() {
  // Nothing is freed during the pass (destruction waits for the end of the frame), so the
  // snapshot stays valid while sequences run.
  if (SequenceRunner::live == 0) return;
  ForEachLive([](GameObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i)
      if (Component& c = *obj.components_[i]; !c.sequences_.empty()) SequenceRunner::ResumeAll(c);
  });
}

void World::EndOfFrame(float scaledDelta) {
  // Most frames no object waits for a timed Destroy: the walk runs only while one may.
  if (timedDestroys_) {
    timedDestroys_ = false;
    for (GameObject* obj : order_) {
      if (obj->destroyTimer_ < 0 || obj->pendingDestroy_) continue;
      obj->destroyTimer_ -= scaledDelta;
      if (obj->destroyTimer_ <= 0)
        Destroy(obj, 0);
      else
        timedDestroys_ = true;
    }
  }
  FlushDestroyed();
}

void World::Pause(bool paused) {
  ForEachRunning(kAnyPass, [&](Component& c) { c.OnPause(paused); });
}

void World::Focus(bool focused) {
  ForEachRunning(kAnyPass, [&](Component& c) { c.OnFocus(focused); });
}

std::vector<std::string> World::ArtInUse(bool staged) const {
  std::vector<std::string> names;
  auto collect = [&](const GameObject& obj) {
    for (auto& c : obj.components_)
      if (auto* g = dynamic_cast<const Graphic*>(c.get())) g->CollectArt(names);
  };
  if (staged)
    for (auto& obj : staged_) collect(*obj);
  else
    for (GameObject* obj : order_) collect(*obj);
  return names;
}
