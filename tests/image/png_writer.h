// A small PNG and zlib writer for building fixtures in the tests: chunks
// with CRCs, zlib streams of stored, fixed-code and dynamic-code blocks,
// bit-exact where a test needs a particular broken stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace pngtest {

using Bytes = std::vector<uint8_t>;

uint32_t crc32(const uint8_t* data, size_t size);
uint32_t adler32(const Bytes& data);
void appendBe32(Bytes& out, uint32_t value);
Bytes be16(uint32_t value);
Bytes concat(std::initializer_list<Bytes> parts);

// Deflate's bit order: values least significant bit first, Huffman codes
// most significant bit first.
class BitWriter {
public:
    void bits(uint32_t value, int count);
    void code(uint32_t code, int length);
    void alignToByte();
    void byte(uint8_t value);
    size_t bitCount() const { return out_.size() * 8 + static_cast<size_t>(pendingCount_); }
    Bytes finish();

private:
    Bytes out_;
    uint32_t pending_ = 0;
    int pendingCount_ = 0;
};

// Fixed-code symbols (RFC 1951 3.2.6).
void fixedLiteral(BitWriter& w, int symbol);   // 0..287
void fixedDistance(BitWriter& w, int symbol);  // 0..31, five bits

// A dynamic block header through a code-length code that gives all 19
// symbols five bits, so code-length symbol s is simply s in five bits.
// `ops` are code-length symbols with their extra bits.
struct CodeLengthOp {
    int symbol;
    uint32_t extra = 0;
};
void dynamicHeader(BitWriter& w, int hlit, int hdist, const std::vector<CodeLengthOp>& ops);
// The standard dynamic code of these tests: literals 0..255 nine bits,
// symbols 256..287 six bits, 32 distance codes of five bits.
void standardDynamicHeader(BitWriter& w);
void dynamicLiteral(BitWriter& w, int symbol);   // with the standard code
void dynamicDistance(BitWriter& w, int symbol);

// A zlib stream: header 78 01, the deflate data, the Adler-32 of `raw`.
Bytes zlib(const Bytes& deflate, const Bytes& raw);
// `raw` as stored blocks of at most `blockSize` bytes.
Bytes zlibStored(const Bytes& raw, size_t blockSize = 65535);
// `raw` as one final fixed-code block of literals.
Bytes zlibFixedLiterals(const Bytes& raw);

Bytes chunk(const char* type, const Bytes& data);
Bytes ihdr(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0,
           int compression = 0, int filter = 0);
// Signature, IHDR, the chunks in order, IEND.
Bytes png(const Bytes& ihdrData, std::initializer_list<Bytes> chunks, bool iend = true);

// Samples of one line packed as the format stores them: depth 1, 2 and 4
// most significant first, 16 big-endian.
Bytes packLine(const std::vector<uint32_t>& samples, int depth);

// A picture as rows of samples (width x channels each).
struct Picture {
    uint32_t width = 0, height = 0;
    int depth = 8, colourType = 0, channels = 1;
    std::vector<std::vector<uint32_t>> rows;
};

// Scanlines (filter byte and packed line) for a picture, straight or in
// the seven Adam7 passes, each line filtered with filter type `filter` (or
// cycling through 0..4 when filter is -1).
Bytes scanlines(const Picture& picture, bool interlaced, int filter = 0);

// A whole file for a picture: IHDR, `extra` chunks, the IDAT (stored).
Bytes pngFor(const Picture& picture, bool interlaced, std::initializer_list<Bytes> extra = {},
             int filter = 0);

}  // namespace pngtest
