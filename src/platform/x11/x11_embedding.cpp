// The editor on a real X server: one X window, a child of the host's, on a
// display connection of the editor's own; the windows inside it (the skin
// window, the text box) live in the in-process window model under a model
// window of the same size. Each idle delivers the X events to the model as
// its input, lets it paint, and puts what changed on the X window.
//
// Keys stay the host's unless the text box is open: only then does the X
// window ask for key events and take the keyboard focus, as the keyboard
// hook takes the keys on Windows.
#include <strings.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/editor_embedding.h"
#include "platform/headless/window_headless.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keyboard.h"

namespace platform {

struct EmbeddingObject {
    bool direct = false;  // the parent is a window of the model already
    WindowHandle root = nullptr;
    int width = 0;
    int height = 0;

    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;  // 0 once the server destroyed it
    xcb_gcontext_t gc = 0;
    std::uint8_t depth = 0;
    std::uint32_t maxRequestBytes = 0;
    x11::Keyboard keyboard;

    std::vector<std::uint32_t> shown;  // what the X window shows
    bool exposed = false;
    bool takingKeys = false;
    xcb_window_t previousFocus = 0;
    bool shift = false;  // as the model has them
    bool control = false;
};

namespace {

constexpr char kRootClass[] = "SprinzX11Editor";
// X resource ids have their top three bits clear.
constexpr std::uintptr_t kLargestXId = 0x1FFFFFFF;

constexpr std::uint32_t kBaseEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                      XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                      XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr std::uint32_t kKeyEvents = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;

using Reply = std::unique_ptr<void, decltype(&std::free)>;

MessageResult SPRINZ_WINDOW_CALLBACK rootProcedure(WindowHandle window, MessageId message, WParam wParam,
                                                   LParam lParam) {
    return defaultWindowProcedure(window, message, wParam, lParam);
}

WindowHandle makeRoot(int width, int height) {
    static const bool registered = registerWindowClass(kRootClass, &rootProcedure, nullptr);
    (void)registered;  // registered once per module
    CreationRecord record;
    record.className = kRootClass;
    record.style = static_cast<std::int32_t>(style::kVisible | style::kClipChildren);
    record.width = width;
    record.height = height;
    return createWindow(record);
}

bool alive(const EmbeddingObject& e) { return e.connection != nullptr && xcb_connection_has_error(e.connection) == 0; }

// The server has handled everything sent so far.
void sync(EmbeddingObject& e) {
    std::free(xcb_get_input_focus_reply(e.connection, xcb_get_input_focus(e.connection), nullptr));
}

const xcb_screen_t* screenOf(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == number) return it.data;
    }
    return nullptr;
}

// 32 bits per pixel in the order of the canvas's words is all this puts.
bool plainPixels(xcb_connection_t* connection, std::uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup);
    for (; it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == depth) return it.data->bits_per_pixel == 32;
    }
    return false;
}

// The text box of the editor has the model's focus.
bool editorTextBoxFocused(const EmbeddingObject& e) {
    const WindowHandle focus = focusWindow();
    if (focus == nullptr) return false;
    headless::WindowInfo info;
    if (!headless::windowInfo(focus, &info) || strcasecmp(info.className.c_str(), "Edit") != 0) return false;
    for (WindowHandle w = focus; w != nullptr; w = parentWindow(w)) {
        if (w == e.root) return true;
    }
    return false;
}

void syncModifiers(EmbeddingObject& e, bool shift, bool control) {
    if (shift != e.shift) headless::sendKey(vk::kShift, shift);
    if (control != e.control) headless::sendKey(vk::kControl, control);
    e.shift = shift;
    e.control = control;
}

unsigned mouseKeys(std::uint16_t state, unsigned pressed, unsigned released) {
    unsigned keys = 0;
    if ((state & XCB_BUTTON_MASK_1) != 0) keys |= mk::kLButton;
    if ((state & XCB_BUTTON_MASK_3) != 0) keys |= mk::kRButton;
    if ((state & x11::kShiftMask) != 0) keys |= mk::kShift;
    if ((state & x11::kControlMask) != 0) keys |= mk::kControl;
    // The state is the one before the event; the model wants the one after.
    return (keys | pressed) & ~released;
}

void button(EmbeddingObject& e, const xcb_button_press_event_t& b, bool down) {
    MessageId message = 0;
    unsigned flag = 0;
    if (b.detail == XCB_BUTTON_INDEX_1) {
        message = down ? wm::kLButtonDown : wm::kLButtonUp;
        flag = mk::kLButton;
    } else if (b.detail == XCB_BUTTON_INDEX_3) {
        message = down ? wm::kRButtonDown : wm::kRButtonUp;
        flag = mk::kRButton;
    } else {
        return;  // the controls take no middle button and no wheel
    }
    const unsigned keys = mouseKeys(b.state, down ? flag : 0, down ? 0 : flag);
    headless::sendMouse(e.root, message, b.event_x, b.event_y, keys);
}

