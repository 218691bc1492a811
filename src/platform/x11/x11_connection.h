// A connection to the display that DISPLAY names.
#pragma once

#include <xcb/xcb.h>

namespace platform {
namespace x11 {

// Null when there is no display to connect to. A server now and then closes
// a new connection at once (Xvfb does under load), so a few tries are made.
xcb_connection_t* openDisplay(int* screenNumber);

}  // namespace x11
}  // namespace platform
