// A host window on the X server for a host program: a real top-level
// window that stands in for a host's, input sent through the server with
// the XTEST extension (the pointer moved there first, Shift and Ctrl pressed
// around the action), and the pixels read back from the server. Without a
// display the in-process window model serves instead.
//
// A point off the screen cannot be reached by the pointer; the window under
// the last press (which holds the implicit grab) gets that motion as an
// event sent to it, as the grab would have delivered it. A release there
// is a real one where the pointer stopped.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/headless/host_window_model.h"
#include "platform/host_window.h"
#include "platform/platform.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keyboard.h"

namespace platform {

namespace {

struct XHost {
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
    x11::Keyboard keyboard;
    bool xtest = false;
    unsigned period = 0;
    HostTick tick = nullptr;
    void* context = nullptr;
    std::uint32_t lastTick = 0;
    HostKey key = nullptr;
    void* keyContext = nullptr;
    xcb_window_t grabbed = 0;  // the window under the last press
    int pointerX = -1;         // where the last real move took the pointer
    int pointerY = -1;
    const char* route = "system input";
};
XHost x;
bool useModel = false;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_window_t idOf(WindowHandle window) {
    return static_cast<xcb_window_t>(reinterpret_cast<std::uintptr_t>(window));
}

bool ours(WindowHandle window) { return x.connection != nullptr && window != nullptr && idOf(window) == x.window; }

void sync() { std::free(xcb_get_input_focus_reply(x.connection, xcb_get_input_focus(x.connection), nullptr)); }

void disconnect() {
    if (x.connection != nullptr) xcb_disconnect(x.connection);
    x = XHost();
}

bool connect() {
    int number = 0;
    x.connection = x11::openDisplay(&number);
    if (x.connection == nullptr) return false;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x.connection));
    for (int i = 0; it.rem > 0 && i < number; ++i) xcb_screen_next(&it);
    if (it.rem == 0) return false;
    x.screen = it.data;
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(x.connection, &xcb_test_id);
    x.xtest = test != nullptr && test->present != 0;
    return x.keyboard.load(x.connection);
}

// Where the window's client area lies on the screen, and the child window
// of it under a point of it (0 for none).
bool toScreen(int px, int py, int* rootX, int* rootY, xcb_window_t* child) {
    Reply<xcb_translate_coordinates_reply_t> r(
        xcb_translate_coordinates_reply(
            x.connection,
            xcb_translate_coordinates(x.connection, x.window, x.screen->root, static_cast<std::int16_t>(px),
                                      static_cast<std::int16_t>(py)),
            nullptr),
        &std::free);
    if (!r) return false;
    *rootX = r->dst_x;
    *rootY = r->dst_y;
    if (child != nullptr) {
        Reply<xcb_translate_coordinates_reply_t> c(
            xcb_translate_coordinates_reply(
                x.connection,
                xcb_translate_coordinates(x.connection, x.window, x.window, static_cast<std::int16_t>(px),
                                          static_cast<std::int16_t>(py)),
                nullptr),
            &std::free);
        *child = c ? c->child : 0;
    }
    return true;
}

void fake(std::uint8_t type, std::uint8_t detail, int rootX = 0, int rootY = 0) {
    xcb_test_fake_input(x.connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? x.screen->root : 0,
                        static_cast<std::int16_t>(rootX), static_cast<std::int16_t>(rootY), 0);
}

void fakeKey(xcb_keysym_t sym, bool down) {
    xcb_keycode_t code = 0;
    bool shift = false;
    if (!x.keyboard.keyFor(sym, &code, &shift)) return;
    fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
}

// Presses a key by keysym, with Shift when the keysym needs it.
void pressKeysym(xcb_keysym_t sym) {
    xcb_keycode_t code = 0;
    bool shift = false;
    if (!x.keyboard.keyFor(sym, &code, &shift)) return;
    if (shift) fakeKey(0xFFE1, true);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    if (shift) fakeKey(0xFFE1, false);
}

