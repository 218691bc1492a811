#include "platform/x11/x11_connection.h"

namespace platform {
namespace x11 {

namespace {
constexpr int kTries = 8;
}  // namespace

xcb_connection_t* openDisplay(int* screenNumber) {
    for (int i = 0; i < kTries; ++i) {
        xcb_connection_t* c = xcb_connect(nullptr, screenNumber);
        if (xcb_connection_has_error(c) == 0) return c;
        xcb_disconnect(c);
    }
    return nullptr;
}

}  // namespace x11
}  // namespace platform
