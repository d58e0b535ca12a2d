/*
 * Destroys the whole game object it sits on, not just this component.
 */
#include "match/DestroyEffect.h"

void DestroyEffect::DestroyObj() { Destroy(&gameObject()); }
