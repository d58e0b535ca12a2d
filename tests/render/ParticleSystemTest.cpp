// Particles are emitted, age, move and die on game time; emitters follow their object.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {

// The tests configure emitters, step the engine at sixty frames a second and read the live
// particles back. An emitter from MakeEmitter is already playing, so tests that need an exact
// burst call Stop, set the fields and then call Play, which emits the burst at once. Tests of the
// steady rate let frames build up the particles instead.
constexpr float kFrame = 1.0f / 60;

void RunFor(float seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
  // 0.25 s gives 15.5, cut to 15 frames.
  for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) Engine::Get().Frame(kFrame);
}

class ParticleSystemTest : public RenderTest {
 protected:
  ParticleSystem& MakeEmitter(Vec3 at = {}, float rotationY = 0) {
    GameObject& obj = CreateObject("Effect");
    // The transform is set before the component is added, since the emitter starts playing on
    // creation.
    obj.transform.localPosition = at;
    obj.transform.localEulerAngles = {0, rotationY, 0};
    auto& p = obj.AddComponent<ParticleSystem>();
    return p;
  }
};

TEST_F(ParticleSystemTest, BurstAgesAndDies) {
  ParticleSystem& p = MakeEmitter({2, 1, 0});
  p.Stop();
  p.emissionRate = 0;
  p.burstCount = 5;
  p.lifetime = 0.5f;
  // A zero cone and equal speed limits leave no spread, so the position can be predicted: from y =
  // 1, 2 units/s for 0.25 s reaches 1.5.
  p.direction = 90, p.coneAngle = 0, p.minSpeed = p.maxSpeed = 2;
  p.startSize = 1, p.endSize = 0;
  p.Play();
  ASSERT_EQ(p.particleCount(), 5);
  EXPECT_EQ(p.particles()[0].position, Vec2(2, 1));

  RunFor(0.25f);
  ASSERT_EQ(p.particleCount(), 5);
  const auto& first = p.particles()[0];
  EXPECT_NEAR(first.age, 0.25f, 1e-4);
  EXPECT_NEAR(first.position.x, 2, 1e-4);
  EXPECT_NEAR(first.position.y, 1.5f, 1e-3);  // straight up at 2 units/s
  // Age 0.25 s is half the 0.5 s lifetime, so the size is halfway from 1 to 0.
  EXPECT_NEAR(p.SizeAt(first), 0.5f, 1e-3);
  EXPECT_NEAR(p.ColorAt(first).a, 0.5f, 1e-3);

  RunFor(0.25f);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlayingOnly) {
  ParticleSystem& p = MakeEmitter();
  p.emissionRate = 30;
  // Longer than the two seconds run below, so no particle dies and the count equals the number
  // emitted.
  p.lifetime = 10;
  RunFor(1);
  EXPECT_NEAR(p.particleCount(), 30, 1);
  p.Stop();
  EXPECT_FALSE(p.isPlaying());
  const int count = p.particleCount();
  RunFor(1);
  EXPECT_EQ(p.particleCount(), count);  // live particles stay, no new ones
  p.Clear();
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, NonLoopingEmitterStopsAfterItsDuration) {
  ParticleSystem& p = MakeEmitter();
  p.loop = false;
  p.duration = 0.5f;
  p.emissionRate = 20;
  p.lifetime = 10;
  p.Play();
  RunFor(1);
  EXPECT_FALSE(p.isPlaying());
  // 20 per second for the 0.5 s duration makes 10, although the run lasts twice as long.
  EXPECT_NEAR(p.particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, NothingMovesAtTimeScaleZero) {
  ParticleSystem& p = MakeEmitter();
  p.emissionRate = 60;
  p.lifetime = 0.2f;
  p.gravity = {0, -9.8f};
  // Shorter than the 0.2 s lifetime, so the first particles are still alive when time stops.
  RunFor(0.1f);
  const auto before = p.particles();
  ASSERT_FALSE(before.empty());
  Time::SetTimeScale(0);
  RunFor(1);
  ASSERT_EQ(p.particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(p.particles()[i].age, before[i].age);
    EXPECT_EQ(p.particles()[i].position, before[i].position);
  }
  Time::SetTimeScale(1);
  RunFor(0.3f);
  for (const auto& q : p.particles()) EXPECT_LT(q.age, 0.2f);  // the old ones died
}

TEST_F(ParticleSystemTest, GravityBendsTheFlight) {
  ParticleSystem& p = MakeEmitter();
  p.Stop();
  p.burstCount = 1, p.emissionRate = 0, p.lifetime = 5;
  p.direction = 0, p.coneAngle = 0, p.minSpeed = p.maxSpeed = 1;
  p.gravity = {0, -10};
  p.Play();
  RunFor(0.5f);
  // Gravity of -10 over 0.5 s adds -5 to the vertical speed and leaves the horizontal speed at 1.
  EXPECT_NEAR(p.particles()[0].velocity.y, -5, 1e-3);
  EXPECT_NEAR(p.particles()[0].velocity.x, 1, 1e-4);
  EXPECT_LT(p.particles()[0].position.y, 0);
}

TEST_F(ParticleSystemTest, MirroredEmitterShootsTheOtherWay) {
  for (float rotationY : {0.0f, 180.0f}) {
    ParticleSystem& p = MakeEmitter({}, rotationY);
    p.Stop();
    p.burstCount = 3, p.emissionRate = 0;
    // A narrow cone about direction 0 keeps each particle on one side, so the sign of velocity.x
    // is enough to tell the mirrored emitter.
    p.direction = 0, p.coneAngle = 20;
    p.Play();
    for (const auto& q : p.particles()) EXPECT_EQ(q.velocity.x > 0, rotationY == 0) << rotationY;
  }
}

TEST_F(ParticleSystemTest, PlaysOnCreationUnlessTold) {
  ParticleSystem& p = MakeEmitter();
  EXPECT_TRUE(p.isPlaying());
  GameObject& quiet = CreateObject("Quiet");
  // Hidden first, so that playOnAwake can be cleared before Show wakes the emitter; on a visible
  // object it would already be playing.
  quiet.Hide();
  auto& q = quiet.AddComponent<ParticleSystem>();
  q.playOnAwake = false;
  quiet.Show();
  EXPECT_FALSE(q.isPlaying());
}

}  // namespace