// A pointer event the server cannot make: sent to the grabbing window in
// its own coordinates, with the state a grab would report.
void sendPointerEvent(std::uint8_t type, std::uint8_t detail, int px, int py, std::uint16_t state) {
    const xcb_window_t target = x.grabbed != 0 ? x.grabbed : x.window;
    int originX = 0, originY = 0, targetX = 0, targetY = 0;
    if (!toScreen(0, 0, &originX, &originY, nullptr)) return;
    Reply<xcb_translate_coordinates_reply_t> r(
        xcb_translate_coordinates_reply(
            x.connection, xcb_translate_coordinates(x.connection, target, x.screen->root, 0, 0), nullptr),
        &std::free);
    if (r) {
        targetX = r->dst_x;
        targetY = r->dst_y;
    }
    xcb_button_press_event_t event;  // the same layout for motion
    std::memset(&event, 0, sizeof event);
    event.response_type = type;
    event.detail = detail;
    event.root = x.screen->root;
    event.event = target;
    event.root_x = static_cast<std::int16_t>(originX + px);
    event.root_y = static_cast<std::int16_t>(originY + py);
    event.event_x = static_cast<std::int16_t>(originX + px - targetX);
    event.event_y = static_cast<std::int16_t>(originY + py - targetY);
    event.state = state;
    event.same_screen = 1;
    const std::uint32_t mask = type == XCB_MOTION_NOTIFY ? XCB_EVENT_MASK_POINTER_MOTION
                               : type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS
                                                          : XCB_EVENT_MASK_BUTTON_RELEASE;
    xcb_send_event(x.connection, 0, target, mask, reinterpret_cast<const char*>(&event));
}

void drainEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(x.connection)) {
        if ((event->response_type & 0x7F) == XCB_KEY_PRESS && x.key != nullptr) {
            const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(event);
            const unsigned key = x11::virtualKeyOf(x.keyboard.keysym(k->detail, false));
            if (key != 0 && key != vk::kShift && key != vk::kControl) x.key(x.keyContext, key);
        }
        std::free(event);
    }
}

void runTick(bool always) {
    if (x.tick == nullptr) return;
    const std::uint32_t now = tickCount();
    if (!always && static_cast<std::uint32_t>(now - x.lastTick) < x.period) return;
    x.lastTick = now;
    x.tick(x.context);
}

}  // namespace

