#include "image/inflater.h"

#include <cstring>

namespace sprinz {

namespace {

const uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

PngError symbolError(int result) {
    return result == HuffmanTable::kPastEnd ? PngError::HuffmanPastEnd : PngError::HuffmanNoCode;
}

}  // namespace

PngError Inflater::inflate(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    out_ = out;
    outSize_ = outSize;
    pos_ = 0;
    fixedBuilt_ = false;

    if (inSize < 2) return PngError::HeaderPastData;
    const unsigned cmf = in[0];
    const unsigned flg = in[1];
    if ((cmf * 256 + flg) % 31 != 0) return PngError::ZlibCheck;
    if ((cmf & 15) != 8 || (cmf >> 4) > 7) return PngError::ZlibMethod;
    if (flg & 0x20) return PngError::ZlibDictionary;

    BitReader reader(in + 2, in + inSize);
    PngError result = PngError::Ok;
    bool last = false;
    while (result == PngError::Ok && !last) {
        reader.refill();
        if (reader.count() < 3) {
            result = PngError::HeaderPastData;
            break;
        }
        last = reader.take(1) != 0;
        switch (reader.take(2)) {
        case 0:
            result = storedBlock(reader);
            break;
        case 1:
            buildFixedTables();
            result = codes(reader, fixedLit_, fixedDist_);
            break;
        case 2:
            result = readDynamicTables(reader);
            if (result == PngError::Ok) result = codes(reader, lit_, dist_);
            break;
        default:
            result = PngError::BlockType;
            break;
        }
    }
    // Undo what the fast copies wrote past the real output.
    const size_t end = outSize_ + kSlack;
    if (pos_ < end) std::memset(out_ + pos_, 0, end - pos_ < kSlack ? end - pos_ : kSlack);
    return result;
}

void Inflater::buildFixedTables() {
    if (fixedBuilt_) return;
    uint8_t lengths[288];
    for (int i = 0; i < 144; ++i) lengths[i] = 8;
    for (int i = 144; i < 256; ++i) lengths[i] = 9;
    for (int i = 256; i < 280; ++i) lengths[i] = 7;
    for (int i = 280; i < 288; ++i) lengths[i] = 8;
    fixedLit_.build(lengths, 288);
    for (int i = 0; i < 32; ++i) lengths[i] = 5;
    fixedDist_.build(lengths, 32);
    fixedBuilt_ = true;
}

PngError Inflater::storedBlock(BitReader& reader) {
    const uint8_t* p = reader.alignToByte();
    const uint8_t* end = reader.end();
    if (end - p < 4) return PngError::HeaderPastData;
    const size_t len = p[0] | (p[1] << 8);
    const size_t nlen = p[2] | (p[3] << 8);
    p += 4;
    if (len != (~nlen & 0xFFFF)) return PngError::StoredLength;
    if (len > outSize_ - pos_) return PngError::StoredOverrun;
    if (len > static_cast<size_t>(end - p)) return PngError::StoredPastData;
    std::memcpy(out_ + pos_, p, len);
    pos_ += len;
    reader.restartAt(p + len);
    return PngError::Ok;
}

PngError Inflater::readDynamicTables(BitReader& reader) {
    reader.refill();
    if (reader.count() < 14) return PngError::HeaderPastData;
    const int hlit = static_cast<int>(reader.take(5)) + 257;
    const int hdist = static_cast<int>(reader.take(5)) + 1;
    const int hclen = static_cast<int>(reader.take(4)) + 4;

    uint8_t lengths[288 + 32];
    std::memset(lengths, 0, sizeof lengths);
    for (int i = 0; i < hclen; ++i) {
        reader.refill();
        if (reader.count() < 3) return PngError::HeaderPastData;
        lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(reader.take(3));
    }
    // The code-length code is done with before the distance code is built,
    // so it borrows the distance table.
    if (!dist_.build(lengths, 19)) return PngError::OversubscribedCode;

    const int total = hlit + hdist;
    std::memset(lengths, 0, sizeof lengths);
    int i = 0;
    while (i < total) {
        reader.refill();
        const int symbol = dist_.decode(reader);
        if (symbol < 0) return symbolError(symbol);
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        int repeat;
        uint8_t value = 0;
        PngError overrun;
        if (symbol == 16) {
            if (i == 0) return PngError::RepeatWithoutPrevious;
            if (reader.count() < 2) return PngError::HeaderPastData;
            repeat = 3 + static_cast<int>(reader.take(2));
            value = lengths[i - 1];
            overrun = PngError::RepeatPreviousOverrun;
        } else if (symbol == 17) {
            if (reader.count() < 3) return PngError::HeaderPastData;
            repeat = 3 + static_cast<int>(reader.take(3));
            overrun = PngError::RepeatZeroShortOverrun;
        } else if (symbol == 18) {
            if (reader.count() < 7) return PngError::HeaderPastData;
            repeat = 11 + static_cast<int>(reader.take(7));
            overrun = PngError::RepeatZeroLongOverrun;
        } else {
            return PngError::CodeLengthSymbol;
        }
        if (repeat > total - i) return overrun;
        std::memset(lengths + i, value, static_cast<size_t>(repeat));
        i += repeat;
    }
    if (!lit_.build(lengths, hlit)) return PngError::OversubscribedCode;
    if (!dist_.build(lengths + hlit, hdist)) return PngError::OversubscribedCode;
    return PngError::Ok;
}

PngError Inflater::codes(BitReader& reader, const HuffmanTable& lit, const HuffmanTable& dist) {
    uint8_t* const out = out_;
    const size_t outSize = outSize_;
    size_t pos = pos_;
    PngError result = PngError::Ok;
    for (;;) {
        reader.refill();
        const int symbol = lit.decode(reader);
        if (symbol < 256) {
            if (symbol < 0) {
                result = symbolError(symbol);
                break;
            }
            if (pos >= outSize) {
                result = PngError::LiteralOverrun;
                break;
            }
            out[pos++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) break;
        if (symbol > 285) {
            result = PngError::LengthSymbol;
            break;
        }
        // A refilled reader holds at least 56 bits unless the input is
        // nearly used up, so the extra bits are checked only then.
        const int lengthIndex = symbol - 257;
        const int lengthBits = kLengthExtra[lengthIndex];
        if (reader.count() < lengthBits) {
            result = PngError::HeaderPastData;
            break;
        }
        const size_t length = kLengthBase[lengthIndex] + reader.take(lengthBits);

        if (reader.count() < 15 + 13) reader.refill();
        const int dsym = dist.decode(reader);
        if (dsym < 0) {
            result = symbolError(dsym);
            break;
        }
        if (dsym > 29) {
            result = PngError::DistanceSymbol;
            break;
        }
        const int distBits = kDistanceExtra[dsym];
        if (reader.count() < distBits) {
            result = PngError::HeaderPastData;
            break;
        }
        const size_t distance = kDistanceBase[dsym] + reader.take(distBits);
        if (length > outSize - pos) {
            result = PngError::CopyOverrun;
            break;
        }
        if (distance > pos) {
            result = PngError::DistanceTooFar;
            break;
        }

        uint8_t* dst = out + pos;
        const uint8_t* src = dst - distance;
        pos += length;
        if (distance >= 8) {
            // Eight at a time; may run up to seven bytes past the copy, into
            // bytes later output or the slack overwrites.
            uint8_t* const stop = dst + length;
            do {
                std::memcpy(dst, src, 8);
                dst += 8;
                src += 8;
            } while (dst < stop);
        } else if (distance == 1) {
            std::memset(dst, *src, length);
        } else {
            for (size_t k = 0; k < length; ++k) dst[k] = src[k];
        }
    }
    pos_ = pos;
    return result;
}

}  // namespace sprinz
