// One headless engine frame of a busy scene: 300 active objects with a trivial per-frame
// behaviour, 20 of them balls bouncing inside a closed box.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/PhysicsSystem.h"
#include "platform/Physics2D.h"
#include "platform/SceneObjects.h"

namespace {

// Gives every object some per-frame work small enough that the cost of calling it dominates.
struct Spinner : Component {
  float angle = 0;
  void OnFrame() override { angle += 1; }
};

void Wall(Vec2 position, Vec2 size) {
  GameObject& wall = CreateObject("Wall");
  wall.transform.localPosition = {position.x, position.y, 0};
  wall.AddComponent<BoxCollider2D>().size = size;
}

// The balls start well within the walls, at x from -8 to 7.2 and y from -2 to 2.
void BuildScene() {
  Wall({0, -5}, {20, 1});
  Wall({0, 5}, {20, 1});
  Wall({-10, 0}, {1, 10});
  Wall({10, 0}, {1, 10});
  auto bouncy = std::make_shared<PhysicsMaterial2D>(0.2f, 0.9f);
  for (int i = 0; i < 300; ++i) {
    GameObject& obj = CreateObject("Object");
    obj.AddComponent<Spinner>();
    // Only the first 20 objects go on to get a body and collider; the other 280 just spin.
    if (i >= 20) continue;
    obj.transform.localPosition = {-8.0f + 0.8f * float(i), float(i % 5) - 2, 0};
    auto& rb = obj.AddComponent<Rigidbody2D>();
    // Sideways speeds run from -3 to 3 so the paths differ: ball 8 starts at (-1.6, 1) with
    // velocity (-2, 4).
    rb.SetVelocity({float(i % 7) - 3, 4});
    auto& circle = obj.AddComponent<CircleCollider2D>();
    circle.radius = 0.3f;
    circle.sharedMaterial = bouncy;
  }
}

// The engine is shared by the whole process and this function runs many times, so it resets the
// scene at both ends and removes the system it added.
void BM_EngineFrame(benchmark::State& state) {
  Engine& engine = Engine::Get();
  engine.AddSystem(&PhysicsSystem::Get());
  engine.Reset();
  BuildScene();
  for (int i = 0; i < 120; ++i) engine.Frame(1.0f / 60);  // settle into steady bouncing
  for (auto _ : state) engine.Frame(1.0f / 60);
  engine.Reset();
  engine.RemoveSystem(&PhysicsSystem::Get());
}

}  // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
