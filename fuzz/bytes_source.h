// The fuzz input as a byte source, handed out in reads of at most `chunk`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "skin/byte_source.h"

namespace fuzz {

class BytesSource : public sprinz::ByteSource {
public:
    BytesSource(const uint8_t* data, size_t size, int chunk = 1 << 30) : data_(data), size_(size), chunk_(chunk) {}
    bool isOpen() const override { return true; }
    int read(void* buffer, int n) override {
        size_t count = size_ - at_;
        if (count > static_cast<size_t>(n)) count = static_cast<size_t>(n);
        if (count > static_cast<size_t>(chunk_)) count = static_cast<size_t>(chunk_);
        if (count == 0) return 0;
        std::memcpy(buffer, data_ + at_, count);
        at_ += count;
        return static_cast<int>(count);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    int chunk_;
};

}  // namespace fuzz
