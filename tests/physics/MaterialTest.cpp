#include <algorithm>
#include <memory>

#include "PhysicsTestFixture.h"

namespace {

// Drops the ball from a height of 3 above the floor's top and returns the highest point it
// reaches after its first bounce.
float BounceHeight(GameObject& ball) {
  ball.transform.localPosition = {0, 3.75f, 0};  // placed by code, as a kick-off does
  ball.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  float apex = -1;
  bool bounced = false;
  for (int i = 0; i < 180; ++i) {
    Engine::Get().Frame(1.0f / 60);
    const float vy = ball.GetComponent<Rigidbody2D>()->velocity().y;
    if (vy > 0) bounced = true;
    if (bounced) apex = std::max(apex, ball.transform.position().y - 0.75f);
    if (bounced && vy < 0) break;
  }
  return apex;
}

}  // namespace

TEST_F(PhysicsTest, RaisedBouncinessActsOnTheNextBounce) {
  StaticBox("Ground", {0, 0}, {10, 1});
  GameObject& ball = Ball("Ball", {0, 3.75f});
  auto material = std::make_shared<PhysicsMaterial2D>(0.4f, 0.3f);
  ball.GetComponent<Collider2D>()->sharedMaterial = material;

  const float low = BounceHeight(ball);
  material->SetBounciness(0.8f);
  const float high = BounceHeight(ball);
  // The rebound height goes with the square of the bounciness: about 0.27 and 1.9.
  EXPECT_NEAR(low, 3 * 0.3f * 0.3f, 0.1f);
  EXPECT_NEAR(high, 3 * 0.8f * 0.8f, 0.2f);
}

// Losing grip while sliding: a contact that is already touching feels the change at once.
TEST_F(PhysicsTest, FrictionChangeActsOnATouchingContact) {
  StaticBox("Ground", {0, 0}, {100, 1});
  GameObject& block = Tagged("Block", {0, 0.75f});
  block.AddComponent<Rigidbody2D>().SetConstraints(kFreezeRotation);
  auto& box = block.AddComponent<BoxCollider2D>();
  box.size = {0.5f, 0.5f};
  auto material = std::make_shared<PhysicsMaterial2D>(0.0f, 0.0f);
  box.sharedMaterial = material;
  RunFrames(30);  // settle on the floor
  Body(block).SetVelocity({5, 0});
  RunFrames(30);
  EXPECT_NEAR(Body(block).velocity().x, 5, 0.05f);  // no grip: it slides on

  material->SetFriction(1);
  RunFrames(60);
  EXPECT_NEAR(Body(block).velocity().x, 0, 0.01f);
}

TEST_F(PhysicsTest, MaterialRefusesNonsense) {
  PhysicsMaterial2D m(0.4f, 0.7f);
  m.Set(-1, NAN);
  m.SetFriction(INFINITY);
  EXPECT_EQ(m.friction(), 0.4f);
  EXPECT_EQ(m.bounciness(), 0.7f);
}
