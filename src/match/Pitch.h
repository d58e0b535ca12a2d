#pragma once
// The pitch's geometry and physics layers, shared by the scene builder and the rules that place
// things on it. World units; x = 0 is the centre line, the human's and the opponent's kick-off
// spots are at x = -7.5 and 7.5.
namespace pitch {

inline constexpr float kCharacterX = 7.5f;           // kick-off spots at -7.5 and 7.5
inline constexpr float kCharacterY = -2.908148f;     // a character's resting height (pivot at its feet)
inline constexpr float kCharacterDropY = -2.5f;      // where a kick-off puts a character (it drops)
inline constexpr float kShadowY = -2.9f;             // the ground line shadows are drawn on
inline constexpr float kGroundTop = -2.95f;          // top of the ground collider
inline constexpr float kGoalMouthX = 9.7f;           // the goal line at each end
inline constexpr float kWallX = 12.0f;               // side walls behind the goals
inline constexpr float kCeilingY = 10.0f;
inline constexpr float kCameraHalfHeight = 6.2f;
inline constexpr float kCameraCentreY = 2.2f;
inline constexpr float kMinWorldWidth = 23.4f;       // both goals stay on screen at 4:3

// Physics layers (GameObject::layer) and their masks.
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerGround = 8;
inline constexpr int kLayerCharacter = 9;
inline constexpr int kLayerBall = 10;
inline constexpr int kLayerGoal = 11;
inline constexpr int kGroundMask = (1 << kLayerGround) | (1 << kLayerGoal);  // what a ground probe stands on

}  // namespace pitch
