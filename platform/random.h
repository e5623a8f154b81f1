// The one process-wide pseudo-random generator (mt19937) and the draws the game makes from it.
#pragma once
#include <cstdint>

namespace engine {

// Restarts the sequence; the same seed gives the same draws on every machine.
void seed_random(std::uint32_t seed);

// Uniform over [lo, hi); lo when the range is empty. The bounds are 64-bit so an inclusive int range
// [a, b] can be asked for as [a, b + 1) even at the int limits.
std::int64_t random_int(std::int64_t lo, std::int64_t hi);

// Uniform over [lo, hi] with both ends reachable: the unit draw takes the 2^24 + 1 evenly spaced
// values 0, 2^-24, ..., 1 (every one exact in float) and is mapped so that 0 gives lo and 1 gives hi.
// lo > hi is allowed and gives a value between them.
float random_float(float lo, float hi);

}  // namespace engine
