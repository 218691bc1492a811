#include "image/scanlines.h"

#include <cstdlib>

namespace sprinz {

const Adam7Pass kAdam7[7] = {
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
};

namespace {

inline uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    if (pb <= pc) return static_cast<uint8_t>(b);
    return static_cast<uint8_t>(c);
}

template <int Bpp>
void unfilterLine(int type, uint8_t* line, const uint8_t* prior, size_t n, int bppRuntime) {
    const size_t bpp = Bpp > 0 ? static_cast<size_t>(Bpp) : static_cast<size_t>(bppRuntime);
    const size_t lead = bpp < n ? bpp : n;
    switch (type) {
    case 1:
        for (size_t i = bpp; i < n; ++i) line[i] = static_cast<uint8_t>(line[i] + line[i - bpp]);
        break;
    case 2:
        if (prior == nullptr) break;
        for (size_t i = 0; i < n; ++i) line[i] = static_cast<uint8_t>(line[i] + prior[i]);
        break;
    case 3:
        if (prior == nullptr) {
            for (size_t i = bpp; i < n; ++i) line[i] = static_cast<uint8_t>(line[i] + (line[i - bpp] >> 1));
            break;
        }
        for (size_t i = 0; i < lead; ++i) line[i] = static_cast<uint8_t>(line[i] + (prior[i] >> 1));
        for (size_t i = bpp; i < n; ++i) {
            line[i] = static_cast<uint8_t>(line[i] + ((line[i - bpp] + prior[i]) >> 1));
        }
        break;
    case 4:
        if (prior == nullptr) {
            // Against a zero line Paeth picks the left byte.
            for (size_t i = bpp; i < n; ++i) line[i] = static_cast<uint8_t>(line[i] + line[i - bpp]);
            break;
        }
        for (size_t i = 0; i < lead; ++i) line[i] = static_cast<uint8_t>(line[i] + prior[i]);
        for (size_t i = bpp; i < n; ++i) {
            line[i] = static_cast<uint8_t>(line[i] + paeth(line[i - bpp], prior[i], prior[i - bpp]));
        }
        break;
    default:
        break;
    }
}

template <int Bpp>
PngError unfilterAll(uint8_t* data, uint32_t rows, size_t stride, int bppRuntime) {
    const uint8_t* prior = nullptr;
    for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* line = data + static_cast<size_t>(y) * (stride + 1);
        const int type = line[0];
        if (type > 4) return PngError::FilterType;
        unfilterLine<Bpp>(type, line + 1, prior, stride, bppRuntime);
        prior = line + 1;
    }
    return PngError::Ok;
}

}  // namespace

PngError unfilterLines(uint8_t* data, uint32_t rows, size_t stride, int bytesPerPixel) {
    // The common pixel sizes get loops the compiler can unroll.
    switch (bytesPerPixel) {
    case 1: return unfilterAll<1>(data, rows, stride, 1);
    case 3: return unfilterAll<3>(data, rows, stride, 3);
    case 4: return unfilterAll<4>(data, rows, stride, 4);
    case 8: return unfilterAll<8>(data, rows, stride, 8);
    default: return unfilterAll<0>(data, rows, stride, bytesPerPixel);
    }
}

}  // namespace sprinz
