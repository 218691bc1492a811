#include "image/huffman_table.h"

namespace sprinz {

bool HuffmanTable::build(const uint8_t* lengths, int count) {
    for (int len = 0; len <= kMaxBits; ++len) count_[len] = 0;
    for (int i = 0; i < count; ++i) ++count_[lengths[i]];
    count_[0] = 0;

    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left = (left << 1) - count_[len];
        if (left < 0) return false;
    }

    // Longer codes follow the shorter ones in canonical order, so at each
    // depth the nodes that lead on form one run after that depth's leaves;
    // their number is the room the longer codes take, rounded up.
    uint32_t room = 0;  // in units of 2^-15
    for (int len = kMaxBits; len >= 1; --len) {
        const int shift = kMaxBits - len;
        internal_[len] = static_cast<uint16_t>((room + (1u << shift) - 1) >> shift);
        room += static_cast<uint32_t>(count_[len]) << shift;
    }

    uint16_t offset[kMaxBits + 2];
    offset[1] = 0;
    for (int len = 1; len <= kMaxBits; ++len) offset[len + 1] = offset[len] + count_[len];
    uint16_t next[kMaxBits + 2];
    for (int len = 1; len <= kMaxBits + 1; ++len) next[len] = offset[len];
    for (int i = 0; i < count; ++i) {
        if (lengths[i] != 0) sorted_[next[lengths[i]]++] = static_cast<uint16_t>(i);
    }

    for (uint32_t& e : fast_) e = kUnset;
    uint32_t code = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        for (int k = 0; k < count_[len]; ++k, ++code, ++index) {
            if (len > kFastBits) continue;
            // Table indices are the code's bits in reading order (reversed).
            uint32_t reversed = 0;
            for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
            const uint32_t entry = sorted_[index] | (static_cast<uint32_t>(len) << kLengthShift);
            for (uint32_t i = reversed; i < kFastSize; i += 1u << len) fast_[i] = entry;
        }
        code <<= 1;
    }
    for (uint32_t i = 0; i < kFastSize; ++i) {
        if (fast_[i] & kUnset) fast_[i] = classify(i);
    }
    return true;
}

uint32_t HuffmanTable::classify(uint32_t index) const {
    int code = 0;
    int first = 0;
    for (int len = 1; len <= kFastBits; ++len) {
        code |= static_cast<int>((index >> (len - 1)) & 1u);
        const int leaves = count_[len];
        // Not a leaf here (build filled those), so either a node or outside.
        if (code - first - leaves >= internal_[len]) {
            return kFallout | (static_cast<uint32_t>(len) << kLengthShift);
        }
        first = (first + leaves) << 1;
        code <<= 1;
    }
    return kLong;
}

int HuffmanTable::decodeSlow(BitReader& reader) const {
    const uint64_t bits = reader.peek();
    const int available = reader.count();
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        if (len > available) return kPastEnd;
        code |= static_cast<int>((bits >> (len - 1)) & 1u);
        const int leaves = count_[len];
        if (code - first < leaves) {
            reader.consume(len);
            return sorted_[index + code - first];
        }
        if (code - first - leaves >= internal_[len]) return kNoCode;
        index += leaves;
        first = (first + leaves) << 1;
        code <<= 1;
    }
    return kNoCode;
}

}  // namespace sprinz
