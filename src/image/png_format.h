// What the chunks of a PNG tell the decoder: the header fields and the
// colour tables that pixels are converted with.
#pragma once

#include <cstdint>

namespace sprinz {

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int interlace = 0;

    int channels() const {
        switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
        }
    }
    int bitsPerPixel() const { return bitDepth * channels(); }
};

struct PngColours {
    uint8_t palette[256][4];  // R, G, B, A
    int paletteCount = 0;
    bool hasKey = false;
    uint16_t key[3] = {0, 0, 0};         // grey, or red, green, blue
    uint16_t background[3] = {0, 0, 0};  // kept, never used
};

}  // namespace sprinz
