#include "image/png_image.h"

#include <cstring>

namespace sprinz {

std::unique_ptr<Image> imageFromRgba(const PngPixels& pixels) {
    std::unique_ptr<Image> image = Image::create(pixels.width, pixels.height);
    if (!image) return nullptr;
    const uint8_t* src = pixels.rgba.data();
    uint32_t* dst = image->pixels();
    const size_t count = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
    for (size_t i = 0; i < count; ++i, src += 4) {
        // The word 0xAARRGGBB, which is B, G, R, A in memory on every target.
        dst[i] = (static_cast<uint32_t>(src[3]) << 24) | (static_cast<uint32_t>(src[0]) << 16) |
                 (static_cast<uint32_t>(src[1]) << 8) | src[2];
    }
    return image;
}

std::unique_ptr<Image> imageFromPng(uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0) return nullptr;
    PngPixels pixels;
    if (decodePng(bytes, size, pixels) != PngError::Ok) return nullptr;
    return imageFromRgba(pixels);
}

std::unique_ptr<Image> imageFromPngCopy(const void* bytes, size_t size) {
    if (bytes == nullptr || size == 0) return nullptr;
    HeapBuffer copy;
    if (!copy.allocate(size)) return nullptr;
    std::memcpy(copy.data(), bytes, size);
    return imageFromPng(copy.data(), size);
}

}  // namespace sprinz
