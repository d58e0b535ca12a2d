#include "PhysicsTestFixture.h"

using Events = std::vector<std::string>;

TEST_F(PhysicsTest, LandingReportsTheContactToBothObjects) {
  GameObject& floor = StaticBox("Ground", {0, 0}, {10, 1});
  GameObject& ball = Ball("Ball", {0, 2});
  auto& floorLog = floor.AddComponent<ContactLog>();
  auto& ballLog = ball.AddComponent<ContactLog>();
  RunFrames(60);

  EXPECT_EQ(ballLog.events, Events{"contact+Ground"});
  EXPECT_EQ(floorLog.events, Events{"contact+Ball"});
  // Each side sees the normal pointing at the other and the other's velocity relative to its own.
  EXPECT_LT(ballLog.lastBegin.normal.y, -0.99f);
  EXPECT_GT(floorLog.lastBegin.normal.y, 0.99f);
  EXPECT_GT(ballLog.lastBegin.relativeVelocity.y, 3.0f);
  EXPECT_LT(floorLog.lastBegin.relativeVelocity.y, -3.0f);
  EXPECT_NEAR(ballLog.lastBegin.point.y, 0.5f, 0.05f);
  EXPECT_EQ(ballLog.lastBegin.collider, ball.GetComponent<Collider2D>());
  EXPECT_EQ(ballLog.lastBegin.otherCollider, floor.GetComponent<Collider2D>());
  EXPECT_NEAR(ball.transform.position().y, 0.75f, 0.02f);  // resting on the floor
}

TEST_F(PhysicsTest, FallingThroughATriggerReportsEnterAndLeaveToBoth) {
  GameObject& net = StaticBox("RightNet", {0, 0}, {4, 0.5f}, true);
  GameObject& ball = Ball("Ball", {0, 1});
  auto& netLog = net.AddComponent<ContactLog>();
  auto& ballLog = ball.AddComponent<ContactLog>();
  RunFrames(90);
  EXPECT_EQ(ballLog.events, (Events{"trigger+RightNet", "trigger-RightNet"}));
  EXPECT_EQ(netLog.events, (Events{"trigger+Ball", "trigger-Ball"}));
  EXPECT_LT(ball.transform.position().y, -2);  // a trigger stops nothing
}

// Bodies moved by hand as kinematic bodies (the online view) still enter and leave triggers,
// although Box2D never pairs two bodies that are not dynamic.
TEST_F(PhysicsTest, KinematicBodyMovedByHandReportsTriggers) {
  struct Case {
    const char* name;
    bool moverIsTrigger;
    bool zoneIsTrigger;
    bool zoneIsKinematic;
  };
  for (const Case& c : {Case{"solid through static trigger", false, true, false},
                        Case{"trigger over static solid", true, false, false},
                        Case{"solid through kinematic trigger", false, true, true}}) {
    SCOPED_TRACE(c.name);
    Engine::Get().Reset();
    GameObject& zone = StaticBox("Zone", {0, 0}, {1, 1}, c.zoneIsTrigger);
    if (c.zoneIsKinematic) zone.AddComponent<Rigidbody2D>().SetKinematic(true);
    GameObject& mover = Ball("Mover", {-3, 0});
    Body(mover).SetKinematic(true);
    mover.GetComponent<Collider2D>()->isTrigger = c.moverIsTrigger;
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& moverLog = mover.AddComponent<ContactLog>();

    for (int frame = 0; frame <= 60; ++frame) {
      mover.transform.localPosition.x = -3 + 0.1f * float(frame);  // to x = 3, across the zone
      RunFrames(1);
      if (frame == 30) {
        EXPECT_EQ(moverLog.events, Events{"trigger+Zone"});
      }
    }
    EXPECT_EQ(moverLog.events, (Events{"trigger+Zone", "trigger-Zone"}));
    EXPECT_EQ(zoneLog.events, (Events{"trigger+Mover", "trigger-Mover"}));
    EXPECT_NEAR(mover.transform.position().x, 3, 1e-4f);  // moved by hand only
    EXPECT_EQ(mover.transform.position().y, 0);
  }
}

