/*
 * Gives five picture families empty bodies, so calling them adds nothing.
 */
#include "Art.h"
namespace artgen {
void AddIcons(Pictures&) {}
void AddControls(Pictures&) {}
void AddEffects(Pictures&) {}
void AddScenery(Pictures&) {}
void AddLettering(Pictures&) {}
}
