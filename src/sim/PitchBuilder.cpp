#include "PitchBuilder.h"

#include "CharacterMotor.h"
#include "PitchGeometry.h"

namespace sim {

using namespace pitch;

namespace {

// Collects the colliders a character's feet can stand on as they are added.
class Builder {
 public:
  Builder(b2World& world, StandingColliders& standOn) : world_(world), standOn_(standOn) {}

  b2Body* StaticBody(b2Vec2 at = {0, 0}) {
    b2BodyDef def;
    def.position = at;
    return world_.CreateBody(&def);
  }

  b2Fixture* AddFixture(b2Body* body, const b2Shape& shape, PartTag tag, uint16_t cat, uint16_t mask,
                        float friction = kDefaultFriction, float restitution = 0, bool sensor = false) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = sensor;
    def.filter.categoryBits = cat;
    def.filter.maskBits = mask;
    def.userData.pointer = EncodeTag(tag);
    b2Fixture* f = body->CreateFixture(&def);
    // What a character's feet can stand on: the ground and the goals' solid parts.
    if (!sensor && (cat & (category::kGround | category::kGoal))) standOn_.Add(*f);
    return f;
  }

  static b2PolygonShape Box(b2Vec2 centre, b2Vec2 size) {
    b2PolygonShape box;
    box.SetAsBox(size.x / 2, size.y / 2, centre, 0);
    return box;
  }

  static b2EdgeShape Edge(b2Vec2 a, b2Vec2 b) {
    b2EdgeShape e;
    e.SetTwoSided(a, b);
    return e;
  }

  void BuildPitch(int goalVariant, int obstacle) {
    using namespace category;
    const uint16_t everything = 0xFFFF & ~kTrigger;
    b2Body* bounds = StaticBody();
    AddFixture(bounds, Box({0, kGroundTop - 1}, {2 * kWallX + 4, 2}), {Part::Ground}, kGround, everything);
    for (float side : {-1.0f, 1.0f})
      AddFixture(bounds, Box({side * (kWallX + 0.5f), (kGroundTop + kCeilingY) / 2}, {1, kCeilingY - kGroundTop + 2}),
                 {Part::Wall}, kWall, everything);
    AddFixture(bounds, Box({0, kCeilingY + 0.5f}, {2 * kWallX + 2, 1}), {Part::Wall}, kWall, everything);

    const float left = goalVariant == 1 ? kLowGoal : goalVariant == 2 ? kTallGoal : 1;
    const float right = goalVariant == 1 ? kTallGoal : goalVariant == 2 ? kLowGoal : 1;
    BuildGoal(Side::Left, left);
    BuildGoal(Side::Right, right);

    if (obstacle >= 0 && obstacle < kObstacleLayouts) {
      b2Body* cones = StaticBody();
      for (const Cone& c : ObstacleLayout(obstacle)) {
        // The cone's two slanted sides; the ball glances off them.
        const float hw = kConeWidth / 2 * 0.85f * c.scale, hh = kConeHeight / 2 * c.scale;
        const b2Vec2 o{c.x, kGroundTop + hh};
        const b2Vec2 p[] = {{o.x - hw, o.y - hh}, {o.x - 0.08f * c.scale, o.y + hh * 0.9f},
                            {o.x + 0.08f * c.scale, o.y + hh * 0.9f}, {o.x + hw, o.y - hh}};
        for (int i = 0; i < 3; ++i)
          AddFixture(cones, Edge(p[i], p[i + 1]), {Part::Obstacle}, kObstacle, kBall);
      }
    }
  }

