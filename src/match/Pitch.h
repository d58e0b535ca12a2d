#pragma once
// The pitch's geometry as the scenes draw it (the match simulation's own numbers are in
// sim/PitchGeometry.h), and the layers of the scene's objects. World units; x = 0 is the centre line, the human's and the opponent's kick-off
// spots are at x = -7.5 and 7.5.
#include "platform/Types.h"

namespace pitch {

inline constexpr float kCharacterX = 7.5f;           // kick-off spots at -7.5 and 7.5
inline constexpr float kCharacterY = -2.908148f;     // a character's resting height (pivot at its feet)
inline constexpr float kShadowY = -2.9f;             // the ground line shadows are drawn on
inline constexpr float kGroundTop = -2.95f;          // top of the ground

// The goals: each one's mouth (the goal line) faces the centre; its frame reaches back to the wall.
inline constexpr float kGoalMouthX = 9.07f;
inline constexpr float kGoalWidth = 2.58f;
inline constexpr float kGoalHeight = 4.3f;
inline constexpr float kWallX = kGoalMouthX + kGoalWidth;  // side walls flush with the goals' backs
inline constexpr float kCeilingY = 7.9f;                   // keeps the ball on screen

// The ball.
inline constexpr float kBallRadius = 0.34f;
inline constexpr float kBallMass = 0.5f;
inline constexpr Vec3 kKickOffPoint{0, 1.5f, 0};
inline constexpr Vec3 kGoalEffectPoint{0, 3.4f, 0};

// The camera shows the whole pitch from wall to wall at 16:9 and widens to keep it at 4:3. The
// ground line sits this fraction of the view's height above its bottom edge, just above the
// on-screen controls; a taller screen shows more sky.
inline constexpr float kMinWorldWidth = 2 * kWallX + 0.36f;
inline constexpr float kCameraHalfHeight = kMinWorldWidth * 9 / 32;
inline constexpr float kGroundLineHeight = 0.18f;
inline constexpr float CameraCentreY(float halfHeight) { return kGroundTop + (1 - 2 * kGroundLineHeight) * halfHeight; }
inline constexpr float kCameraCentreY = CameraCentreY(kCameraHalfHeight);  // at 16:9

// Layers (GameObject::layer) of the scene's objects.
inline constexpr int kLayerCharacter = 9;
inline constexpr int kLayerBall = 10;
inline constexpr int kLayerGoal = 11;
inline constexpr int kLayerObstacle = 12;  // the "HARD" obstacles

}  // namespace pitch
