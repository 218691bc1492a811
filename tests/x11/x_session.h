// The test's own view of an X server: its display, a connection for looking
// at windows, and a private server for tests that take one down.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace sprinz::x11_test {

// The tests that need a display skip without one, unless the run insists
// on it (scripts/test.sh does), so that a missing server cannot pass.
inline bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') {
        if (xcb_connection_t* c = platform::x11::openDisplay(nullptr)) {
            xcb_disconnect(c);
            return true;
        }
    }
    return false;
}
inline bool displayRequired() {
    const char* v = std::getenv("SPRINZ_REQUIRE_DISPLAY");
    return v != nullptr && v[0] == '1';
}
#define SPRINZ_NEED_DISPLAY()                                                       \
    do {                                                                            \
        if (!::sprinz::x11_test::haveDisplay()) {                                   \
            if (::sprinz::x11_test::displayRequired()) FAIL() << "no X display";    \
            GTEST_SKIP() << "no X display";                                         \
        }                                                                           \
    } while (0)

class XView {
public:
    XView() : c_(platform::x11::openDisplay(nullptr)) {}
    ~XView() {
        if (c_ != nullptr) xcb_disconnect(c_);
    }
    XView(const XView&) = delete;
    XView& operator=(const XView&) = delete;

    bool ok() const { return c_ != nullptr && xcb_connection_has_error(c_) == 0; }
    xcb_connection_t* connection() const { return c_; }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

    std::vector<xcb_window_t> children(xcb_window_t window) const {
        std::vector<xcb_window_t> out;
        xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr);
        if (r == nullptr) return out;
        const xcb_window_t* kids = xcb_query_tree_children(r);
        out.assign(kids, kids + xcb_query_tree_children_length(r));
        std::free(r);
        return out;
    }
    bool exists(xcb_window_t window) const {
        xcb_get_window_attributes_reply_t* r =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        std::free(r);
        return r != nullptr;
    }
    bool mapped(xcb_window_t window) const {
        xcb_get_window_attributes_reply_t* r =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr);
        const bool viewable = r != nullptr && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return viewable;
    }
    bool size(xcb_window_t window, int* width, int* height) const {
        xcb_get_geometry_reply_t* r = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
        if (r == nullptr) return false;
        *width = r->width;
        *height = r->height;
        std::free(r);
        return true;
    }
    // A plain top-level window, mapped, standing for a host's.
    xcb_window_t makeWindow(int width, int height) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          0, nullptr);
        xcb_map_window(c_, w);
        sync();
        return w;
    }
    void destroy(xcb_window_t window) {
        xcb_destroy_window(c_, window);
        sync();
    }
    void focus(xcb_window_t window) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
    }
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    xcb_connection_t* c_;
};

// How many files the process has open: connections are sockets.
inline int openFileCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr) ++n;
        closedir(d);
    }
    return n;
}

// An Xvfb of the test's own on a display number it picks itself; stopped
// (or killed) by the test.
class PrivateServer {
public:
    PrivateServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        std::size_t got = 0;
        while (got + 1 < sizeof buffer) {
            const ssize_t n = read(fds[0], buffer + got, 1);
            if (n <= 0 || buffer[got] == '\n') break;
            ++got;
        }
        close(fds[0]);
        buffer[got] = '\0';
        if (got > 0) display_ = std::string(":") + buffer;
    }
    ~PrivateServer() { kill(); }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool running() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace sprinz::x11_test
