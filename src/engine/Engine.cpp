/*
 * Advances the whole game by one frame at a time and backs the static Time and random-number
 * functions. Frame fixes the time deltas first, then takes the world and the registered systems
 * through input, physics, updates, scene changes and drawing. Time reads the same Engine
 * singleton, so scripts and systems share one clock. The random functions share a separate
 * generator, which Reset leaves alone.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <random>

#include "engine/RenderDevice.h"
#include "engine/World.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

// Registration order is the order systems run in within each phase; adding one twice has no
// effect. The engine keeps plain pointers, so a system must be removed before it is destroyed.
void Engine::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Frame(float realDelta) {
  World& world = World::Get();
  ++frame;
  // The clamp limits how many physics steps a long stall can trigger.
  unscaledDelta = std::clamp(realDelta, 0.0f, Time::kMaxFrameTime);
  delta = unscaledDelta * timeScale;
  realTime += unscaledDelta;
  scaledTime += delta;

  for (EngineSystem* s : systems_) s->ProcessInput();
  world.StartPending();

  // The remainder carries over: from empty, a delta of 0.05 runs two 0.02 steps and leaves 0.01.
  physicsAccumulator += delta;
  physicsStepsLastFrame = 0;
  // A small tolerance keeps 50 steps per second exact when frame times are rounded floats.
  while (physicsAccumulator >= Time::kPhysicsStep - 1e-6f) {
    physicsAccumulator -= Time::kPhysicsStep;
    ++physicsStepsLastFrame;
    world.PhysicsStep();
    for (EngineSystem* s : systems_) s->PhysicsStep(Time::kPhysicsStep);
  }
  // The tolerance can let the last subtraction end just below zero.
  if (physicsAccumulator < 0) physicsAccumulator = 0;

  world.Frame();
  world.ResumeSequences();
  for (EngineSystem* s : systems_) s->Update(delta, unscaledDelta);
  world.EndOfFrame(delta);
  Scenes().Update();
  // A scene shown this frame, and whatever was made during it, starts before it is first drawn:
  // drawn unstarted, a screen would show for one frame every panel its start hides.
  world.StartPending();
  Render();
  Renderer().Present();
  if (endOfFrameHook) endOfFrameHook();
}

void Engine::Render() {
  for (EngineSystem* s : systems_) s->Render();
}

void Engine::NotifyPause(bool paused) {
  World::Get().Pause(paused);
  if (lifecycleHook) lifecycleHook();
}

void Engine::NotifyFocus(bool focused) {
  World::Get().Focus(focused);
  if (lifecycleHook) lifecycleHook();
}

void Engine::NotifyQuit() {
  quitRequested_ = true;
  if (lifecycleHook) lifecycleHook();
}

// Registered systems and both hooks stay in place.
void Engine::Reset() {
  Scenes().Reset();
  World::Get().Clear();
  for (EngineSystem* s : systems_) s->Reset();
  delta = unscaledDelta = 0;
  timeScale = 1;
  scaledTime = realTime = 0;
  frame = 0;
  physicsAccumulator = 0;
  quitRequested_ = false;
  targetFrameRate = 60;
}

// ---- Time ----

float Time::deltaTime() { return Engine::Get().delta; }
float Time::unscaledDeltaTime() { return Engine::Get().unscaledDelta; }
double Time::time() { return Engine::Get().scaledTime; }
double Time::realtime() { return Engine::Get().realTime; }
long Time::frameCount() { return Engine::Get().frame; }
float Time::timeScale() { return Engine::Get().timeScale; }
// Negative scales become 0. A change during a frame reaches delta only in the next one.
void Time::SetTimeScale(float scale) { Engine::Get().timeScale = std::max(0.0f, scale); }

// ---- Random ----

static std::mt19937_64& Generator() {
  static std::mt19937_64 gen(std::random_device{}());
  return gen;
}

// Both ends are included, and reversed bounds are swapped.
int RandomInt(int a, int b) {
  if (a > b) std::swap(a, b);
  return std::uniform_int_distribution<int>(a, b)(Generator());
}

float RandomFloat(float a, float b) {
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  // uniform_real_distribution is half-open; nextafter closes the interval at b.
  return std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(Generator());
}

void SeedRandom(uint64_t seed) { Generator().seed(seed); }
