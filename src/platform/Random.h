#pragma once
// One engine-wide random generator, seedable so a headless run is repeatable.
#include <cstdint>

// A whole number from a to b, both included (a > b is read as the range b..a).
int RandomInt(int a, int b);
// A real number uniform on the closed interval [a, b].
float RandomFloat(float a, float b);
void SeedRandom(uint64_t seed);
