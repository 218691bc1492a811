// zlib (RFC 1950) around deflate (RFC 1951), into a buffer of fixed size.
// The buffer never grows: output past its end is an error. The Adler-32
// trailer is not read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/huffman_table.h"
#include "image/png_error.h"

namespace sprinz {

class Inflater {
public:
    // Room past the output's end that fast copies may scribble on; the
    // caller's buffer must be this much longer than outSize. Whatever lands
    // there or past the last byte written is put back to zero.
    static constexpr size_t kSlack = 16;

    // Decodes the zlib stream in[0, inSize) into out[0, outSize). Bytes the
    // stream does not reach keep their value (the caller zeroes them).
    PngError inflate(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

private:
    PngError storedBlock(BitReader& reader);
    PngError readDynamicTables(BitReader& reader);
    PngError codes(BitReader& reader, const HuffmanTable& lit, const HuffmanTable& dist);
    void buildFixedTables();

    uint8_t* out_ = nullptr;
    size_t outSize_ = 0;
    size_t pos_ = 0;
    bool fixedBuilt_ = false;

    HuffmanTable lit_;
    HuffmanTable dist_;
    HuffmanTable fixedLit_;
    HuffmanTable fixedDist_;
};

}  // namespace sprinz
