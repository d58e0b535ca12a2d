/*
 * Schedules the celebration's own object for removal three seconds after it starts.
 */
#include "match/GoalEffect.h"

void GoalEffect::OnStart() { Destroy(&gameObject(), 3); }
