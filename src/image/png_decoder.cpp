#include "image/png_decoder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "image/inflater.h"
#include "image/pixel_converter.h"
#include "image/png_format.h"
#include "image/scanlines.h"

namespace sprinz {

namespace {

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

inline uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
inline uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline bool isType(const uint8_t* p, const char* name) { return std::memcmp(p, name, 4) == 0; }

bool depthAllowed(int colourType, int depth) {
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

PngError readHeader(const uint8_t* bytes, size_t size, PngHeader& header) {
    if (size <= 28) return PngError::Ok;  // the chunk walk finds no room
    if (std::memcmp(bytes, kSignature, 8) != 0) return PngError::Signature;
    if (!isType(bytes + 12, "IHDR")) return PngError::FirstChunkNotHeader;
    header.width = be32(bytes + 16);
    header.height = be32(bytes + 20);
    header.bitDepth = bytes[24];
    header.colourType = bytes[25];
    header.interlace = bytes[28];
    if (bytes[26] != 0) return PngError::CompressionMethod;
    if (bytes[27] != 0) return PngError::FilterMethod;
    if (header.interlace > 1) return PngError::InterlaceMethod;
    const int type = header.colourType;
    if (type != 0 && type != 2 && type != 3 && type != 4 && type != 6) return PngError::ColourType;
    if (!depthAllowed(type, header.bitDepth)) return PngError::BitDepth;
    return PngError::Ok;
}

PngError readPalette(const uint8_t* data, uint32_t length, PngColours& colours) {
    const uint32_t entries = length / 3;
    if (entries > 256) return PngError::PaletteSize;
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* e = colours.palette[i];
        e[0] = data[3 * i];
        e[1] = data[3 * i + 1];
        e[2] = data[3 * i + 2];
        e[3] = 255;
    }
    colours.paletteCount = static_cast<int>(entries);
    return PngError::Ok;
}

PngError readTransparency(const uint8_t* data, uint32_t length, int colourType, PngColours& colours) {
    switch (colourType) {
    case 3:
        if (length > static_cast<uint32_t>(colours.paletteCount)) return PngError::TransparencyPalette;
        for (uint32_t i = 0; i < length; ++i) colours.palette[i][3] = data[i];
        return PngError::Ok;
    case 0:
        if (length != 2) return PngError::TransparencyGrey;
        colours.hasKey = true;
        colours.key[0] = be16(data);
        return PngError::Ok;
    case 2:
        if (length != 6) return PngError::TransparencyRgb;
        colours.hasKey = true;
        for (int i = 0; i < 3; ++i) colours.key[i] = be16(data + 2 * i);
        return PngError::Ok;
    default:
        return PngError::TransparencyWithAlpha;
    }
}

PngError readBackground(const uint8_t* data, uint32_t length, int colourType, PngColours& colours) {
    switch (colourType) {
    case 3:
        if (length != 1) return PngError::BackgroundPalette;
        colours.background[0] = data[0];
        return PngError::Ok;
    case 0:
    case 4:
        if (length != 2) return PngError::BackgroundGrey;
        colours.background[0] = be16(data);
        return PngError::Ok;
    default:
        if (length != 6) return PngError::BackgroundRgb;
        for (int i = 0; i < 3; ++i) colours.background[i] = be16(data + 2 * i);
        return PngError::Ok;
    }
}

// Walks the chunks from byte 33 to IEND, gathering the IDAT data at the
// start of `bytes` (always behind the chunk being read).
PngError walkChunks(uint8_t* bytes, size_t size, const PngHeader& header, PngColours& colours,
                    size_t& gathered) {
    gathered = 0;
    size_t p = 33;
    for (;;) {
        if (p + 8 >= size) return PngError::NoChunkRoom;
        const uint32_t length = be32(bytes + p);
        if (length > size - (p + 8)) return PngError::ChunkPastEnd;
        const uint8_t* type = bytes + p + 4;
        const uint8_t* data = bytes + p + 8;
        PngError result = PngError::Ok;
        if (isType(type, "IDAT")) {
            std::memmove(bytes + gathered, data, length);
            gathered += length;
        } else if (isType(type, "IEND")) {
            return PngError::Ok;
        } else if (isType(type, "PLTE")) {
            result = readPalette(data, length, colours);
        } else if (isType(type, "tRNS")) {
            result = readTransparency(data, length, header.colourType, colours);
        } else if (isType(type, "bKGD")) {
            result = readBackground(data, length, header.colourType, colours);
        }
        if (result != PngError::Ok) return result;
        p += 12 + static_cast<size_t>(length);
    }
}

struct Sizes {
    uint64_t buffer = 0;     // the decompression buffer, S
    uint64_t scanlines = 0;  // what the filtered lines actually take
    uint64_t rgba = 0;
};

// Everything in 64 bits, each side limited first so no product can wrap.
PngError measure(const PngHeader& header, const PngLimits& limits, Sizes& sizes) {
    // The sides are checked against the hard limit too, whatever the
    // caller asks, so that the products below fit in 64 bits.
    if (header.width > kPngMaxSide || header.height > kPngMaxSide) return PngError::TooLarge;
    if (header.width > limits.maxSide || header.height > limits.maxSide) return PngError::TooLarge;
    const uint64_t w = header.width;
    const uint64_t h = header.height;
    const uint64_t bpp = static_cast<uint64_t>(header.bitsPerPixel());
    sizes.buffer = ((h * bpp + 7) * w) / 8 + 8 * h;
    sizes.rgba = w * h * 4;
    if (header.interlace == 0) {
        sizes.scanlines = h * (1 + lineBytes(w, header.bitsPerPixel()));
    } else {
        sizes.scanlines = 0;
        for (const Adam7Pass& pass : kAdam7) {
            const uint64_t columns = pass.columns(header.width);
            const uint64_t rows = pass.rows(header.height);
            if (columns != 0 && rows != 0) {
                sizes.scanlines += rows * (1 + lineBytes(columns, header.bitsPerPixel()));
            }
        }
    }
    const uint64_t most = limits.maxBufferBytes < SIZE_MAX - 64 ? limits.maxBufferBytes : SIZE_MAX - 64;
    if (sizes.buffer > most || sizes.scanlines > most || sizes.rgba > most) {
        return PngError::TooLarge;
    }
    return PngError::Ok;
}

int bytesPerPixel(const PngHeader& header) {
    const int bits = header.bitsPerPixel();
    return bits < 8 ? 1 : bits / 8;
}

PngError unfilterAndConvert(uint8_t* lines, const PngHeader& header, const PngColours& colours,
                            uint8_t* rgba) {
    const int bpp = header.bitsPerPixel();
    const PixelConverter converter(header, colours);
    if (header.interlace == 0) {
        const size_t stride = static_cast<size_t>(lineBytes(header.width, bpp));
        PngError result = unfilterLines(lines, header.height, stride, bytesPerPixel(header));
        if (result != PngError::Ok) return result;
        const size_t rowBytes = static_cast<size_t>(header.width) * 4;
        for (uint32_t y = 0; y < header.height; ++y) {
            const uint8_t* line = lines + static_cast<size_t>(y) * (stride + 1) + 1;
            result = converter.convert(line, header.width, rgba + y * rowBytes, 4);
            if (result != PngError::Ok) return result;
        }
        return PngError::Ok;
    }

    // All passes are unfiltered before any pixel is converted, so a bad
    // filter type wins over a bad palette index wherever each lies.
    uint8_t* passStart[7];
    size_t offset = 0;
    for (int i = 0; i < 7; ++i) {
        passStart[i] = lines + offset;
        const uint32_t columns = kAdam7[i].columns(header.width);
        const uint32_t rows = kAdam7[i].rows(header.height);
        if (columns == 0 || rows == 0) continue;
        const size_t stride = static_cast<size_t>(lineBytes(columns, bpp));
        const PngError result = unfilterLines(passStart[i], rows, stride, bytesPerPixel(header));
        if (result != PngError::Ok) return result;
        offset += static_cast<size_t>(rows) * (stride + 1);
    }
    for (int i = 0; i < 7; ++i) {
        const Adam7Pass& pass = kAdam7[i];
        const uint32_t columns = pass.columns(header.width);
        const uint32_t rows = pass.rows(header.height);
        if (columns == 0 || rows == 0) continue;
        const size_t stride = static_cast<size_t>(lineBytes(columns, bpp));
        for (uint32_t r = 0; r < rows; ++r) {
            const uint8_t* line = passStart[i] + static_cast<size_t>(r) * (stride + 1) + 1;
            const size_t y = pass.y0 + static_cast<size_t>(r) * pass.dy;
            uint8_t* out = rgba + (y * header.width + pass.x0) * 4;
            const PngError result = converter.convert(line, columns, out, pass.dx * 4);
            if (result != PngError::Ok) return result;
        }
    }
    return PngError::Ok;
}

}  // namespace

PngError decodePng(uint8_t* bytes, size_t size, PngPixels& out, const PngLimits& limits) {
    out.width = 0;
    out.height = 0;
    out.rgba.reset();
    if (size == 0 || bytes == nullptr) return PngError::EmptyInput;

    PngHeader header;
    PngError result = readHeader(bytes, size, header);
    if (result != PngError::Ok) return result;

    PngColours colours;
    size_t gathered = 0;
    result = walkChunks(bytes, size, header, colours, gathered);
    if (result != PngError::Ok) return result;

    Sizes sizes;
    result = measure(header, limits, sizes);
    if (result != PngError::Ok) return result;

    // S bytes for the stream, at least what the lines take (S is never
    // less, but the unfilter must not depend on that), and copy slack.
    const uint64_t linesBytes = sizes.buffer > sizes.scanlines ? sizes.buffer : sizes.scanlines;
    HeapBuffer lines;
    if (!lines.allocateZeroed(static_cast<size_t>(linesBytes) + Inflater::kSlack)) {
        return PngError::OutOfMemory;
    }
    std::unique_ptr<Inflater> inflater(new (std::nothrow) Inflater);
    if (!inflater) return PngError::OutOfMemory;
    result = inflater->inflate(bytes, gathered, lines.data(), static_cast<size_t>(sizes.buffer));
    inflater.reset();
    if (result != PngError::Ok) return result;

    HeapBuffer rgba;
    if (!rgba.allocateZeroed(static_cast<size_t>(sizes.rgba))) return PngError::OutOfMemory;
    result = unfilterAndConvert(lines.data(), header, colours, rgba.data());
    if (result != PngError::Ok) return result;

    out.width = static_cast<int>(header.width);
    out.height = static_cast<int>(header.height);
    out.rgba = std::move(rgba);
    return PngError::Ok;
}

}  // namespace sprinz
