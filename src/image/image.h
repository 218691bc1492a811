// A decoded picture in the canvas's pixel order: 32-bit words 0xAARRGGBB
// (bytes B, G, R, A in memory), rows top to bottom, no padding, straight
// alpha. The pixel block comes from malloc and goes with the Image.
#pragma once

#include <cstdint>
#include <memory>

namespace sprinz {

class Image {
public:
    // Null when a side is not positive, the size is absurd or there is no
    // memory. The pixels start zero (transparent black).
    static std::unique_ptr<Image> create(int width, int height);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t* pixels() { return pixels_; }
    const uint32_t* pixels() const { return pixels_; }
    uint32_t* row(int y) { return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }
    const uint32_t* row(int y) const {
        return pixels_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    uint32_t pixel(int x, int y) const { return row(y)[x]; }

private:
    Image(int width, int height, uint32_t* pixels)
        : width_(width), height_(height), pixels_(pixels) {}

    int width_;
    int height_;
    uint32_t* pixels_;
};

}  // namespace sprinz
