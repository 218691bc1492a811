// Turns unfiltered samples of one line into 8-bit R, G, B, A pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/png_error.h"
#include "image/png_format.h"

namespace sprinz {

class PixelConverter {
public:
    PixelConverter(const PngHeader& header, const PngColours& colours)
        : header_(header), colours_(colours) {}

    // `count` pixels from `line` (samples of under 8 bits packed most
    // significant first) to `out`, `step` bytes from one pixel to the next.
    PngError convert(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const;

private:
    PngError grey(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const;
    PngError palette(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const;
    void rgb(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const;
    void greyAlpha(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const;
    void rgba(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const;

    const PngHeader& header_;
    const PngColours& colours_;
};

}  // namespace sprinz
