// The grain random generator: one 64-bit linear congruential state shared by
// every effect instance in the module.
#pragma once

#include <cstdint>

namespace sprinz {

namespace grain_random {

// Where the first draw takes its seed from (the millisecond tick count).
using SeedSource = std::uint32_t (*)();
void setSeedSource(SeedSource source);

// Starts the sequence from `state`, as if the first draw had taken it.
void seed(std::uint64_t state);

// The state the next draw starts from, so a run can be replayed from here.
std::uint64_t state();

// The next number in [0, 1).
double next();

// 1 - 2r for the next draw r: a value in (-1, 1].
inline double nextBipolar() { return 1.0 - 2.0 * next(); }

}  // namespace grain_random

}  // namespace sprinz
