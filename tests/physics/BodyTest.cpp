#include <cmath>

#include "PhysicsTestFixture.h"

// A ball shot at 40 m/s crosses 0.8 m per step; continuous collision still stops it at a wall
// 0.1 thick, whether the wall stands still or moves as a kinematic body (a character online).
TEST_F(PhysicsTest, FastBulletBallDoesNotTunnel) {
  for (bool kinematicWall : {false, true}) {
    SCOPED_TRACE(kinematicWall ? "kinematic wall" : "static wall");
    Engine::Get().Reset();
    GameObject& wall = StaticBox("Wall", {5, 0}, {0.1f, 4});
    if (kinematicWall) wall.AddComponent<Rigidbody2D>().SetKinematic(true);
    GameObject& ball = Ball("Ball", {0, 0}, 0.2f);
    Body(ball).SetBullet(true);
    Body(ball).SetGravityScale(0);
    Body(ball).SetVelocity({40, 0});
    auto& log = ball.AddComponent<ContactLog>();
    RunFrames(60);
    EXPECT_LT(ball.transform.position().x, 5);
    EXPECT_EQ(log.events.front(), "contact+Wall");
  }
}

TEST_F(PhysicsTest, ConstraintsHold) {
  struct Case {
    const char* name;
    unsigned constraints;
    bool xFixed, yFixed, rotationFixed;
  };
  for (const Case& c : {Case{"none", kConstraintsNone, false, false, false},
                        Case{"freeze x", kFreezePositionX, true, false, false},
                        Case{"freeze y", kFreezePositionY, false, true, false},
                        Case{"freeze rotation", kFreezeRotation, false, false, true},
                        Case{"freeze all", kFreezeAll, true, true, true}}) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    GameObject& body = Ball("Ball", {0, 0});
    Rigidbody2D& rb = Body(body);
    rb.SetConstraints(c.constraints);
    rb.SetVelocity({3, 2});
    rb.SetAngularVelocity(90);
    // Another ball thrown at it: a frozen body is not pushed along a frozen axis either.
    GameObject& thrown = Ball("Thrown", {-2, 0.1f});
    Body(thrown).SetGravityScale(0);
    Body(thrown).SetVelocity({20, 0});
    RunFrames(30);
    const Vec3 p = body.transform.position();
    EXPECT_EQ(p.x == 0, c.xFixed) << p.x;
    EXPECT_EQ(p.y == 0, c.yFixed) << p.y;
    EXPECT_EQ(body.transform.rotationZ() == 0, c.rotationFixed) << body.transform.rotationZ();
  }
}

// Forces and impulses act on the body's own mass (1 unless set), kept through a switch to
// kinematic and back.
TEST_F(PhysicsTest, ForcesActOnTheSetMass) {
  struct Case {
    const char* name;
    ForceMode2D mode;
    float mass;
    bool roundTripKinematic;
    Vec2 push;
    float expectedVy;
  };
  for (const Case& c : {Case{"pop upward", ForceMode2D::Force, 1, false, {0, 150}, 3},
                        Case{"heavy ball", ForceMode2D::Force, 2, false, {0, 150}, 1.5f},
                        Case{"impulse", ForceMode2D::Impulse, 2, false, {0, 4}, 2},
                        Case{"after kinematic and back", ForceMode2D::Impulse, 2, true, {0, 4}, 2}}) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    GameObject& ball = Ball("Ball", {0, 0}, 0.3f);
    Rigidbody2D& rb = Body(ball);
    rb.SetGravityScale(0);
    rb.SetMass(c.mass);
    RunFrames(1, Time::kPhysicsStep);  // shapes built
    if (c.roundTripKinematic) {
      rb.SetKinematic(true);
      rb.SetKinematic(false);
    }
    rb.AddForce(c.push, c.mode);
    RunFrames(1, Time::kPhysicsStep);
    EXPECT_NEAR(rb.velocity().y, c.expectedVy, 1e-4f);
  }
}

// A kick-off places the ball by setting its transform; the body follows and falls from there.
TEST_F(PhysicsTest, DynamicBodyPlacedByCodeFollows) {
  GameObject& ball = Ball("Ball", {0, 0});
  RunFrames(30);
  ball.transform.SetPosition({4, 10, 0});
  Body(ball).SetVelocity({0, 0});
  RunFrames(1, Time::kPhysicsStep);
  EXPECT_NEAR(ball.transform.position().x, 4, 1e-5f);
  EXPECT_NEAR(ball.transform.position().y, 10, 0.01f);
  EXPECT_NEAR(Body(ball).position().y, ball.transform.position().y, 1e-5f);
}

// Colliders on children are shapes of the body above them, placed through the child's transform,
// mirrored with a character turned round and scaled with it.
TEST_F(PhysicsTest, ChildCollidersAreShapesOfTheBodyAbove) {
  GameObject& character = Tagged("Player", {0, 0});
  character.AddComponent<Rigidbody2D>().SetGravityScale(0);
  character.transform.localEulerAngles = {0, 180, 0};  // faces left
  character.transform.localScale = {2, 2, 1};
  GameObject& head = CreateObject("Head", &character);
  head.transform.localPosition = {0, 1, 0};
  auto& headShape = head.AddComponent<CircleCollider2D>();
  headShape.radius = 0.25f;
  GameObject& foot = CreateObject("Foot", &character);
  auto& footShape = foot.AddComponent<BoxCollider2D>();
  footShape.offset = {1, 0};
  footShape.size = {0.2f, 0.2f};

  EXPECT_EQ(headShape.attachedRigidbody(), character.GetComponent<Rigidbody2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({0, 2.4f}, 0.05f), &headShape);  // radius 0.5 at (0, 2)
  EXPECT_EQ(Physics2D::OverlapCircle({-2, 0}, 0.05f), &footShape);   // offset mirrored and doubled
  EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.05f), nullptr);

  // The body carries its children's shapes when it moves.
  Body(character).SetVelocity({5, 0});
  RunFrames(30);  // 0.5 s
  EXPECT_NEAR(character.transform.position().x, 2.5f, 0.01f);
  EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.05f), &footShape);
}

TEST_F(PhysicsTest, NonFiniteValuesAreRefused) {
  GameObject& ball = Ball("Ball", {0, 0});
  Rigidbody2D& rb = Body(ball);
  rb.SetVelocity({1, 0});
  rb.SetVelocity({NAN, 0});
  rb.AddForce({INFINITY, 0});
  rb.SetMass(-1);
  ball.transform.localPosition.x = NAN;  // the body stays where it was
  RunFrames(10);
  EXPECT_EQ(rb.mass(), 1);
  EXPECT_TRUE(std::isfinite(rb.position().x));
  EXPECT_NEAR(rb.velocity().x, 1, 1e-5f);
}
