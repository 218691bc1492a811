// From PNG bytes to an Image in the canvas's order, for the loaders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/image.h"
#include "image/png_decoder.h"

namespace sprinz {

// None when there are no bytes, the decoder fails, width x height is not
// positive or the pixels cannot be had. `bytes` is a private copy that
// decoding overwrites.
std::unique_ptr<Image> imageFromPng(uint8_t* bytes, size_t size);

// The same for bytes that must stay as they are: decodes a copy.
std::unique_ptr<Image> imageFromPngCopy(const void* bytes, size_t size);

// Decoded R, G, B, A bytes into a new Image of B, G, R, A pixels.
std::unique_ptr<Image> imageFromRgba(const PngPixels& pixels);

}  // namespace sprinz
