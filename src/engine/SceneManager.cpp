/*
 * Keeps scene builders by name and switches scenes only from Update; Load and LoadAsync just
 * record a request. A plain load clears the old scene and builds the new one in the same Update. A
 * background load is staged in one Update and activated in a later one, once allowSceneActivation
 * is set.
 */
#include "platform/SceneManager.h"

#include <cassert>

#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "platform/Log.h"

SceneManager& Scenes() {
  static SceneManager manager;
  return manager;
}

void SceneManager::Register(std::string name, Builder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

const SceneManager::Builder* SceneManager::Find(std::string_view name) const {
  for (auto& [n, b] : builders_)
    if (n == name) return &b;
  return nullptr;
}

bool SceneManager::IsRegistered(std::string_view name) const { return Find(name) != nullptr; }

void SceneManager::Load(std::string_view name) {
  if (!Find(name)) {
    DebugLog("scene \"" + std::string(name) + "\" is not registered; staying in \"" + active_ + "\"");
    assert(!"load of an unregistered scene");
    return;
  }
  // Of several loads before the next Update, the last one wins.
  pending_ = std::string(name);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->name_ = std::string(name);
  if (!Find(name)) {
    DebugLog("scene \"" + std::string(name) + "\" is not registered; background load ignored");
    assert(!"background load of an unregistered scene");
    // This handle is never stored in async_, so it never reaches done.
    return op;
  }
  // Only one background load is kept; the handle of a replaced one stops progressing.
  if (async_) World::Get().DiscardStaged();
  async_ = op;
  return op;
}

void SceneManager::Activate(const std::string& name, bool alreadyBuilt) {
  World& world = World::Get();
  world.ClearScene();
  active_ = name;
  if (alreadyBuilt) {
    world.ActivateStaged();
    return;
  }
  world.BeginBuild();
  (*Find(name))();
  world.EndBuild();
  Renderer().Preload(world.ArtInUse(false));
}

void SceneManager::Update() {
  if (!pending_.empty()) {
    std::string name;
    // Emptied before the builder runs, so a Load made while building is kept for the next Update.
    name.swap(pending_);
    if (async_) {  // a plain load overrides a background one
      World::Get().DiscardStaged();
      async_.reset();
    }
    Activate(name, false);
    return;
  }
  if (!async_) return;
  if (!async_->built_) {
    // Built in one go at the end of a frame, outside the world, so the current scene keeps
    // running and drawing until the activation is released.
    World& world = World::Get();
    world.BeginStaging();
    (*Find(async_->name_))();
    world.EndStaging();
    Renderer().Preload(world.ArtInUse(true));
    async_->built_ = true;
    async_->progress_ = 0.9f;
    return;
  }
  if (async_->allowSceneActivation) {
    // Moved out first, so a LoadAsync made during activation finds async_ empty and does not
    // discard the objects being activated.
    auto op = std::move(async_);
    Activate(op->name_, true);
    op->progress_ = 1;
    op->done_ = true;
  }
}

void SceneManager::Reset() {
  if (async_) World::Get().DiscardStaged();
  async_.reset();
  pending_.clear();
  active_.clear();
}
