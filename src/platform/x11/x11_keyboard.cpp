#include "platform/x11/x11_keyboard.h"

#include <cstdlib>
#include <memory>

#include "platform/window_messages.h"

namespace platform {
namespace x11 {

namespace {

struct KeyPair {
    xcb_keysym_t sym;
    unsigned key;
};

// Keys that are no character, and the punctuation of a US keyboard (the
// OEM keys on Windows). The first entry for a key is the one typed.
constexpr KeyPair kKeys[] = {
    {0xFF08, vk::kBack},   {0xFF09, vk::kTab},    {0xFF0D, vk::kReturn}, {0xFF8D, vk::kReturn},
    {0xFF1B, vk::kEscape}, {0xFFFF, vk::kDelete}, {0xFF9F, vk::kDelete}, {0xFF50, vk::kHome},
    {0xFF95, vk::kHome},   {0xFF57, vk::kEnd},    {0xFF9C, vk::kEnd},    {0xFF51, vk::kLeft},
    {0xFF96, vk::kLeft},   {0xFF53, vk::kRight},  {0xFF98, vk::kRight},  {0xFF52, 0x26},
    {0xFF54, 0x28},        {0xFFE1, vk::kShift},  {0xFFE2, vk::kShift},  {0xFFE3, vk::kControl},
    {0xFFE4, vk::kControl}, {0xFFAD, 0x6D},       {0xFFAE, 0x6E},        {';', 0xBA},
    {'=', 0xBB},           {',', 0xBC},           {'-', 0xBD},           {'.', 0xBE},
    {'/', 0xBF},           {'`', 0xC0},           {'[', 0xDB},           {'\\', 0xDC},
    {']', 0xDD},           {'\'', 0xDE},          {' ', vk::kSpace},
};

}  // namespace

bool Keyboard::load(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup == nullptr || setup->max_keycode < setup->min_keycode) return false;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const xcb_get_keyboard_mapping_cookie_t cookie =
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->keysyms_per_keycode == 0) return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int n = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    if (syms == nullptr || n < count * reply->keysyms_per_keycode) return false;
    first_ = setup->min_keycode;
    perKey_ = reply->keysyms_per_keycode;
    syms_.assign(syms, syms + n);
    return true;
}

xcb_keysym_t Keyboard::keysym(xcb_keycode_t code, bool shifted) const {
    if (code < first_ || perKey_ == 0) return 0;
    const std::size_t at = static_cast<std::size_t>(code - first_) * static_cast<std::size_t>(perKey_);
    if (at + 1 >= syms_.size()) return 0;
    xcb_keysym_t plain = syms_[at];
    xcb_keysym_t upper = perKey_ > 1 ? syms_[at + 1] : 0;
    // A letter with one keysym listed gives its capital with Shift.
    if (upper == 0) {
        upper = plain;
        if (plain >= 'a' && plain <= 'z') upper = plain - 'a' + 'A';
    }
    if (plain >= 'A' && plain <= 'Z' && upper == plain) plain = plain - 'A' + 'a';
    return shifted ? upper : plain;
}

bool Keyboard::keyFor(xcb_keysym_t sym, xcb_keycode_t* code, bool* shift) const {
    if (perKey_ == 0 || sym == 0) return false;
    const int keys = static_cast<int>(syms_.size()) / perKey_;
    for (int column = 0; column < 2; ++column) {
        for (int i = 0; i < keys; ++i) {
            const auto c = static_cast<xcb_keycode_t>(first_ + i);
            if (keysym(c, column == 1) == sym) {
                *code = c;
                *shift = column == 1;
                return true;
            }
        }
    }
    return false;
}

unsigned virtualKeyOf(xcb_keysym_t sym) {
    if (sym >= 'a' && sym <= 'z') return sym - 'a' + 'A';
    if (sym >= 'A' && sym <= 'Z') return sym;
    if (sym >= '0' && sym <= '9') return sym;
    if (sym >= 0xFFB0 && sym <= 0xFFB9) return 0x60 + (sym - 0xFFB0);  // number pad
    for (const KeyPair& k : kKeys) {
        if (k.sym == sym) return k.key;
    }
    return 0;
}

xcb_keysym_t keysymOf(unsigned virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
    if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
    if (virtualKey >= 0x60 && virtualKey <= 0x69) return 0xFFB0 + (virtualKey - 0x60);
    for (const KeyPair& k : kKeys) {
        if (k.key == virtualKey) return k.sym;
    }
    return 0;
}

}  // namespace x11
}  // namespace platform
