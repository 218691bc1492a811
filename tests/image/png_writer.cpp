#include "png_writer.h"

#include <cstdlib>
#include <cstring>

namespace pngtest {

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

uint32_t adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void appendBe32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

Bytes be16(uint32_t value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

void BitWriter::bits(uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        pending_ |= ((value >> i) & 1u) << pendingCount_;
        if (++pendingCount_ == 8) {
            out_.push_back(static_cast<uint8_t>(pending_));
            pending_ = 0;
            pendingCount_ = 0;
        }
    }
}

void BitWriter::code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) bits((code >> i) & 1u, 1);
}

void BitWriter::alignToByte() {
    if (pendingCount_ > 0) bits(0, 8 - pendingCount_);
}

void BitWriter::byte(uint8_t value) { bits(value, 8); }

Bytes BitWriter::finish() {
    alignToByte();
    return out_;
}

void fixedLiteral(BitWriter& w, int s) {
    if (s < 144) w.code(0x30 + s, 8);
    else if (s < 256) w.code(0x190 + (s - 144), 9);
    else if (s < 280) w.code(s - 256, 7);
    else w.code(0xC0 + (s - 280), 8);
}

void fixedDistance(BitWriter& w, int s) { w.code(static_cast<uint32_t>(s), 5); }

void dynamicHeader(BitWriter& w, int hlit, int hdist, const std::vector<CodeLengthOp>& ops) {
    w.bits(static_cast<uint32_t>(hlit - 257), 5);
    w.bits(static_cast<uint32_t>(hdist - 1), 5);
    w.bits(19 - 4, 4);
    for (int i = 0; i < 19; ++i) w.bits(5, 3);
    for (const CodeLengthOp& op : ops) {
        w.code(static_cast<uint32_t>(op.symbol), 5);
        if (op.symbol == 16) w.bits(op.extra, 2);
        if (op.symbol == 17) w.bits(op.extra, 3);
        if (op.symbol == 18) w.bits(op.extra, 7);
    }
}

void standardDynamicHeader(BitWriter& w) {
    std::vector<CodeLengthOp> ops;
    for (int i = 0; i < 256; ++i) ops.push_back({9});
    for (int i = 256; i < 288; ++i) ops.push_back({6});
    for (int i = 0; i < 32; ++i) ops.push_back({5});
    dynamicHeader(w, 288, 32, ops);
}

void dynamicLiteral(BitWriter& w, int s) {
    // Canonical order: the 32 six-bit codes first, then the nine-bit ones.
    if (s < 256) w.code(static_cast<uint32_t>(256 + s), 9);
    else w.code(static_cast<uint32_t>(s - 256), 6);
}

void dynamicDistance(BitWriter& w, int s) { w.code(static_cast<uint32_t>(s), 5); }

Bytes zlib(const Bytes& deflate, const Bytes& raw) {
    Bytes out;
    out.reserve(deflate.size() + 6);
    out.push_back(0x78);
    out.push_back(0x01);
    for (uint8_t b : deflate) out.push_back(b);
    appendBe32(out, adler32(raw));
    return out;
}

