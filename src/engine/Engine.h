#pragma once
// The game loop. One Frame() runs, in order: input events (UI pointers and keys), physics steps
// every 0.02 s of scaled time, OnFrame, resumed timed sequences, tweens and animation, end-of-frame
// destruction and scene changes, rendering, and the end-of-frame hook (the profile flush).
#include <functional>
#include <vector>

// A part of the engine that takes part in the frame (physics, UI events, tweens, rendering, audio).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void ProcessInput() {}
  virtual void PhysicsStep(float /*step*/) {}
  virtual void Update(float /*scaledDelta*/, float /*unscaledDelta*/) {}  // after sequences
  virtual void Render() {}
  virtual void Reset() {}  // back to a fresh state (tests, end of run)
};

class Engine {
 public:
  static Engine& Get();

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Runs one frame that took realDelta seconds of real time (clamped to 1/3 s).
  void Frame(float realDelta);
  // Draws the current state once more without advancing anything (no Present): what a frame's
  // render phase does.
  void Render();

  // Lifecycle notifications from the platform: components get OnPause/OnFocus, then the
  // lifecycle hook runs (the profile flush).
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();

  std::function<void()> endOfFrameHook;
  std::function<void()> lifecycleHook;

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // The frame-rate cap asked for by the game (the real loop honours it).
  int targetFrameRate = 60;

  // Destroys every object, resets time and every system (tests, end of run).
  void Reset();

  // Time state, read through Time::.
  float delta = 0, unscaledDelta = 0, timeScale = 1;
  double scaledTime = 0, realTime = 0;
  long frame = 0;
  float physicsAccumulator = 0;
  int physicsStepsLastFrame = 0;

 private:
  std::vector<EngineSystem*> systems_;
  bool quitRequested_ = false;
};
