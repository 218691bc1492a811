// libFuzzer target: any bytes through decodePng and on to an Image. The
// decoder must answer a code and touch nothing outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/png_decoder.h"
#include "image/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size private copy, so the sanitizers see any read past it.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
    if (copy == nullptr) return 0;
    if (size != 0) std::memcpy(copy, data, size);

    // Small limits keep each run quick; the limit checks themselves are the
    // same code whatever the numbers.
    sprinz::PngLimits limits;
    limits.maxSide = 1u << 14;
    limits.maxBufferBytes = 1u << 22;
    sprinz::PngPixels pixels;
    const sprinz::PngError result = sprinz::decodePng(copy, size, pixels, limits);
    if (result == sprinz::PngError::Ok) {
        const size_t expected = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4;
        if (pixels.width < 0 || pixels.height < 0 || pixels.rgba.size() != expected) std::abort();
        std::unique_ptr<sprinz::Image> image = sprinz::imageFromRgba(pixels);
        if ((image != nullptr) != (expected != 0)) std::abort();
    } else if (pixels.rgba.data() != nullptr || pixels.width != 0 || pixels.height != 0) {
        std::abort();  // a failed decode hands out nothing
    }
    std::free(copy);
    return 0;
}
