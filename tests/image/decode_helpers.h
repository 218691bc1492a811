// Decoding a fixture in one call, and what the tests expect of pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "image/png_decoder.h"
#include "png_writer.h"

namespace pngtest {

struct Decoded {
    int code = -1;
    int width = 0;
    int height = 0;
    Bytes rgba;
};

inline Decoded decode(Bytes bytes) {  // by value: the decoder overwrites it
    sprinz::PngPixels pixels;
    Decoded d;
    d.code = static_cast<int>(sprinz::decodePng(bytes.data(), bytes.size(), pixels));
    d.width = pixels.width;
    d.height = pixels.height;
    if (pixels.rgba.data() != nullptr) d.rgba.assign(pixels.rgba.data(), pixels.rgba.data() + pixels.rgba.size());
    return d;
}

// A picture of the given format filled with a varied pattern of samples.
inline Picture patterned(uint32_t width, uint32_t height, int depth, int colourType, uint32_t seed = 1) {
    Picture p;
    p.width = width;
    p.height = height;
    p.depth = depth;
    p.colourType = colourType;
    p.channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const uint32_t limit = colourType == 3 ? 4u : (depth == 16 ? 65536u : 1u << depth);
    uint32_t state = seed * 2654435761u + 12345u;
    p.rows.assign(height, std::vector<uint32_t>(width * static_cast<uint32_t>(p.channels)));
    for (auto& row : p.rows) {
        for (uint32_t& s : row) {
            state = state * 1664525u + 1013904223u;
            s = (state >> 8) % limit;
        }
    }
    return p;
}

// What the decoder should make of a picture without colour key; palette
// pictures use `palette` (R, G, B, A per entry).
inline Bytes expectedRgba(const Picture& p, const std::vector<uint32_t>& palette = {}) {
    Bytes out;
    auto byte = [&](uint32_t s) -> uint8_t {
        if (p.depth == 16) return static_cast<uint8_t>(s >> 8);
        if (p.depth == 8) return static_cast<uint8_t>(s);
        return static_cast<uint8_t>(s * 255 / ((1u << p.depth) - 1));
    };
    for (const auto& row : p.rows) {
        for (uint32_t x = 0; x < p.width; ++x) {
            const uint32_t* s = &row[x * static_cast<uint32_t>(p.channels)];
            uint8_t px[4];
            switch (p.colourType) {
            case 0: px[0] = px[1] = px[2] = byte(s[0]); px[3] = 255; break;
            case 2: px[0] = byte(s[0]); px[1] = byte(s[1]); px[2] = byte(s[2]); px[3] = 255; break;
            case 3:
                for (int c = 0; c < 4; ++c) px[c] = static_cast<uint8_t>(palette[s[0]] >> (24 - 8 * c));
                break;
            case 4: px[0] = px[1] = px[2] = byte(s[0]); px[3] = byte(s[1]); break;
            default: for (int c = 0; c < 4; ++c) px[c] = byte(s[c]); break;
            }
            out.insert(out.end(), px, px + 4);
        }
    }
    return out;
}

}  // namespace pngtest