void key(EmbeddingObject& e, const xcb_key_press_event_t& k, bool down) {
    const unsigned key = x11::virtualKeyOf(e.keyboard.keysym(k.detail, false));
    if (key == 0 || key == vk::kShift || key == vk::kControl) return;
    syncModifiers(e, (k.state & x11::kShiftMask) != 0, (k.state & x11::kControlMask) != 0);
    headless::sendKey(key, down);
}

void handle(EmbeddingObject& e, const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7F) {
        case XCB_EXPOSE: e.exposed = true; break;
        case XCB_BUTTON_PRESS: button(e, reinterpret_cast<const xcb_button_press_event_t&>(event), true); break;
        case XCB_BUTTON_RELEASE: button(e, reinterpret_cast<const xcb_button_press_event_t&>(event), false); break;
        case XCB_MOTION_NOTIFY: {
            const auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
            headless::sendMouse(e.root, wm::kMouseMove, m.event_x, m.event_y, mouseKeys(m.state, 0, 0));
            break;
        }
        case XCB_KEY_PRESS: key(e, reinterpret_cast<const xcb_key_press_event_t&>(event), true); break;
        case XCB_KEY_RELEASE: key(e, reinterpret_cast<const xcb_key_press_event_t&>(event), false); break;
        case XCB_FOCUS_OUT: {
            // The keyboard went elsewhere: the text box commits and closes,
            // as when it loses the focus on Windows.
            const auto& f = reinterpret_cast<const xcb_focus_out_event_t&>(event);
            if (e.takingKeys && f.event == e.window && f.mode == XCB_NOTIFY_MODE_NORMAL &&
                f.detail != XCB_NOTIFY_DETAIL_INFERIOR && f.detail != XCB_NOTIFY_DETAIL_POINTER &&
                editorTextBoxFocused(e)) {
                setFocus(nullptr);
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& d = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (d.window == e.window) e.window = 0;
            break;
        }
        default: break;  // errors included: a request on a window gone is no fault
    }
}

// While the text box is open the X window takes the keys.
void followTextBox(EmbeddingObject& e) {
    const bool wanted = e.window != 0 && editorTextBoxFocused(e);
    if (wanted == e.takingKeys) return;
    e.takingKeys = wanted;
    if (e.window == 0) return;  // gone with the host's window
    const std::uint32_t events = kBaseEvents | (wanted ? kKeyEvents : 0u);
    xcb_change_window_attributes(e.connection, e.window, XCB_CW_EVENT_MASK, &events);
    Reply focus(xcb_get_input_focus_reply(e.connection, xcb_get_input_focus(e.connection), nullptr), &std::free);
    const xcb_window_t current = focus ? static_cast<xcb_get_input_focus_reply_t*>(focus.get())->focus : 0;
    if (wanted) {
        e.previousFocus = current != e.window ? current : 0;
        xcb_set_input_focus(e.connection, XCB_INPUT_FOCUS_PARENT, e.window, XCB_CURRENT_TIME);
    } else if (current == e.window && e.previousFocus != 0) {
        xcb_set_input_focus(e.connection, XCB_INPUT_FOCUS_PARENT, e.previousFocus, XCB_CURRENT_TIME);
    }
}

void put(EmbeddingObject& e, const std::vector<std::uint32_t>& pixels) {
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(e.width) * 4u;
    const std::uint32_t room = e.maxRequestBytes > 64 ? e.maxRequestBytes - 64 : 0;
    const int band = std::max(1, std::min(e.height, static_cast<int>(room / rowBytes)));
    for (int y = 0; y < e.height; y += band) {
        const int rows = std::min(band, e.height - y);
        xcb_put_image(e.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, e.window, e.gc, static_cast<std::uint16_t>(e.width),
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(y), 0, e.depth,
                      rowBytes * static_cast<std::uint32_t>(rows),
                      reinterpret_cast<const std::uint8_t*>(pixels.data() + static_cast<std::size_t>(y) * e.width));
    }
}

