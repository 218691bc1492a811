// A byte source over a string, handing it out in reads of at most `chunk`.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "skin/byte_source.h"

namespace sprinz_test {

class MemorySource : public sprinz::ByteSource {
public:
    explicit MemorySource(std::string text, int chunk = 2048) : text_(std::move(text)), chunk_(chunk) {}
    bool isOpen() const override { return true; }
    int read(void* buffer, int n) override {
        const int count = std::min({n, chunk_, static_cast<int>(text_.size() - at_)});
        std::memcpy(buffer, text_.data() + at_, static_cast<std::size_t>(count));
        at_ += static_cast<std::size_t>(count);
        return count;
    }

private:
    std::string text_;
    std::size_t at_ = 0;
    int chunk_;
};

}  // namespace sprinz_test
