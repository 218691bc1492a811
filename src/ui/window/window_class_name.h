// The name of the layer's window class: "ZWinClass_" and two pointers, the
// module instance and the window procedure, as upper-case hexadecimal with
// as many digits as a pointer has (8 on 32-bit targets, 16 on 64-bit).
// Two copies of the module at different addresses never share a class.
#pragma once

#include <cstddef>

namespace sprinz {

// Longest name: "ZWinClass_" + 16 + "_" + 16 digits + terminator.
constexpr std::size_t kWindowClassNameSize = 64;

void formatWindowClassName(char (&name)[kWindowClassNameSize], const void* instance, const void* procedure);

}  // namespace sprinz