Bytes zlibStored(const Bytes& raw, size_t blockSize) {
    Bytes deflate;
    size_t pos = 0;
    do {
        const size_t n = raw.size() - pos < blockSize ? raw.size() - pos : blockSize;
        const bool last = pos + n == raw.size();
        deflate.push_back(last ? 1 : 0);
        deflate.push_back(static_cast<uint8_t>(n));
        deflate.push_back(static_cast<uint8_t>(n >> 8));
        deflate.push_back(static_cast<uint8_t>(~n));
        deflate.push_back(static_cast<uint8_t>(~n >> 8));
        deflate.insert(deflate.end(), raw.begin() + static_cast<long>(pos),
                       raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    return zlib(deflate, raw);
}

Bytes zlibFixedLiterals(const Bytes& raw) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(1, 2);
    for (uint8_t b : raw) fixedLiteral(w, b);
    fixedLiteral(w, 256);
    return zlib(w.finish(), raw);
}

Bytes chunk(const char* type, const Bytes& data) {
    Bytes out;
    appendBe32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    appendBe32(out, crc32(out.data() + 4, data.size() + 4));
    return out;
}

Bytes ihdr(uint32_t width, uint32_t height, int depth, int colourType, int interlace, int compression,
           int filter) {
    Bytes d;
    appendBe32(d, width);
    appendBe32(d, height);
    d.push_back(static_cast<uint8_t>(depth));
    d.push_back(static_cast<uint8_t>(colourType));
    d.push_back(static_cast<uint8_t>(compression));
    d.push_back(static_cast<uint8_t>(filter));
    d.push_back(static_cast<uint8_t>(interlace));
    return d;
}

Bytes png(const Bytes& ihdrData, std::initializer_list<Bytes> chunks, bool iend) {
    Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
    const Bytes header = chunk("IHDR", ihdrData);
    out.insert(out.end(), header.begin(), header.end());
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    if (iend) {
        const Bytes end = chunk("IEND", {});
        out.insert(out.end(), end.begin(), end.end());
    }
    return out;
}

Bytes packLine(const std::vector<uint32_t>& samples, int depth) {
    Bytes out;
    if (depth == 16) {
        for (uint32_t s : samples) {
            out.push_back(static_cast<uint8_t>(s >> 8));
            out.push_back(static_cast<uint8_t>(s));
        }
        return out;
    }
    if (depth == 8) {
        for (uint32_t s : samples) out.push_back(static_cast<uint8_t>(s));
        return out;
    }
    out.assign((samples.size() * static_cast<size_t>(depth) + 7) / 8, 0);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t bit = i * static_cast<size_t>(depth);
        out[bit / 8] |= static_cast<uint8_t>(samples[i] << (8 - depth - bit % 8));
    }
    return out;
}

namespace {

int paethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Filters the packed lines of one (sub)image and appends them.
void appendFiltered(Bytes& out, const std::vector<Bytes>& lines, int bytesPerPixel, int filter, int& cycle) {
    Bytes prior;
    for (const Bytes& line : lines) {
        const int type = filter >= 0 ? filter : cycle++ % 5;
        if (prior.empty()) prior.assign(line.size(), 0);
        out.push_back(static_cast<uint8_t>(type));
        for (size_t i = 0; i < line.size(); ++i) {
            const int a = i >= static_cast<size_t>(bytesPerPixel) ? line[i - bytesPerPixel] : 0;
            const int b = prior[i];
            const int c = i >= static_cast<size_t>(bytesPerPixel) ? prior[i - bytesPerPixel] : 0;
            int predicted = 0;
            if (type == 1) predicted = a;
            if (type == 2) predicted = b;
            if (type == 3) predicted = (a + b) / 2;
            if (type == 4) predicted = paethPredictor(a, b, c);
            out.push_back(static_cast<uint8_t>(line[i] - predicted));
        }
        prior = line;
    }
}

}  // namespace

Bytes scanlines(const Picture& p, bool interlaced, int filter) {
    const int bits = p.depth * p.channels;
    const int bytesPerPixel = bits < 8 ? 1 : bits / 8;
    Bytes out;
    int cycle = 0;
    if (!interlaced) {
        std::vector<Bytes> lines;
        for (const auto& row : p.rows) lines.push_back(packLine(row, p.depth));
        appendFiltered(out, lines, bytesPerPixel, filter, cycle);
        return out;
    }
    static const int pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& ps : pass) {
        std::vector<Bytes> lines;
        for (uint32_t y = static_cast<uint32_t>(ps[1]); y < p.height; y += static_cast<uint32_t>(ps[3])) {
            std::vector<uint32_t> samples;
            for (uint32_t x = static_cast<uint32_t>(ps[0]); x < p.width; x += static_cast<uint32_t>(ps[2])) {
                for (int c = 0; c < p.channels; ++c) samples.push_back(p.rows[y][x * p.channels + c]);
            }
            if (!samples.empty()) lines.push_back(packLine(samples, p.depth));
        }
        appendFiltered(out, lines, bytesPerPixel, filter, cycle);
    }
    return out;
}

Bytes pngFor(const Picture& p, bool interlaced, std::initializer_list<Bytes> extra, int filter) {
    Bytes out = png(ihdr(p.width, p.height, p.depth, p.colourType, interlaced ? 1 : 0), {}, false);
    for (const Bytes& c : extra) out.insert(out.end(), c.begin(), c.end());
    const Bytes data = chunk("IDAT", zlibStored(scanlines(p, interlaced, filter)));
    const Bytes end = chunk("IEND", {});
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

}  // namespace pngtest
