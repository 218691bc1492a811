// The server's keyboard map, and keys between X keysyms and the virtual
// keys the window layer speaks (window_messages.h).
#pragma once

#include <xcb/xcb.h>

#include <vector>

namespace platform {
namespace x11 {

class Keyboard {
public:
    // Asks the server for its map; false when it answers none.
    bool load(xcb_connection_t* connection);
    // The keysym of a key without (column 0) or with Shift (column 1).
    xcb_keysym_t keysym(xcb_keycode_t code, bool shifted) const;
    // A key that gives `sym`, and whether it needs Shift for it.
    bool keyFor(xcb_keysym_t sym, xcb_keycode_t* code, bool* shift) const;

private:
    xcb_keycode_t first_ = 0;
    int perKey_ = 0;
    std::vector<xcb_keysym_t> syms_;
};

// The virtual key of the key whose unshifted keysym is `sym`; 0 for none.
unsigned virtualKeyOf(xcb_keysym_t sym);
// The unshifted keysym of a virtual key's key; 0 for none.
xcb_keysym_t keysymOf(unsigned virtualKey);

// The key and button masks of an event's state.
constexpr unsigned kShiftMask = XCB_MOD_MASK_SHIFT;
constexpr unsigned kControlMask = XCB_MOD_MASK_CONTROL;

}  // namespace x11
}  // namespace platform
