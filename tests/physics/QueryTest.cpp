/*
 * Checks what circle queries find and which layers collide. The tests build a small scene with the
 * fixture, change a layer, transform or collider, and then ask Physics2D what covers a probe
 * point, often without running a frame in between, because a query has to see the scene as it is
 * at that moment. Two tests walk a table of cases; the second of them resets the engine for each
 * case, so that one change cannot leak into the next.
 */
#include <cmath>
#include <functional>

#include "PhysicsTestFixture.h"

namespace {

// These are layer indexes, while a query takes a bit mask, so they are shifted before use: layer 8
// becomes 1 << 8, which is 256.
constexpr int kGroundLayer = 8, kZoneLayer = 9;

}  // namespace

// The ground probe of a character: a small circle tested against a mask of layers.
TEST_F(PhysicsTest, OverlapCircleHonoursTheLayerMask) {
  GameObject& ground = StaticBox("Ground", {0, 0}, {4, 1});
  ground.layer = kGroundLayer;
  GameObject& zone = StaticBox("Zone", {10, 0}, {2, 2}, true);
  zone.layer = kZoneLayer;
  GameObject& plain = StaticBox("Plain", {-10, 0}, {2, 2});
  GameObject& hidden = StaticBox("Hidden", {20, 0}, {2, 2});
  hidden.layer = kGroundLayer;
  // Hidden lies on the ground layer and right under its probe, so being hidden is the one reason
  // for the query to miss it.
  hidden.Hide();

  struct Case {
    const char* name;
    Vec2 point;
    float radius;
    int mask;
    GameObject* expected;
  };
  // The ground's top is at y 0.5. A circle of radius 0.25 at y 0.7 reaches down to 0.45 and
  // overlaps it, while one at y 1.0 ends at 0.75 and misses. The boxes stand 10 apart, so a probe
  // reaches one of them at most and the mask alone decides the rest.
  const Case cases[] = {
      {"just above the ground, ground mask", {0, 0.7f}, 0.25f, 1 << kGroundLayer, &ground},
      {"too high above the ground", {0, 1.0f}, 0.25f, 1 << kGroundLayer, nullptr},
      {"ground under another mask", {0, 0.7f}, 0.25f, 1 << kZoneLayer, nullptr},
      {"every layer", {0, 0.7f}, 0.25f, Physics2D::kAllLayers, &ground},
      {"no layer", {0, 0.7f}, 0.25f, 0, nullptr},
      {"triggers count", {10, 0}, 0.1f, 1 << kZoneLayer, &zone},
      {"default layer", {-10, 0}, 0.1f, 1 << 0, &plain},
      {"two layers, one matching", {-10, 0}, 0.1f, (1 << 0) | (1 << kGroundLayer), &plain},
      {"hidden object", {20, 0}, 0.5f, 1 << kGroundLayer, nullptr},
      {"negative radius", {0, 0}, -1, Physics2D::kAllLayers, nullptr},
      {"point not a number", {NAN, 0}, 1, Physics2D::kAllLayers, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No frame has run yet, so the query itself has to bring the new colliders into the physics
    // world.
    Collider2D* hit = Physics2D::OverlapCircle(c.point, c.radius, c.mask);
    EXPECT_EQ(hit ? &hit->gameObject() : nullptr, c.expected);
  }
}

TEST_F(PhysicsTest, OverlapCircleSeesObjectsMovedThisFrame) {
  GameObject& ground = StaticBox("Ground", {0, 0}, {1, 1});
  // Lets the box be simulated at its old place first, so the queries below fail if they answer
  // from that earlier state.
  RunFrames(1);
  ground.transform.localPosition = {5, 0, 0};
  EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
  EXPECT_EQ(Physics2D::OverlapCircle({5, 0}, 0.1f), ground.GetComponent<Collider2D>());
  Ball("Ball", {5.3f, 0}, 0.5f);
  // The moved ground spans x 4.5 to 5.5 and the new ball 4.8 to 5.8, so a probe covering 5.1 to
  // 5.3 touches both, although no frame has run since either change.
  EXPECT_EQ(Physics2D::OverlapCircleAll({5.2f, 0}, 0.1f).size(), 2u);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
  GameObject& floor = StaticBox("Ground", {0, 0}, {10, 1});
  floor.layer = kGroundLayer;
  GameObject& ghost = Ball("Ghost", {0, 2});
  ghost.layer = 10;
  GameObject& ball = Ball("Ball", {2, 2});
  auto& floorLog = floor.AddComponent<ContactLog>();
  Physics2D::IgnoreLayerCollision(10, kGroundLayer);
  Physics2D::IgnoreLayerCollision(40, 0);  // refused, logged
  // Set as (10, 8) and read back as (8, 10): the order of the two layers must not matter.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGroundLayer, 10));
  RunFrames(60);
  // Free fall for one second drops the ghost by about 5, from y 2 to about -3, well below the
  // floor.
  EXPECT_LT(ghost.transform.position().y, -1);
  EXPECT_NEAR(ball.transform.position().y, 0.75f, 0.02f);
  // The log sits on the floor and must hold exactly one entry, so the ghost may not touch it and
  // the ball may not lift off again after landing.
  EXPECT_EQ(floorLog.events, std::vector<std::string>{"contact+Ball"});
}

// Settled objects are not synced again until something they depend on changes: each change
// below, made after the scene has been still for a while, must reach the shapes by the next query.
TEST_F(PhysicsTest, ShapesFollowChangesMadeAfterSettling) {
  struct Case {
    const char* name;
    std::function<void(GameObject& ball, GameObject& wall)> change;
    Vec2 probe;         // a point that only the changed shape covers...
    const char* found;  // ...and the tag the query finds there afterwards (null: nothing)
  };
  // The probes follow from the shapes. A radius of 1, or 0.25 scaled by 4, covers x 0.8, which the
  // original 0.25 does not. A half turn about y takes the offset 1 to -1. The wall is 4 by 1, so a
  // quarter turn lets it reach y 2 and cover 1.5, where it ended at 0.5 before.
  const Case cases[] = {
      {"ball radius grows", [](GameObject& b, GameObject&) { b.GetComponent<CircleCollider2D>()->radius = 1; },
       {0.8f, 0}, "Ball"},
      {"ball offset moves", [](GameObject& b, GameObject&) { b.GetComponent<CircleCollider2D>()->offset = {0, 1}; },
       {0, 1}, "Ball"},
      {"ball object scaled", [](GameObject& b, GameObject&) { b.transform.localScale = {4, 4, 1}; }, {0.8f, 0}, "Ball"},
      {"ball mirrored with an offset",
       [](GameObject& b, GameObject&) {
         b.GetComponent<CircleCollider2D>()->offset = {1, 0};
         b.transform.localEulerAngles.y = 180;
       },
       {-1, 0}, "Ball"},
      {"ball moved by code", [](GameObject& b, GameObject&) { b.transform.localPosition = {3, 3, 0}; }, {3, 3}, "Ball"},
      {"ball put under a moved parent",
       [](GameObject& b, GameObject&) {
         GameObject& holder = CreateObject("Holder");
         holder.transform.localPosition = {-3, 3, 0};
         // With false the ball keeps its local position of (0, 0), so it lands on the holder at
         // (-3, 3).
         b.transform.SetParent(&holder, false);
       },
       {-3, 3}, "Ball"},
      {"wall moved", [](GameObject&, GameObject& w) { w.transform.localPosition = {5, -2, 0}; }, {5, -2}, "Wall"},
      {"wall resized", [](GameObject&, GameObject& w) { w.GetComponent<BoxCollider2D>()->size = {2, 6}; },
       {5, 2.5f}, "Wall"},
      {"wall turned", [](GameObject&, GameObject& w) { w.transform.localEulerAngles.z = 90; }, {5, 1.5f}, "Wall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    // Without gravity the ball stays at the origin through the settling frames, which the probe
    // points count on.
    Physics2D::SetGravity({0, 0});
    GameObject& ball = Ball("Ball", {0, 0}, 0.25f);
    GameObject& wall = StaticBox("Wall", {5, 0}, {4, 1});
    RunFrames(30);
    // The probe must be empty beforehand, or finding the tag later would prove nothing about the
    // change.
    ASSERT_EQ(Physics2D::OverlapCircle(c.probe, 0.05f), nullptr);
    c.change(ball, wall);
    Collider2D* hit = Physics2D::OverlapCircle(c.probe, 0.05f);
    EXPECT_STREQ(hit ? hit->gameObject().tag.c_str() : nullptr, c.found);
    // Two frames last 0.033 s, longer than a physics step of 0.02 s, so at least one step runs and
    // would reveal an old pose being written back over the change.
    RunFrames(2);  // and through the steps after it
    hit = Physics2D::OverlapCircle(c.probe, 0.05f);
    EXPECT_STREQ(hit ? hit->gameObject().tag.c_str() : nullptr, c.found);
  }
}
