// A colour as the drawing primitives and colour resources hold it: four
// bytes red, green, blue and alpha (the opacity, 255 opaque), in that order.
#pragma once

#include <cstdint>

namespace sprinz {

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;
};

static_assert(sizeof(Colour) == 4, "a colour is four bytes");

}  // namespace sprinz
