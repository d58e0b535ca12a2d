#pragma once
// The live objects of the running game: the current scene's and those kept for the whole run.
// Owns every object, calls the component callbacks and carries out deferred destruction.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/SceneObjects.h"

class World {
 public:
  static World& Get();

  GameObject& Create(std::string name, GameObject* parent);
  void Destroy(GameObject* obj, float delay);
  bool Keep(GameObject& obj, std::string_view key);

  // While a build is open (a scene builder or a template running), OnCreate is held back until
  // the outermost build closes, so components see every field the builder sets.
  void BeginBuild();
  void EndBuild();
  // Objects created while staging belong to a background load and stay out of the world until
  // ActivateStaged.
  void BeginStaging();
  void EndStaging();
  void ActivateStaged();
  void DiscardStaged();

  // Destroys every object not kept for the run, at once (scene change).
  void ClearScene();
  // Destroys everything, kept objects too (end of run, tests).
  void Clear();

  // Frame phases, called by the engine.
  void StartPending();
  void PhysicsStep();
  void Frame();
  void ResumeSequences();
  void EndOfFrame(float scaledDelta);
  void Pause(bool paused);
  void Focus(bool focused);

  // Called by Component/GameObject.
  void OnAttached(Component& c);
  void OnActiveChanged(GameObject& obj);
  // A component's class left this callback empty (the base's default ran): the pass of that
  // callback leaves it out from now on.
  static constexpr uint8_t kNoFrame = 1, kNoPhysicsStep = 2;
  void NoteEmptyCallback(Component& c, uint8_t callback);

  const std::vector<GameObject*>& objects() const { return order_; }
  // The art every graphic of the live (or, with staged, the staged) objects draws.
  std::vector<std::string> ArtInUse(bool staged) const;
  std::vector<GameObject*> Snapshot() const { return order_; }
  size_t liveCount() const { return order_.size(); }

 private:
  void CreateIfActive(Component& c);
  void UpdateActivity(GameObject& obj);
  void DestroyNow(GameObject* obj);
  void FlushDestroyed();
  // Frees the objects destroyed so far, once no destroying pass is under way.
  void FreeUnlinked();
  template <class Fn>
  void ForEachLive(Fn fn);
  // The passes: every started component, and those whose OnFrame / OnPhysicsStep may do something.
  enum Pass { kAnyPass, kFramePass, kStepPass, kPassCount };
  template <class Fn>
  void ForEachRunning(Pass pass, Fn fn);

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> order_;         // live (non-staged) objects in creation order
  std::vector<std::unique_ptr<GameObject>> staged_;
  std::vector<Component*> pendingCreate_;
  std::vector<Component*> stagedPending_;  // components of staged objects, created at activation
  std::vector<std::pair<std::string, ObjectRef>> kept_;
  std::vector<GameObject*> doomed_;
  // Every started component of a live object, in pass order (objects in creation order, then
  // components in order), one list for each pass without the components whose callback for it
  // is empty: what the per-frame and per-step passes walk, built again only when a component
  // starts, one turns out to have an empty callback, or objects are freed.
  struct PassList {
    std::vector<Component*> list;
    uint64_t builtAt = 0;  // listsGen_ when built
  };
  PassList running_[kPassCount];
  uint64_t listsGen_ = 1;  // bumped whenever the lists may have to change
  uint64_t freed_ = 0;  // objects destroyed so far
  size_t unlinked_ = 0;  // destroyed objects not freed yet
  int destroyDepth_ = 0;  // destroying passes under way (an OnDestroy may change scenes)
  int passDepth_ = 0;
  void CollectRunning(Pass pass, std::vector<Component*>& out) const;
  size_t createdNotStarted_ = 0;  // components whose OnStart may still be due
  bool timedDestroys_ = false;    // some live object may be waiting for a timed Destroy
  uint64_t activityChanges_ = 1;  // objects shown or hidden, components enabled, disabled or created
  std::pair<uint64_t, uint64_t> idleStartAt_{};  // (hierarchy, activityChanges_) of a start pass that started nothing
  int buildDepth_ = 0;
  bool staging_ = false;
};
