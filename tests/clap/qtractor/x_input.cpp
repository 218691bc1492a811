// Input for a host under test through XTEST, for scripts that drive a host
// program on a virtual display:
//   clap_x_input key KEYCODE
//   clap_x_input click X Y [BUTTON]
//   clap_x_input drag X Y DY
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void fake(xcb_connection_t* c, xcb_window_t root, std::uint8_t type, std::uint8_t detail, int x = 0, int y = 0) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
    xcb_flush(c);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: clap_x_input key CODE | click X Y [BUTTON] | drag X Y DY\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "clap_x_input: no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (std::strcmp(argv[1], "key") == 0) {
        const auto code = static_cast<std::uint8_t>(std::atoi(argv[2]));
        fake(c, root, XCB_KEY_PRESS, code);
        fake(c, root, XCB_KEY_RELEASE, code);
    } else if (argc >= 4) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        fake(c, root, XCB_MOTION_NOTIFY, 0, x, y);
        pause(100);
        if (std::strcmp(argv[1], "click") == 0) {
            const auto button = static_cast<std::uint8_t>(argc >= 5 ? std::atoi(argv[4]) : 1);
            fake(c, root, XCB_BUTTON_PRESS, button);
            fake(c, root, XCB_BUTTON_RELEASE, button);
        } else if (std::strcmp(argv[1], "drag") == 0 && argc >= 5) {
            const int dy = std::atoi(argv[4]);
            fake(c, root, XCB_BUTTON_PRESS, 1);
            for (int i = 1; i <= 10; ++i) {
                pause(40);
                fake(c, root, XCB_MOTION_NOTIFY, 0, x, y + dy * i / 10);
            }
            fake(c, root, XCB_BUTTON_RELEASE, 1);
        }
    }
    pause(100);
    xcb_disconnect(c);
    return 0;
}