void disconnect(EmbeddingObject& e) {
    if (e.connection == nullptr) return;
    if (alive(e)) {
        if (e.gc != 0) xcb_free_gc(e.connection, e.gc);
        // A parent that the host destroyed took the window with it.
        if (e.window != 0) xcb_destroy_window(e.connection, e.window);
        // A round trip, not a flush: the window is gone for every client,
        // the host's among them, once the close returns.
        sync(e);
    }
    xcb_disconnect(e.connection);
    e.connection = nullptr;
}

bool connect(EmbeddingObject& e, xcb_window_t parent) {
    int number = 0;
    e.connection = x11::openDisplay(&number);
    if (!alive(e)) return false;
    const xcb_screen_t* screen = screenOf(e.connection, number);
    if (screen == nullptr || !plainPixels(e.connection, screen->root_depth)) return false;
    Reply geometry(xcb_get_geometry_reply(e.connection, xcb_get_geometry(e.connection, parent), nullptr), &std::free);
    if (!geometry) return false;  // no such window
    e.depth = screen->root_depth;
    e.maxRequestBytes = xcb_get_maximum_request_length(e.connection) * 4u;

    e.window = xcb_generate_id(e.connection);
    // Listed in the order of their mask bits.
    const std::uint32_t values[] = {screen->black_pixel, 0, kBaseEvents, screen->default_colormap};
    const xcb_void_cookie_t made = xcb_create_window_checked(
        e.connection, e.depth, e.window, parent, 0, 0, static_cast<std::uint16_t>(e.width),
        static_cast<std::uint16_t>(e.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
    if (xcb_generic_error_t* error = xcb_request_check(e.connection, made)) {
        std::free(error);
        e.window = 0;
        return false;
    }
    e.gc = xcb_generate_id(e.connection);
    xcb_create_gc(e.connection, e.gc, e.window, 0, nullptr);
    xcb_map_window(e.connection, e.window);
    xcb_flush(e.connection);
    return e.keyboard.load(e.connection) && alive(e);
}

}  // namespace

Embedding openEmbedding(void* nativeParent, int width, int height) {
    if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF) return nullptr;
    auto* e = new (std::nothrow) EmbeddingObject;
    if (e == nullptr) return nullptr;
    e->width = width;
    e->height = height;
    // A host in this process that runs the window model hands its windows.
    const auto parent = static_cast<WindowHandle>(nativeParent);
    if (isWindow(parent)) {
        e->direct = true;
        e->root = parent;
        return e;
    }
    const auto id = reinterpret_cast<std::uintptr_t>(nativeParent);
    if (id == 0 || id > kLargestXId || !connect(*e, static_cast<xcb_window_t>(id)) ||
        (e->root = makeRoot(width, height)) == nullptr) {
        disconnect(*e);
        delete e;
        return nullptr;
    }
    return e;
}

WindowHandle embeddingParent(Embedding embedding) { return embedding != nullptr ? embedding->root : nullptr; }

void* embeddingNativeWindow(Embedding embedding) {
    if (embedding == nullptr) return nullptr;
    if (embedding->direct) return embedding->root;
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(embedding->window));
}

void serviceEmbedding(Embedding embedding) {
    if (embedding == nullptr || embedding->direct || !alive(*embedding)) return;
    EmbeddingObject& e = *embedding;
    while (xcb_generic_event_t* event = xcb_poll_for_event(e.connection)) {
        handle(e, *event);
        std::free(event);
    }
    if (!alive(e)) return;
    followTextBox(e);
    while (headless::pumpPaints() > 0) {
    }
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    if (e.window != 0 && headless::snapshot(e.root, &pixels, &width, &height) && width == e.width &&
        height == e.height && (e.exposed || pixels != e.shown)) {
        put(e, pixels);
        e.shown.swap(pixels);
        e.exposed = false;
        // On the screen before the host looks, as a paint is on Windows.
        sync(e);
    }
    xcb_flush(e.connection);
}

bool embeddingKey(Embedding embedding, unsigned virtualKey, char character, bool down) {
    if (embedding == nullptr || embedding->direct || !editorTextBoxFocused(*embedding)) return false;
    if (virtualKey != 0) {
        headless::sendKey(virtualKey, down);
    } else if (down && character != 0) {
        const char text[2] = {character, '\0'};
        headless::typeText(text);
    }
    serviceEmbedding(embedding);
    return true;
}

void prepareEmbeddingClose(Embedding embedding) {
    if (embedding != nullptr && !embedding->direct && editorTextBoxFocused(*embedding)) setFocus(nullptr);
}

void closeEmbedding(Embedding embedding) {
    if (embedding == nullptr) return;
    if (!embedding->direct) {
        if (embedding->root != nullptr) destroyWindow(embedding->root);
        disconnect(*embedding);
    }
    delete embedding;
}

}  // namespace platform
