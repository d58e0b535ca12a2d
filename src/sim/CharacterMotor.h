#pragma once
// The body every character shares, whoever drives it (a person, the computer, the training
// course): a dynamic body standing on its feet with legs, a body and a solid head, the head's
// slightly larger reach and a kick zone ahead of the feet (tested against the ball directly),
// and a ground probe. It runs,
// jumps, changes its gravity by how it moves, and grows for the double-size item.
#include <box2d/box2d.h>

#include <span>

#include "MatchConfig.h"

namespace sim {

// What a fixture is, kept in its user data so a contact knows what it touched.
enum class Part : uint8_t {
  None, Ground, Wall, Crossbar, NetRoof, NetBack, NetArea, Behind, Obstacle,
  Ball, Legs, Body, Head, HeadReach, KickZone,
};

struct PartTag {
  Part part = Part::None;
  int8_t player = -1;  // the character's index
  int8_t side = -1;    // a goal's side
};

inline uintptr_t EncodeTag(PartTag t) {
  return uintptr_t(uint8_t(t.part)) | uintptr_t(uint8_t(t.player + 1)) << 8 | uintptr_t(uint8_t(t.side + 1)) << 16;
}
inline PartTag DecodeTag(uintptr_t v) {
  return {Part(v & 0xFF), int8_t(int((v >> 8) & 0xFF) - 1), int8_t(int((v >> 16) & 0xFF) - 1)};
}
inline PartTag TagOf(const b2Fixture* f) { return DecodeTag(const_cast<b2Fixture*>(f)->GetUserData().pointer); }

// Collision categories: what touches what.
namespace category {
inline constexpr uint16_t kGround = 1, kGoal = 2, kCharacter = 4, kBall = 8, kObstacle = 16, kTrigger = 32,
                          kWall = 64, kGoalLine = 128, kSpace = 256;
}

// A static collider a character can stand on (the ground, a crossbar, a net's roof or back), copied
// out of the world when the pitch is built: the pitch never moves, and the ground probe then reads
// a few neighbouring lines instead of following each fixture to its proxy, body and shape.
struct StandingCollider {
  b2AABB box;      // the fixture's bounding box, as the broad phase has it
  b2Vec2 origin;   // its body's position (static bodies that never turn)
  b2Vec2 a, b;     // an edge's two ends in the body's frame, or a box's lower and upper corners
  bool edge = false;
};

// The standing colliders of one pitch (at most two per goal part and the ground).
class StandingColliders {
 public:
  static constexpr size_t kCapacity = 8;
  // Copies an edge or an axis-aligned box fixture of a static body; other shapes are never stood on.
  void Add(const b2Fixture& fixture);
  const StandingCollider* begin() const { return items_; }
  const StandingCollider* end() const { return items_ + count_; }
  size_t size() const { return count_; }

 private:
  StandingCollider items_[kCapacity];
  size_t count_ = 0;
};

class CharacterMotor {
 public:
  CharacterMotor() = default;
  CharacterMotor(const CharacterMotor&) = delete;
  CharacterMotor& operator=(const CharacterMotor&) = delete;

  void Build(b2World& world, int index, Side side, PlayerKind kind, b2Vec2 feet, float scale);
  // Rebuilds the shapes at a new scale, growing from the feet.
  void SetScale(float scale);
  float scale() const { return scale_; }
  void Place(b2Vec2 feet) { body_->SetTransform(feet, 0); }
  void SetEnabled(bool on) { body_->SetEnabled(on); }
  // Turns the character to look the way of `side`'s attack (its kick zone goes with it).
  void Face(Side side) { side_ = side; }
  bool enabled() const { return body_->IsEnabled(); }

  // Some ground or goal collider overlaps the probe circle at the feet. `ground` holds the static
  // colliders a character can stand on (the pitch never changes), so no world query is needed.
  bool ProbeGround(const StandingColliders& ground) const;
  void SetHorizontalVelocity(float vx) { body_->SetLinearVelocity({vx, body_->GetLinearVelocity().y}); }
  // A character that holds no run button stops within a few steps but still yields to a push,
  // instead of standing like a wall.
  // A released run button still stops the character within 0.1 s.
  void Brake() {
    const float vx = body_->GetLinearVelocity().x * kStandingBrake;
    SetHorizontalVelocity(vx > -kStopped && vx < kStopped ? 0 : vx);
  }
  static constexpr float kStandingBrake = 0.25f, kStopped = 0.05f;
  // A jump keeps a third of the horizontal speed.
  void Jump(float upward) { body_->SetLinearVelocity({body_->GetLinearVelocity().x / 3, upward}); }
  // Heavier on the way down, so jumps are quick and snappy.
  void UpdateGravity(bool grounded) {
    body_->SetGravityScale(grounded ? 2.0f : body_->GetLinearVelocity().y >= 0 ? 4.0f : 5.0f);
  }

  b2Body* body() const { return body_; }
  b2Vec2 feet() const { return body_->GetPosition(); }
  b2Vec2 velocity() const { return body_->GetLinearVelocity(); }
  float forward() const { return Forward(side_); }
  // The centre of the head in the world.
  b2Vec2 headCentre() const;
  // A ball (a circle) overlaps the kick zone ahead of the feet, or the head's reach, a little
  // larger than the head.
  bool KickZoneTouches(b2Vec2 centre, float radius) const;
  // The same with a kick zone `reach` long in the character's frame (the training course's
  // character reaches farther than a match's).
  bool KickZoneTouches(b2Vec2 centre, float radius, float reach) const;
  bool HeadReachTouches(b2Vec2 centre, float radius) const;

 private:
  void BuildFixtures();

  b2World* world_ = nullptr;
  b2Body* body_ = nullptr;
  int index_ = 0;
  Side side_ = Side::Left;
  PlayerKind kind_ = PlayerKind::Person;
  float scale_ = 1.25f;
};

}  // namespace sim
