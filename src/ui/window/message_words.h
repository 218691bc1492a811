// The halves of a message parameter, and joining them again.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace sprinz {

inline unsigned lowWord(std::uintptr_t value) { return static_cast<unsigned>(value & 0xFFFFu); }
inline unsigned highWord(std::uintptr_t value) { return static_cast<unsigned>((value >> 16) & 0xFFFFu); }

// Pointer positions are signed 16-bit halves: a captured mouse reports
// positions left of or above the window as negative numbers.
inline int signedLowWord(platform::LParam value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
inline int signedHighWord(platform::LParam value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((value >> 16) & 0xFFFF));
}

// As the system's MAKEWPARAM and MAKELPARAM: 32 bits, widened without sign.
inline platform::WParam joinWParam(unsigned low, unsigned high) {
    return static_cast<platform::WParam>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
inline platform::LParam joinLParam(unsigned low, unsigned high) {
    return static_cast<platform::LParam>(static_cast<std::uint32_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16)));
}

}  // namespace sprinz