  // One goal: its parts are given as for the left goal (mouth facing +x at the goal's origin on
  // the ground line) and mirrored for the right one.
  void BuildGoal(Side side, float heightScale) {
    using namespace category;
    const float m = side == Side::Left ? 1.0f : -1.0f;  // mirror
    const float ox = -m * kGoalMouthX, oy = kGroundTop;
    const float w = kGoalWidth, h = kGoalHeight * heightScale;
    auto at = [&](float x, float y) { return b2Vec2{ox + m * x, oy + y}; };
    auto box = [&](float x, float y, float bw, float bh) { return Box(at(x, y), {bw, bh}); };
    const int8_t sd = int8_t(side);
    const uint16_t solids = kCharacter | kBall;
    b2Body* goal = StaticBody();

    // The front end of the crossbar, where a high shot clips it.
    AddFixture(goal, box(kCrossbarX, kCrossbarY * h, kCrossbarW, kCrossbarH * heightScale), {Part::Crossbar, -1, sd},
               kGoal, solids);
    // The net's roof is slippery and slopes down towards the pitch over the crossbar, steeply enough
    // that a ball landing on it slides off at once and clears a head at the goal line instead of
    // rolling off slowly onto it and being knocked back up.
    AddFixture(goal, Edge(at(-w - 0.2f, (1 + kRoofRise) * h), at(0.05f, 0.975f * h)),
               {Part::NetRoof, -1, sd}, kGoal, solids, 0, 0);
    // The back of the net follows the sloping rear stanchion.
    AddFixture(goal, Edge(at(-0.945f * w, 0), at(-0.67f * w, 0.94f * h)), {Part::NetBack, -1, sd}, kGoal, solids);
    // Characters stop at the goal line: a character inside the net would pin the ball there.
    if (kCharactersStopAtTheGoalLine)
      AddFixture(goal, box(-0.1f, (kCrossbarY * h - kCrossbarH) / 2, 0.2f, kCrossbarY * h - kCrossbarH),
                 {Part::Wall, -1, sd}, kGoalLine, kCharacter, 0);
    // The whole ball is over the line once it touches this area.
    const float netDepth = kNetDepth * w;
    AddFixture(goal, box(-(kLineDepth + netDepth) / 2, kNetAreaY * h, netDepth - kLineDepth, kNetAreaH * h),
               {Part::NetArea, -1, sd}, kTrigger, kBall, 0, 0, true);
    // A ball flying over the goal towards the wall stops there and drops onto the roof.
    AddFixture(goal, box(-w + kBehindX, (kGoalHeight + kBehindUp) * heightScale, kBehindW, kBehindH * heightScale),
               {Part::Behind, -1, sd}, kTrigger, kBall, 0, 0, true);
  }

 private:
  b2World& world_;
  StandingColliders& standOn_;
};

}  // namespace

void BuildPitchColliders(b2World& world, int goalVariant, int obstacle, StandingColliders& standOn) {
  Builder(world, standOn).BuildPitch(goalVariant, obstacle);
}

b2Fixture* BuildBallBody(b2World& world) {
  using namespace category;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = {kKickOffX, kKickOffY};
  def.bullet = true;  // a fire shot must not pass through a crossbar, a net or a head
  def.angularDamping = kBallAngularDrag;
  def.linearDamping = 0.1f;
  def.enabled = false;  // hidden until the kick-off
  b2Body* ball = world.CreateBody(&def);
  b2CircleShape circle;
  circle.m_radius = kBallRadius;
  b2FixtureDef fd;
  fd.shape = &circle;
  fd.density = 1;
  fd.friction = kBallFriction;
  fd.restitution = kBallBounciness;
  fd.filter.categoryBits = kBall;
  fd.filter.maskBits = 0xFFFF;
  fd.userData.pointer = EncodeTag({Part::Ball});
  b2Fixture* fixture = ball->CreateFixture(&fd);
  b2MassData md;
  ball->GetMassData(&md);
  md.I *= kBallMass / md.mass;
  md.mass = kBallMass;
  ball->SetMassData(&md);
  return fixture;
}

void SetBallGrip(b2Fixture& ball, bool normal) {
  const float friction = normal ? kBallFriction : 0;
  if (ball.GetFriction() == friction) return;
  ball.SetFriction(friction);
  for (b2ContactEdge* e = ball.GetBody()->GetContactList(); e; e = e->next) e->contact->ResetFriction();
}

void ShapeBallFlight(b2Body& ball) {
  if (ball.GetLinearVelocity().y >= 0) {
    ball.SetLinearDamping(0.1f);
    ball.SetGravityScale(1);
  } else {
    ball.SetLinearDamping(0);
    ball.SetGravityScale(1.25f);
  }
}

}  // namespace sim
