#include "image/image.h"

#include <cstdlib>
#include <new>

namespace sprinz {

std::unique_ptr<Image> Image::create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Counted in 64 bits so the product cannot wrap before it is checked.
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count > SIZE_MAX / sizeof(uint32_t)) return nullptr;
    void* block = std::calloc(static_cast<size_t>(count), sizeof(uint32_t));
    if (block == nullptr) return nullptr;
    Image* image = new (std::nothrow) Image(width, height, static_cast<uint32_t*>(block));
    if (image == nullptr) {
        std::free(block);
        return nullptr;
    }
    return std::unique_ptr<Image>(image);
}

Image::~Image() { std::free(pixels_); }

}  // namespace sprinz
