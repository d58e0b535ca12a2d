#pragma once
// Scenes are registered by name with a builder that creates their objects. Loading a scene
// replaces every object except those kept for the whole run; the swap happens at the end of the
// frame in which it was asked for. A background load builds the next scene, reports progress and
// holds at 0.9 until its activation is allowed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AsyncLoad {
 public:
  float progress() const { return progress_; }  // 0..0.9 while held, 1 once active
  bool isDone() const { return done_; }
  bool allowSceneActivation = false;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool built_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;

  void Register(std::string name, Builder builder);
  bool IsRegistered(std::string_view name) const;
  // Loads by name at the end of this frame. An unknown name is logged (and asserts in debug
  // builds); the current scene stays.
  void Load(std::string_view name);
  std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
  const std::string& activeScene() const { return active_; }

  // Called by the engine at the end of each frame.
  void Update();
  // Forgets the active scene and any pending load (tests, end of run).
  void Reset();

 private:
  void Activate(const std::string& name, bool alreadyBuilt);
  std::vector<std::pair<std::string, Builder>> builders_;
  std::string active_;
  std::string pending_;
  std::shared_ptr<AsyncLoad> async_;
  const Builder* Find(std::string_view name) const;
};

SceneManager& Scenes();
