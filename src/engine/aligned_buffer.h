// One zeroed block of doubles on a cache-line boundary, so every vector
// width can load from it aligned. Allocated only during set-up.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

namespace sprinz {

class AlignedBuffer {
public:
    static constexpr std::size_t kAlignment = 64;

    AlignedBuffer() = default;
    ~AlignedBuffer() { release(); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;

    // False, and empty, when the memory is not there.
    bool allocate(std::size_t doubles) {
        // The same size again keeps the block: pages already touched need
        // no second round of faults.
        if (data_ != nullptr && doubles == size_) {
            std::memset(data_, 0, doubles * sizeof(double));
            return true;
        }
        release();
        if (doubles == 0) return true;
        void* p = ::operator new(doubles * sizeof(double), std::align_val_t(kAlignment), std::nothrow);
        if (p == nullptr) return false;
        std::memset(p, 0, doubles * sizeof(double));
        data_ = static_cast<double*>(p);
        size_ = doubles;
        return true;
    }
    void release() {
        if (data_ != nullptr) ::operator delete(data_, std::align_val_t(kAlignment));
        data_ = nullptr;
        size_ = 0;
    }

    double* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t bytes() const { return size_ * sizeof(double); }

private:
    double* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace sprinz
