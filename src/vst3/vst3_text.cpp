#include "vst3/vst3_text.h"

namespace sprinz::vst3 {

namespace {

// The code point at `i` and the bytes it takes; invalid sequences are one
// Latin-1 byte.
char32_t decode(const std::string& s, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    length = 1;
    const int more = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (more == 0) return b;
    char32_t c = b & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) return b;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    length = static_cast<std::size_t>(more) + 1;
    return c;
}

}  // namespace

void toUtf16(const std::string& text, TChar* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0';) {
        std::size_t length = 1;
        const char32_t c = decode(text, i, length);
        i += length;
        if (c >= 0x10000) {
            if (n + 2 >= capacity) break;
            out[n++] = static_cast<TChar>(0xD800 + ((c - 0x10000) >> 10));
            out[n++] = static_cast<TChar>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            if (n + 1 >= capacity) break;
            out[n++] = static_cast<TChar>(c);
        }
    }
    out[n] = 0;
}

std::string fromUtf16(const TChar* text, std::size_t capacity) {
    std::string out;
    if (text == nullptr) return out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void copyAscii(const char* text, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return;
    std::size_t n = 0;
    for (; text != nullptr && text[n] != '\0' && n + 1 < capacity; ++n) out[n] = text[n];
    out[n] = '\0';
}

}  // namespace sprinz::vst3
