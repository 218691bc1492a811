// Reads a deflate stream's bits, least significant first, through a 64-bit
// buffer. count() is exact: once the input is used up it is the number of
// bits left, which is what tells "past the end" from "no such code".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sprinz {

class BitReader {
public:
    BitReader(const uint8_t* begin, const uint8_t* end) : pos_(begin), end_(end) {}

    // Tops the buffer up to at least 56 bits, or to everything that is left.
    void refill() {
        if (end_ - pos_ >= 8) {
            // Whole-word load; the bytes above the new count are the next
            // input bytes, so loading them again later ORs in equal bits.
            uint64_t word;
            std::memcpy(&word, pos_, 8);
            bits_ |= littleEndian(word) << count_;
            pos_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
        while (count_ < 56 && pos_ < end_) {
            bits_ |= static_cast<uint64_t>(*pos_++) << count_;
            count_ += 8;
        }
    }

    int count() const { return count_; }
    uint64_t peek() const { return bits_; }
    void consume(int n) {
        bits_ >>= n;
        count_ -= n;
    }
    // n ≤ 32 bits, which the caller has made sure are there.
    uint32_t take(int n) {
        const uint32_t value = static_cast<uint32_t>(bits_ & ((uint64_t{1} << n) - 1));
        consume(n);
        return value;
    }

    // Drops the bits up to the next byte boundary and hands the whole bytes
    // still buffered back to the input; returns the next byte's address.
    const uint8_t* alignToByte() {
        consume(count_ & 7);
        const uint8_t* next = pos_ - count_ / 8;
        bits_ = 0;
        count_ = 0;
        pos_ = next;
        return next;
    }
    void restartAt(const uint8_t* pos) {
        pos_ = pos;
        bits_ = 0;
        count_ = 0;
    }
    const uint8_t* end() const { return end_; }

private:
    static uint64_t littleEndian(uint64_t word) {
        const auto* b = reinterpret_cast<const uint8_t*>(&word);
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    }

    const uint8_t* pos_;
    const uint8_t* end_;
    uint64_t bits_ = 0;
    int count_ = 0;
};

}  // namespace sprinz
