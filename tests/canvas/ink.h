// Where a drawing changed a canvas: the bounding box of the pixels that
// differ from the background, and how many they are.
#pragma once

#include <cstdint>

#include "ui/canvas/canvas.h"

namespace canvas_test {

struct Ink {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    int count = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

inline Ink inkOf(const sprinz::Canvas& canvas, std::uint32_t background = 0) {
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixels()[y * canvas.width() + x] == background) continue;
            if (ink.count == 0) {
                ink.left = x;
                ink.top = y;
                ink.right = x + 1;
                ink.bottom = y + 1;
            } else {
                if (x < ink.left) ink.left = x;
                if (x >= ink.right) ink.right = x + 1;
                if (y >= ink.bottom) ink.bottom = y + 1;
            }
            ++ink.count;
        }
    }
    return ink;
}

}  // namespace canvas_test