WindowHandle createHostWindow(const char* title, int width, int height) {
    if (!useModel && x.connection == nullptr && !connect()) {
        disconnect();
        useModel = true;
    }
    if (useModel) return model_host::createHostWindow(title, width, height);
    if (width <= 0 || height <= 0) return nullptr;
    if (x.window != 0) xcb_destroy_window(x.connection, x.window);
    x.window = xcb_generate_id(x.connection);
    const std::uint32_t values[] = {x.screen->black_pixel,
                                    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                        XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(x.connection, XCB_COPY_FROM_PARENT, x.window, x.screen->root, 0, 0,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, x.screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    if (title != nullptr) {
        xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, x.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(std::strlen(title)), title);
    }
    xcb_map_window(x.connection, x.window);
    sync();
    // Keys go to the host's window, as to a host in front.
    xcb_set_input_focus(x.connection, XCB_INPUT_FOCUS_POINTER_ROOT, x.window, XCB_CURRENT_TIME);
    sync();
    x.width = width;
    x.height = height;
    return reinterpret_cast<WindowHandle>(static_cast<std::uintptr_t>(x.window));
}

bool resizeHostWindow(WindowHandle window, int width, int height) {
    if (!ours(window)) return model_host::resizeHostWindow(window, width, height);
    const std::uint32_t values[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    xcb_configure_window(x.connection, x.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    sync();
    x.width = width;
    x.height = height;
    return true;
}

void destroyHostWindow(WindowHandle window) {
    if (!ours(window)) return model_host::destroyHostWindow(window);
    xcb_destroy_window(x.connection, x.window);
    sync();
    disconnect();
}

void setHostTimer(WindowHandle window, unsigned period, HostTick tick, void* context) {
    if (!ours(window)) return model_host::setHostTimer(window, period, tick, context);
    x.period = period;
    x.tick = tick;
    x.context = context;
    x.lastTick = tickCount();
}

void setHostKeyHandler(WindowHandle window, HostKey key, void* context) {
    if (!ours(window)) return model_host::setHostKeyHandler(window, key, context);
    x.key = key;
    x.keyContext = context;
}

void runHostLoop(WindowHandle window, unsigned milliseconds) {
    if (!ours(window)) return model_host::runHostLoop(window, milliseconds);
    const std::uint32_t start = tickCount();
    for (;;) {
        drainEvents();
        runTick(false);
        if (xcb_connection_has_error(x.connection) != 0 ||
            static_cast<std::uint32_t>(tickCount() - start) >= milliseconds) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The editor hears of everything sent so far and shows what it did.
    sync();
    runTick(true);
    sync();
    drainEvents();
}

void sendHostMouse(WindowHandle window, MouseAction action, int px, int py, bool shift, bool control) {
    if (!ours(window)) return model_host::sendHostMouse(window, action, px, py, shift, control);
    int rootX = 0, rootY = 0;
    xcb_window_t child = 0;
    if (!toScreen(px, py, &rootX, &rootY, &child)) return;
    const bool onScreen = x.xtest && rootX >= 0 && rootY >= 0 && rootX < x.screen->width_in_pixels &&
                          rootY < x.screen->height_in_pixels;
    std::uint8_t type = XCB_MOTION_NOTIFY;
    std::uint8_t button = 0;
    switch (action) {
        case MouseAction::Move: break;
        case MouseAction::LeftDown: type = XCB_BUTTON_PRESS; button = 1; break;
        case MouseAction::LeftUp: type = XCB_BUTTON_RELEASE; button = 1; break;
        case MouseAction::RightDown: type = XCB_BUTTON_PRESS; button = 3; break;
        case MouseAction::RightUp: type = XCB_BUTTON_RELEASE; button = 3; break;
    }
    if (type == XCB_BUTTON_PRESS) x.grabbed = child != 0 ? child : x.window;
    // A release lets go of the server's button wherever the pointer is, so
    // that the server's state stays that of the script.
    if (onScreen || (x.xtest && type == XCB_BUTTON_RELEASE)) {
        x.route = "system input";
        if (shift) fakeKey(0xFFE1, true);
        if (control) fakeKey(0xFFE3, true);
        // The server reports a move even to where the pointer is already.
        if (onScreen && (rootX != x.pointerX || rootY != x.pointerY)) fake(XCB_MOTION_NOTIFY, 0, rootX, rootY);
        if (onScreen) {
            x.pointerX = rootX;
            x.pointerY = rootY;
        }
        if (type != XCB_MOTION_NOTIFY) fake(type, button);
        if (control) fakeKey(0xFFE3, false);
        if (shift) fakeKey(0xFFE1, false);
    } else {
        x.route = "sent events";
        Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(x.connection, xcb_query_pointer(x.connection, x.window), nullptr), &std::free);
        std::uint16_t state = pointer ? pointer->mask : 0;
        if (shift) state |= XCB_MOD_MASK_SHIFT;
        if (control) state |= XCB_MOD_MASK_CONTROL;
        sendPointerEvent(type, button, px, py, state);
    }
    sync();
}

void sendHostKey(WindowHandle window, unsigned virtualKey) {
    if (!ours(window)) return model_host::sendHostKey(window, virtualKey);
    x.route = "system input";
    pressKeysym(x11::keysymOf(virtualKey));
    sync();
}

void typeHostText(WindowHandle window, const char* text) {
    if (!ours(window)) return model_host::typeHostText(window, text);
    if (text == nullptr) return;
    x.route = "system input";
    for (const char* c = text; *c != '\0'; ++c) pressKeysym(static_cast<unsigned char>(*c));
    sync();
}

const char* hostInputRoute() { return useModel ? model_host::hostInputRoute() : x.route; }

bool hostSnapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
    if (!ours(window)) return model_host::hostSnapshot(window, pixels, width, height);
    Reply<xcb_get_image_reply_t> image(
        xcb_get_image_reply(x.connection,
                            xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x.window, 0, 0,
                                          static_cast<std::uint16_t>(x.width), static_cast<std::uint16_t>(x.height),
                                          ~0u),
                            nullptr),
        &std::free);
    if (!image) return false;
    const std::size_t count = static_cast<std::size_t>(x.width) * static_cast<std::size_t>(x.height);
    if (static_cast<std::size_t>(xcb_get_image_data_length(image.get())) < count * 4) return false;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    pixels->resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = 0;
        std::memcpy(&p, data + i * 4, 4);
        (*pixels)[i] = p & 0xFFFFFFu;
    }
    *width = x.width;
    *height = x.height;
    return true;
}

}  // namespace platform
