// Undoing the per-scanline filters, in place, and the geometry of Adam7.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/png_error.h"

namespace sprinz {

// Lines of 1 + stride bytes (filter type, then the filtered bytes), the
// first filtered against zeros. On success each line's bytes hold the
// reconstructed samples.
PngError unfilterLines(uint8_t* data, uint32_t rows, size_t stride, int bytesPerPixel);

struct Adam7Pass {
    uint32_t x0, y0, dx, dy;
    uint32_t columns(uint32_t width) const { return width > x0 ? (width - x0 + dx - 1) / dx : 0; }
    uint32_t rows(uint32_t height) const { return height > y0 ? (height - y0 + dy - 1) / dy : 0; }
};

extern const Adam7Pass kAdam7[7];

// Bytes one line of `columns` pixels takes, filter byte not counted.
inline uint64_t lineBytes(uint64_t columns, int bitsPerPixel) {
    return (columns * static_cast<uint64_t>(bitsPerPixel) + 7) / 8;
}

}  // namespace sprinz
