#include "image/pixel_converter.h"

#include <cstring>

namespace sprinz {

namespace {

inline void put(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

inline uint32_t sample16(const uint8_t* p) { return (static_cast<uint32_t>(p[0]) << 8) | p[1]; }

// Sample i of a line of `depth`-bit samples (depth 1, 2 or 4).
inline uint32_t packed(const uint8_t* line, uint32_t i, int depth) {
    const uint32_t bit = i * static_cast<uint32_t>(depth);
    const int shift = 8 - depth - static_cast<int>(bit & 7);
    return (line[bit >> 3] >> shift) & ((1u << depth) - 1);
}

}  // namespace

PngError PixelConverter::convert(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const {
    switch (header_.colourType) {
    case 0: return grey(line, count, out, step);
    case 2: rgb(line, count, out, step); return PngError::Ok;
    case 3: return palette(line, count, out, step);
    case 4: greyAlpha(line, count, out, step); return PngError::Ok;
    default: rgba(line, count, out, step); return PngError::Ok;
    }
}

PngError PixelConverter::grey(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const {
    const int depth = header_.bitDepth;
    const bool keyed = colours_.hasKey;
    const uint32_t key = colours_.key[0];
    if (depth == 8) {
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint8_t v = line[i];
            put(out, v, v, v, keyed && v == key ? 0 : 255);
        }
    } else if (depth == 16) {
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint32_t v = sample16(line + 2 * i);
            const uint8_t g = static_cast<uint8_t>(v >> 8);
            put(out, g, g, g, keyed && v == key ? 0 : 255);
        }
    } else {
        const uint32_t scale = 255 / ((1u << depth) - 1);  // exact for 1, 2 and 4 bits
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint32_t v = packed(line, i, depth);
            const uint8_t g = static_cast<uint8_t>(v * scale);
            put(out, g, g, g, keyed && v == key ? 0 : 255);
        }
    }
    return PngError::Ok;
}

PngError PixelConverter::palette(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const {
    const int depth = header_.bitDepth;
    const uint32_t entries = static_cast<uint32_t>(colours_.paletteCount);
    if (depth == 8) {
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint32_t index = line[i];
            if (index >= entries) return PngError::PaletteIndex8;
            std::memcpy(out, colours_.palette[index], 4);
        }
    } else {
        for (uint32_t i = 0; i < count; ++i, out += step) {
            const uint32_t index = packed(line, i, depth);
            if (index >= entries) return PngError::PaletteIndexLow;
            std::memcpy(out, colours_.palette[index], 4);
        }
    }
    return PngError::Ok;
}

void PixelConverter::rgb(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const {
    const bool keyed = colours_.hasKey;
    const uint32_t kr = colours_.key[0], kg = colours_.key[1], kb = colours_.key[2];
    if (header_.bitDepth == 8) {
        for (uint32_t i = 0; i < count; ++i, out += step, line += 3) {
            const bool clear = keyed && line[0] == kr && line[1] == kg && line[2] == kb;
            put(out, line[0], line[1], line[2], clear ? 0 : 255);
        }
    } else {
        for (uint32_t i = 0; i < count; ++i, out += step, line += 6) {
            const bool clear = keyed && sample16(line) == kr && sample16(line + 2) == kg &&
                               sample16(line + 4) == kb;
            put(out, line[0], line[2], line[4], clear ? 0 : 255);
        }
    }
}

void PixelConverter::greyAlpha(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const {
    const size_t sampleBytes = header_.bitDepth == 8 ? 1 : 2;
    for (uint32_t i = 0; i < count; ++i, out += step, line += 2 * sampleBytes) {
        put(out, line[0], line[0], line[0], line[sampleBytes]);
    }
}

void PixelConverter::rgba(const uint8_t* line, uint32_t count, uint8_t* out, size_t step) const {
    if (header_.bitDepth == 8) {
        if (step == 4) {
            std::memcpy(out, line, static_cast<size_t>(count) * 4);
            return;
        }
        for (uint32_t i = 0; i < count; ++i, out += step, line += 4) std::memcpy(out, line, 4);
    } else {
        for (uint32_t i = 0; i < count; ++i, out += step, line += 8) {
            put(out, line[0], line[2], line[4], line[6]);
        }
    }
}

}  // namespace sprinz
