#pragma once
// The pitch and everything on it that the physics needs, in world units: x = 0 is the centre
// line, the ground's top is at y = -2.95. These numbers are the match's, not the art's: the
// pictures are drawn to fit them.
#include <cstddef>
#include <vector>

namespace sim::pitch {

inline constexpr float kGravity = -9.81f;
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;
inline constexpr float kDefaultFriction = 0.4f;  // a collider without a surface of its own
// Above this speed the ball moves more than half its radius in a step and could pass through a
// net's edge or a crossbar: the step then searches for the time of impact.
inline constexpr float kContinuousSpeed = 8;

// Characters.
inline constexpr float kCharacterX = 7.5f;        // kick-off spots at -7.5 and 7.5
inline constexpr float kCharacterY = -2.908148f;  // resting height of the feet
inline constexpr float kCharacterDropY = -2.5f;   // where a kick-off puts a character (it drops)
inline constexpr float kShadowY = -2.9f;          // the ground line shadows are drawn on
inline constexpr float kGroundTop = -2.95f;

// The goals: each one's mouth (the goal line) faces the centre; its frame reaches back to the wall.
inline constexpr float kGoalMouthX = 9.07f;
inline constexpr float kGoalWidth = 2.58f;
inline constexpr float kGoalHeight = 4.3f;
inline constexpr float kWallX = kGoalMouthX + kGoalWidth;  // side walls flush with the goals' backs
inline constexpr float kCeilingY = 7.9f;
inline constexpr float kGoalTargetX = kGoalMouthX + kGoalWidth / 2;  // the aiming point of a goal
// Goal variants: 0 both normal; 1 the left goal low and the right one tall; 2 the other way round.
inline constexpr float kTallGoal = 1.12f, kLowGoal = 0.88f;

// Goal parts, drawn for the left goal (mouth facing +x at the goal's origin on the ground line).
inline constexpr float kCrossbarX = -0.225f, kCrossbarY = 0.933f;  // y in goal heights
inline constexpr float kCrossbarW = 0.45f, kCrossbarH = 0.22f;
// The net's roof rises this far above the goal's height at its back (in goal heights), so a ball
// dropped onto it slides off quickly and lands clear of a head at the goal line.
inline constexpr float kRoofRise = 1.4f / kGoalHeight;
inline constexpr float kLineDepth = 0.7f;          // the whole ball is over the line in the net area
inline constexpr float kNetDepth = 0.62f;          // in goal widths, short of the sloping back
inline constexpr float kNetAreaY = 0.41f, kNetAreaH = 0.75f;  // in goal heights
inline constexpr float kBehindX = 0.35f, kBehindW = 1.1f, kBehindUp = 4.6f, kBehindH = 8.4f;

// The ball.
inline constexpr float kBallRadius = 0.34f;
inline constexpr float kBallMass = 0.5f;
inline constexpr float kBallFriction = 0.4f, kBallBounciness = 0.7f;
inline constexpr float kBallAngularDrag = 1;
inline constexpr float kKickOffX = 0, kKickOffY = 1.5f;
inline constexpr float kBallStartForce = 150;  // the upward pop when the ball first appears

// Character body, in the character's own frame before its scale (pivot at the feet, facing -x).
inline constexpr float kCharacterScale = 1.25f, kBigScale = 2;
inline constexpr float kCharacterMass = 6;
// The legs take a ball's bounce like any solid; the body above the knees pops a ball that
// touches it upward, and the round head above it sends that ball on.
inline constexpr float kBodyBottom = -0.0231f, kKneeY = 0.5f, kBodyTop = 1.2f, kBodyWidth = 0.66f;
inline constexpr float kHeadY = 1.95f, kHeadRadius = 0.72f, kHeadReach = 0.2f;
// The body above the knees is a little wider than the head: a ball it pops up rises clear of the
// head and comes down on it or beside it, instead of being caught under the head's rim and popped
// again and again against a person standing still. It starts high enough above the ground that
// a person's own ground shot from the shoe rises past its front edge.
inline constexpr float kChestBottom = 0.68f, kChestWidth = 2 * (kHeadRadius + 0.12f);
// The kick zones reach this far ahead of the feet, up to knee height and a little more. A
// person reaches a ball touching its shoe; the computer reaches farther. Together they reach
// less than the room two characters keep between them, so never both have the ball in reach.
inline constexpr float kPersonKickReach = 0.336f, kComputerKickReach = 1.2f;
inline constexpr float kKickZoneH = 1.25f, kKickZoneY = 0.6f;
// The room a character keeps from another (half of it, from its feet): other characters stop
// there, so the ball always fits between two heads and never sticks under them.
inline constexpr float kPersonalSpace = 1.04f;
inline constexpr bool kCharactersStopAtTheGoalLine = true;
inline constexpr float kPersonProbeRadius = 0.25f, kComputerProbeRadius = 0.2f;
// The computer's heading zone: a box this size centred at (x, kHeadZoneY) in its frame.
inline constexpr float kHeadZoneY = 3, kHeadZoneW = 1.4f, kHeadZoneH = 1.2f;

// Obstacles: cones standing on the ground, in the ball's way only.
inline constexpr float kConeWidth = 0.8f, kConeHeight = 1.2f;
inline constexpr int kObstacleLayouts = 8;
struct Cone {
  float x, scale;  // where it stands, and its size as a factor of the cone above
};
// The layouts 0..kObstacleLayouts-1, shared by the simulation and the match scene that draws them.
inline const std::vector<Cone>& ObstacleLayout(int i) {
  static const std::vector<std::vector<Cone>> layouts = {
      {{0, 1}},
      {{-2.5f, 1}, {2.5f, 1}},
      {{0, 1.5f}},
      {{-3, 1}, {0, 1}, {3, 1}},
      {{-4.5f, 1.2f}, {4.5f, 1.2f}},
      {{-1.5f, 0.8f}, {1.5f, 0.8f}},
      {{-3.5f, 1.4f}, {3.5f, 1.4f}},
      {{-4, 0.8f}, {-2, 0.8f}, {2, 0.8f}, {4, 0.8f}},
  };
  return layouts[size_t(i)];
}

}  // namespace sim::pitch
