#include "ui/window/window_class_name.h"

#include <cstdint>
#include <cstring>

namespace sprinz {

namespace {

// No "%p": its form differs between C libraries (prefix, case, padding).
char* appendPointer(char* out, const void* pointer) {
    const auto value = reinterpret_cast<std::uintptr_t>(pointer);
    constexpr int digits = static_cast<int>(sizeof(std::uintptr_t) * 2);
    for (int i = digits - 1; i >= 0; --i) {
        *out++ = "0123456789ABCDEF"[(value >> (4 * i)) & 0xF];
    }
    return out;
}

}  // namespace

void formatWindowClassName(char (&name)[kWindowClassNameSize], const void* instance, const void* procedure) {
    static const char prefix[] = "ZWinClass_";
    char* out = name;
    std::memcpy(out, prefix, sizeof(prefix) - 1);
    out += sizeof(prefix) - 1;
    out = appendPointer(out, instance);
    *out++ = '_';
    out = appendPointer(out, procedure);
    *out = '\0';
}

}  // namespace sprinz
