#pragma once
// Builds the pitch and the ball into a physics world: the ground, the side walls and the ceiling,
// both goals (crossbar, net roof and back, the wall at the goal line that only characters meet,
// the net area that counts a goal, the trigger behind the goal), the cones of an obstacle layout,
// and the ball. Every simulation on this pitch builds it here, so they all play on the same one.
#include <box2d/box2d.h>

#include "CharacterMotor.h"

namespace sim {

// The ground, walls, ceiling, both goals and the obstacle's cones, in that order. `goalVariant`:
// 0 both goals normal, 1 the left goal low and the right one tall, 2 the other way round;
// `obstacle`: -1 none, otherwise a cone layout. The colliders a character can stand on are added
// to `standOn`.
void BuildPitchColliders(b2World& world, int goalVariant, int obstacle, StandingColliders& standOn);

// The ball at the kick-off spot, hidden (disabled) until it is put in play. Returns its one
// fixture; its body is the fixture's.
b2Fixture* BuildBallBody(b2World& world);

// The ball's grip: normal, or none for a moment after it touched a head or the crossbar.
void SetBallGrip(b2Fixture& ball, bool normal);

// The ball's flight, set after each step from where it is heading: a touch of drag on the way up,
// a heavier fall on the way down.
void ShapeBallFlight(b2Body& ball);

}  // namespace sim
