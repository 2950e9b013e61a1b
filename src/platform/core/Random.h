#pragma once
#include <cstdint>

namespace platform {

// The app's one source of random draws; seeding it makes a whole run repeatable.
void seedRandom(std::uint64_t seed);

// A whole number drawn uniformly from lo to hi, both included (hi < lo swaps them).
int randomInt(int lo, int hi);

// A real number drawn uniformly from [0, 1).
double randomReal();

}  // namespace platform
