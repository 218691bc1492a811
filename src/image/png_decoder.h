// The PNG decoder: a whole file in memory to 8-bit R, G, B, A pixels, rows
// top to bottom. No outside library; the input is untrusted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/heap_buffer.h"
#include "image/png_error.h"

namespace sprinz {

struct PngPixels {
    int width = 0;
    int height = 0;
    HeapBuffer rgba;  // width * height * 4 bytes
};

// Limits past which a header is refused with PngError::TooLarge, well short
// of what 32-bit sizes can count. Skin pictures are far smaller.
constexpr uint32_t kPngMaxSide = 1u << 24;
constexpr uint64_t kPngMaxBufferBytes = uint64_t{1} << 27;

struct PngLimits {
    uint32_t maxSide = kPngMaxSide;                // width and height each
    uint64_t maxBufferBytes = kPngMaxBufferBytes;  // each of: stream buffer, lines, RGBA
};

// `bytes` is the caller's private copy: the decoder gathers the compressed
// data in place at its start. On failure `out` is left empty.
PngError decodePng(uint8_t* bytes, size_t size, PngPixels& out, const PngLimits& limits = PngLimits());

}  // namespace sprinz
