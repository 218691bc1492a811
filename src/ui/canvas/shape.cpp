#include "ui/canvas/shape.h"

#include <cmath>

namespace sprinz {

int truncateCoordinate(double value) {
    // Far beyond any canvas, yet far from overflowing when moved by an origin.
    constexpr double kLimit = 1 << 28;
    if (std::isnan(value)) return 0;
    if (value > kLimit) return static_cast<int>(kLimit);
    if (value < -kLimit) return -static_cast<int>(kLimit);
    return static_cast<int>(value);
}

}  // namespace sprinz
