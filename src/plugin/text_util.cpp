#include "plugin/text_util.h"

#include <cctype>

namespace sprinz {

void copyText(char* to, const char* from, std::size_t size) {
    if (to == nullptr || size == 0) return;
    std::size_t i = 0;
    if (from != nullptr)
        for (; i + 1 < size && from[i] != '\0'; ++i) to[i] = from[i];
    to[i] = '\0';
}

bool equalsIgnoringCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

}  // namespace sprinz
