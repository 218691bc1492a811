// Grains by state are bits of a 64-bit mask; loops over a mask take its
// lowest set bit and clear it (m &= m - 1).
#pragma once

#include <cstdint>

namespace sprinz {

// The index of the lowest set bit; the mask must not be zero.
inline int lowestBit(std::uint64_t mask) { return __builtin_ctzll(mask); }

}  // namespace sprinz
