#include "CharacterMotor.h"

#include <stdexcept>

#include "PitchGeometry.h"

namespace sim {

using namespace pitch;

namespace {

void Add(b2Body* body, const b2Shape& shape, PartTag tag, uint16_t categoryBits, uint16_t maskBits, float friction,
         bool sensor = false) {
  b2FixtureDef def;
  def.shape = &shape;
  def.friction = friction;
  def.restitution = 0;
  def.density = 1;
  def.isSensor = sensor;
  def.filter.categoryBits = categoryBits;
  def.filter.maskBits = maskBits;
  def.userData.pointer = EncodeTag(tag);
  body->CreateFixture(&def);
}

}  // namespace

void CharacterMotor::Build(b2World& world, int index, Side side, PlayerKind kind, b2Vec2 feet, float scale) {
  world_ = &world;
  index_ = index;
  side_ = side;
  kind_ = kind;
  scale_ = scale;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = feet;
  def.fixedRotation = true;
  def.gravityScale = 2;
  body_ = world.CreateBody(&def);
  BuildFixtures();
}

void CharacterMotor::SetScale(float scale) {
  if (scale == scale_) return;
  scale_ = scale;
  while (b2Fixture* f = body_->GetFixtureList()) body_->DestroyFixture(f);
  BuildFixtures();
}

void CharacterMotor::BuildFixtures() {
  using namespace category;
  const float s = scale_;
  const int8_t me = int8_t(index_);
  const uint16_t solids = kGround | kGoal | kCharacter | kBall | kWall | kGoalLine;

  // The body box, slippery: the controller sets the running speed and the ground must not eat it.
  b2PolygonShape legs;
  legs.SetAsBox(kBodyWidth * s / 2, (kKneeY - kBodyBottom) * s / 2, {0, (kKneeY + kBodyBottom) * s / 2}, 0);
  Add(body_, legs, {Part::Legs, me}, kCharacter, solids, 0);
  // Above the knees the body is a little wider than the head: a ball it pops up rises clear of it.
  b2PolygonShape box;
  box.SetAsBox(kChestWidth * s / 2, (kBodyTop - kChestBottom) * s / 2, {0, (kBodyTop + kChestBottom) * s / 2}, 0);
  Add(body_, box, {Part::Body, me}, kCharacter, solids, 0);

  b2CircleShape skull;
  skull.m_p = {0, kHeadY * s};
  skull.m_radius = kHeadRadius * s;
  Add(body_, skull, {Part::Head, me}, kCharacter, solids, 0);

  // The head's reach and the kick zone ahead of the feet are not fixtures: MatchSim tests the ball
  // against them once a step (KickZoneTouches, HeadReachTouches), which costs far less than two
  // more trigger fixtures per character in the broad phase.

  b2PolygonShape space;
  // From the ankles to the shoulders, so a character lifted by the ball still keeps its room
  // and cannot come to sit on a ball lying beside the other one.
  space.SetAsBox(kPersonalSpace * s, 0.8f * s, {0, 1.0f * s}, 0);
  Add(body_, space, {Part::None, me}, kSpace, kSpace, 0);

  // The mass stays the character's whatever its size.
  b2MassData md;
  body_->GetMassData(&md);
  md.mass = kCharacterMass;
  md.I = 1;  // the body never turns
  body_->SetMassData(&md);
}

bool CharacterMotor::KickZoneTouches(b2Vec2 centre, float radius) const {
  return KickZoneTouches(centre, radius, kind_ == PlayerKind::Person ? kPersonKickReach : kComputerKickReach);
}

bool CharacterMotor::KickZoneTouches(b2Vec2 centre, float radius, float unscaledReach) const {
  // The zone: from the feet forward, up to knee height and a little more. Like a polygon in Box2D
  // it has a thin skin of b2_polygonRadius.
  const float s = scale_, reach = unscaledReach * s;
  const b2Vec2 feet = body_->GetPosition();
  const b2Vec2 mid{feet.x + forward() * reach / 2, feet.y + kKickZoneY * s};
  const b2Vec2 half{reach / 2, kKickZoneH * s / 2};
  const b2Vec2 q = centre - mid;
  const b2Vec2 d = q - b2Clamp(q, -half, half);
  const float r = radius + b2_polygonRadius;
  return b2Dot(d, d) < r * r;
}

bool CharacterMotor::HeadReachTouches(b2Vec2 centre, float radius) const {
  const float r = (kHeadRadius + kHeadReach) * scale_ + radius;
  const b2Vec2 d = centre - headCentre();
  return b2Dot(d, d) < r * r;
}

b2Vec2 CharacterMotor::headCentre() const {
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y + kHeadY * scale_};
}

namespace {

// The probe's overlap with the pitch's standing colliders, worked out directly: they are boxes
// (the ground, the crossbars) and edges (the nets' roofs and backs), never turned, and a polygon
// or an edge has a thin skin of b2_polygonRadius, as in Box2D's own overlap test.
float DistanceSquared(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
  const b2Vec2 ab = b - a;
  const float len2 = b2Dot(ab, ab);
  const float t = len2 > 0 ? b2Clamp(b2Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
  const b2Vec2 d = p - (a + t * ab);
  return b2Dot(d, d);
}

bool Touches(const StandingCollider& c, b2Vec2 at, float radius) {
  const float reach = radius + b2_polygonRadius;
  if (c.edge) return DistanceSquared(at, c.origin + c.a, c.origin + c.b) < reach * reach;
  // Axis-aligned boxes: the nearest point of the box's core.
  const b2Vec2 q = at - c.origin;
  const b2Vec2 d = q - b2Clamp(q, c.a, c.b);
  return b2Dot(d, d) < reach * reach;
}

}  // namespace

void StandingColliders::Add(const b2Fixture& f) {
  const b2Shape* shape = f.GetShape();
  StandingCollider c;
  c.box = f.GetAABB(0);
  c.origin = f.GetBody()->GetPosition();
  if (shape->GetType() == b2Shape::e_edge) {
    const auto* e = static_cast<const b2EdgeShape*>(shape);
    c.edge = true;
    c.a = e->m_vertex1;
    c.b = e->m_vertex2;
  } else if (shape->GetType() == b2Shape::e_polygon) {
    const auto* p = static_cast<const b2PolygonShape*>(shape);
    c.a = c.b = p->m_vertices[0];
    for (int32 i = 1; i < p->m_count; ++i) {
      c.a = b2Min(c.a, p->m_vertices[i]);
      c.b = b2Max(c.b, p->m_vertices[i]);
    }
  } else {
    return;
  }
  if (count_ == kCapacity) throw std::logic_error("more standing colliders than a pitch has");
  items_[count_++] = c;
}

bool CharacterMotor::ProbeGround(const StandingColliders& ground) const {
  const float radius = kind_ == PlayerKind::Person ? kPersonProbeRadius : kComputerProbeRadius;
  const b2Vec2 at = body_->GetPosition();
  b2AABB box;
  box.lowerBound = {at.x - radius, at.y - radius};
  box.upperBound = {at.x + radius, at.y + radius};
  for (const StandingCollider& c : ground)
    if (b2TestOverlap(box, c.box) && Touches(c, at, radius)) return true;
  return false;
}

}  // namespace sim