namespace {

struct DestroyOnContact : Component {
  GameObject* victim = nullptr;
  void OnContactBegin(const Collision2D&) override { Destroy(victim); }
};

// Counts callbacks that reach its object once the object is on its way out.
struct LateCallCounter : Component {
  static inline int late = 0;
  void Count() { late += gameObject().destroyed(); }
  void OnContactBegin(const Collision2D&) override { Count(); }
  void OnContactEnd(const Collision2D&) override { Count(); }
  void OnTriggerBegin(Collider2D&) override { Count(); }
  void OnTriggerEnd(Collider2D&) override { Count(); }
};

}  // namespace

TEST_F(PhysicsTest, DestroyingInAContactCallbackIsSafe) {
  for (bool destroySelf : {true, false}) {
    SCOPED_TRACE(destroySelf ? "the ball destroys itself" : "the floor destroys the ball");
    Engine::Get().Reset();
    LateCallCounter::late = 0;
    GameObject& floor = StaticBox("Ground", {0, 0}, {10, 1});
    GameObject& ball = Ball("Ball", {0, 2});
    GameObject& other = Ball("Other", {1, 2});  // keeps touching the floor throughout
    ObjectRef ballRef = &ball;
    auto& killer = (destroySelf ? ball : floor).AddComponent<DestroyOnContact>();
    killer.victim = &ball;
    ball.AddComponent<LateCallCounter>();
    auto& floorLog = floor.AddComponent<ContactLog>();
    RunFrames(120, 1.0f / 30);  // two steps in some frames, before the end-of-frame removal
    EXPECT_FALSE(ballRef);
    EXPECT_EQ(LateCallCounter::late, 0);
    EXPECT_EQ(std::count(floorLog.events.begin(), floorLog.events.end(), "contact+Ball"), 1);
    EXPECT_EQ(std::count(floorLog.events.begin(), floorLog.events.end(), "contact-Ball"), 0);
    EXPECT_NEAR(other.transform.position().y, 0.75f, 0.02f);
  }
}

TEST_F(PhysicsTest, HiddenObjectStopsReportingAndComesBack) {
  GameObject& floor = StaticBox("Ground", {0, 0}, {10, 1});
  GameObject& ball = Ball("Ball", {0, 1});
  auto& floorLog = floor.AddComponent<ContactLog>();
  auto& ballLog = ball.AddComponent<ContactLog>();
  RunFrames(60);
  ASSERT_EQ(floorLog.events, Events{"contact+Ball"});

  // Hiding the resting ball ends the contact for the floor; the hidden ball hears nothing and
  // stays where it was.
  ball.Hide();
  RunFrames(60);
  EXPECT_EQ(floorLog.events, (Events{"contact+Ball", "contact-Ball"}));
  EXPECT_EQ(ballLog.events, Events{"contact+Ground"});
  EXPECT_NEAR(ball.transform.position().y, 0.75f, 0.02f);

  // A hidden trigger lets a ball through unreported.
  GameObject& zone = StaticBox("Zone", {20, 0}, {2, 2}, true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  zone.Hide();
  Ball("Faller", {20, 3});
  RunFrames(60);
  EXPECT_TRUE(zoneLog.events.empty());

  ball.Show();
  ball.transform.localPosition = {0, 2, 0};
  RunFrames(60);
  EXPECT_EQ(floorLog.events, (Events{"contact+Ball", "contact-Ball", "contact+Ball"}));
  EXPECT_EQ(ballLog.events, (Events{"contact+Ground", "contact+Ground"}));
}

// Growing a character (the double-size item) rebuilds its shapes while it touches the ground;
// that is no new contact.
TEST_F(PhysicsTest, RescalingATouchingBodyReportsNothingNew) {
  GameObject& floor = StaticBox("Ground", {0, 0}, {10, 1});
  GameObject& ball = Ball("Ball", {0, 1});
  auto& floorLog = floor.AddComponent<ContactLog>();
  RunFrames(60);
  ball.transform.localScale = {1.3f, 1.3f, 1};
  RunFrames(60);
  EXPECT_EQ(floorLog.events, Events{"contact+Ball"});
  EXPECT_NEAR(ball.transform.position().y, 0.5f + 0.25f * 1.3f, 0.02f);
}
