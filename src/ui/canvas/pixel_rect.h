// Rectangles and points in whole pixels; right and bottom are excluded.
#pragma once

namespace sprinz {

struct PixelRect {
    int left;
    int top;
    int right;
    int bottom;
};

struct PixelPoint {
    int x;
    int y;
};

}  // namespace sprinz
