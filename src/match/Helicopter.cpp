/*
 * Moves its object left by speed times frame time, independent of frame rate.
 */
#include "match/Helicopter.h"

#include "platform/Time.h"

void Helicopter::OnFrame() { transform().localPosition.x -= speed * Time::deltaTime(); }
