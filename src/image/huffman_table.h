// One deflate code (literal/length, distance or code-length alphabet),
// decoded through a table indexed by the next 10 bits, with a canonical
// bit-by-bit walk for longer codes. Both answer exactly as a walk through
// the code tree would: "past the end" when the next bit is missing, "no
// code" at the depth where the bits leave the tree.
#pragma once

#include <cstdint>

#include "image/bit_reader.h"

namespace sprinz {

class HuffmanTable {
public:
    static constexpr int kMaxSymbols = 288;
    static constexpr int kMaxBits = 15;
    static constexpr int kFastBits = 10;

    // Decoding results below zero.
    static constexpr int kPastEnd = -1;
    static constexpr int kNoCode = -2;

    // False when the lengths describe more codes than fit (oversubscribed).
    // Incomplete codes are fine: their unused bit sequences give kNoCode.
    bool build(const uint8_t* lengths, int count);

    // The next symbol, or kPastEnd / kNoCode. Needs a refilled reader.
    int decode(BitReader& reader) const {
        const uint32_t entry = fast_[reader.peek() & (kFastSize - 1)];
        const int bits = static_cast<int>((entry >> kLengthShift) & 0xF);
        if ((entry & (kLong | kFallout)) == 0) {
            if (bits > reader.count()) return kPastEnd;
            reader.consume(bits);
            return static_cast<int>(entry & 0xFFFF);
        }
        if (entry & kFallout) return bits > reader.count() ? kPastEnd : kNoCode;
        return decodeSlow(reader);
    }

private:
    static constexpr int kFastSize = 1 << kFastBits;
    static constexpr int kLengthShift = 16;
    static constexpr uint32_t kFallout = 1u << 29;  // leaves the tree at the stored depth
    static constexpr uint32_t kLong = 1u << 30;     // longer than kFastBits
    static constexpr uint32_t kUnset = 1u << 31;

    int decodeSlow(BitReader& reader) const;
    // Classifies an index of the fast table that is no code of its own.
    uint32_t classify(uint32_t index) const;

    uint32_t fast_[kFastSize];
    uint16_t count_[kMaxBits + 1];     // codes per length
    uint16_t internal_[kMaxBits + 1];  // tree nodes per depth that lead to longer codes
    uint16_t sorted_[kMaxSymbols];     // symbols in canonical order
};

}  // namespace sprinz
