// A block of bytes from malloc, owned and freed with its owner. Allocation
// failure is an empty buffer, never an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace sprinz {

class HeapBuffer {
public:
    HeapBuffer() = default;
    ~HeapBuffer() { std::free(data_); }
    HeapBuffer(const HeapBuffer&) = delete;
    HeapBuffer& operator=(const HeapBuffer&) = delete;
    HeapBuffer(HeapBuffer&& other) noexcept : data_(other.data_), size_(other.size_) {
        other.data_ = nullptr;
        other.size_ = 0;
    }
    HeapBuffer& operator=(HeapBuffer&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            data_ = other.data_;
            size_ = other.size_;
            other.data_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }

    // Zero-filled; false when the memory cannot be had. malloc(0) may answer
    // null, so even an empty request gets one byte.
    bool allocateZeroed(size_t size) {
        reset();
        data_ = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
        if (data_ == nullptr) return false;
        size_ = size;
        return true;
    }
    bool allocate(size_t size) {
        reset();
        data_ = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
        if (data_ == nullptr) return false;
        size_ = size;
        return true;
    }
    void reset() {
        std::free(data_);
        data_ = nullptr;
        size_ = 0;
    }

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace sprinz
