// Text between the effect (UTF-8) and the format (UTF-16 String128).
#pragma once

#include <cstddef>
#include <string>

#include "vst3/vst3_base.h"

namespace sprinz::vst3 {

// Copies `text` into `out` of `capacity` units, always terminated; a byte
// that is not part of valid UTF-8 is taken as Latin-1.
void toUtf16(const std::string& text, TChar* out, std::size_t capacity);
// Reads at most `capacity` units of a terminated UTF-16 text.
std::string fromUtf16(const TChar* text, std::size_t capacity);
// Copies into a char field, always terminated.
void copyAscii(const char* text, char* out, std::size_t capacity);

}  // namespace sprinz::vst3
