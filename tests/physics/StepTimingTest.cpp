#include "PhysicsTestFixture.h"

namespace {

struct StepCounter : Component {
  int steps = 0, frames = 0;
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override { ++frames; }
};

}  // namespace

// Over one second of frames, 50 physics steps run whatever the frame rate: the components' step
// callbacks and the world's steps alike (a free fall reaches g x 1 s only after 50 steps).
TEST_F(PhysicsTest, FiftyStepsPerSecondAtAnyFrameRate) {
  for (int fps : {60, 30}) {
    SCOPED_TRACE(fps);
    Engine::Get().Reset();
    auto& counter = CreateObject("counter").AddComponent<StepCounter>();
    GameObject& ball = Ball("Ball", {0, 100});
    RunFrames(fps, 1.0f / float(fps));
    EXPECT_EQ(counter.steps, 50);
    EXPECT_NEAR(Body(ball).velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball.transform.position().y, Body(ball).position().y, 1e-5f);
  }
}

TEST_F(PhysicsTest, NoStepRunsAtTimeScaleZero) {
  auto& counter = CreateObject("counter").AddComponent<StepCounter>();
  GameObject& ball = Ball("Ball", {0, 10});
  Time::SetTimeScale(0);
  RunFrames(60);
  EXPECT_EQ(counter.frames, 60);
  EXPECT_EQ(counter.steps, 0);
  EXPECT_EQ(Body(ball).velocity(), Vec2(0, 0));
  EXPECT_EQ(ball.transform.position().y, 10);
}
