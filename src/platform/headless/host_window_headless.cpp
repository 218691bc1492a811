// A host window in the in-process window model, for a host program with
// no window system to show it on: input goes in through the
// model's entry points, paints are pumped, the timer is a deadline checked
// by the loop, and the screen is the model's snapshot.
#include <chrono>
#include <thread>

#include "platform/headless/host_window_model.h"
#include "platform/headless/window_headless.h"
#include "platform/platform.h"

namespace platform {

namespace {

constexpr char kHostClass[] = "SprinzHostWindow";

// One host window at a time is all a host program needs.
struct HostState {
    WindowHandle window = nullptr;
    unsigned period = 0;
    HostTick tick = nullptr;
    void* context = nullptr;
    std::uint32_t lastTick = 0;
    HostKey key = nullptr;
    void* keyContext = nullptr;
    bool leftHeld = false;
    bool rightHeld = false;
};
HostState host;

MessageResult SPRINZ_WINDOW_CALLBACK hostProcedure(WindowHandle window, MessageId message, WParam wParam,
                                                   LParam lParam) {
    return defaultWindowProcedure(window, message, wParam, lParam);
}

void runDueTick() {
    if (host.tick == nullptr || host.window == nullptr) return;
    const std::uint32_t now = tickCount();
    if (static_cast<std::uint32_t>(now - host.lastTick) < host.period) return;
    host.lastTick = now;
    host.tick(host.context);
}

// A key press as the keyboard delivers it; the model's loop stands for the
// host's, so a press that reached it is the host's.
void press(unsigned key) {
    const bool reached = headless::sendKey(key, true);
    headless::sendKey(key, false);
    if (reached && host.key != nullptr && key != vk::kShift && key != vk::kControl) host.key(host.keyContext, key);
}

// The key of a US keyboard that types a character, and whether with Shift.
bool characterKey(char c, unsigned* key, bool* shift) {
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    struct Punctuation {
        unsigned key;
        char plain, shifted;
    };
    static const Punctuation kPunctuation[] = {
        {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'},  {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
        {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
    };
    *shift = false;
    if (c >= 'a' && c <= 'z') {
        *key = static_cast<unsigned>(c - 'a' + 'A');
        return true;
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
        *key = static_cast<unsigned>(c);
        *shift = c >= 'A' && c <= 'Z';
        return true;
    }
    for (int i = 0; i < 10; ++i) {
        if (c == kShiftedDigits[i]) {
            *key = static_cast<unsigned>('0' + i);
            *shift = true;
            return true;
        }
    }
    for (const Punctuation& p : kPunctuation) {
        if (c == p.plain || c == p.shifted) {
            *key = p.key;
            *shift = c == p.shifted;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace model_host {

WindowHandle createHostWindow(const char* title, int width, int height) {
    static const bool registered = registerWindowClass(kHostClass, &hostProcedure, nullptr);
    (void)registered;  // a second registration fails harmlessly
    CreationRecord record;
    record.className = kHostClass;
    record.name = title;
    record.style = static_cast<std::int32_t>(style::kVisible | style::kClipChildren);
    record.width = width;
    record.height = height;
    WindowHandle window = createWindow(record);
    if (window == nullptr) return nullptr;
    host = HostState();
    host.window = window;
    headless::pumpPaints();
    return window;
}

bool resizeHostWindow(WindowHandle window, int width, int height) {
    return setWindowBounds(window, 0, 0, width, height);
}

void destroyHostWindow(WindowHandle window) {
    destroyWindow(window);
    if (window == host.window) host = HostState();
}

void setHostTimer(WindowHandle window, unsigned period, HostTick tick, void* context) {
    if (window != host.window) return;
    host.period = period;
    host.tick = tick;
    host.context = context;
    host.lastTick = tickCount();
}

void runHostLoop(WindowHandle window, unsigned milliseconds) {
    const std::uint32_t start = tickCount();
    for (;;) {
        runDueTick();
        headless::pumpPaints();
        if (!isWindow(window) || static_cast<std::uint32_t>(tickCount() - start) >= milliseconds) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // What the last tick asked for is painted too.
    while (headless::pumpPaints() > 0) {
    }
}

void sendHostMouse(WindowHandle window, MouseAction action, int x, int y, bool shift, bool control) {
    MessageId message = wm::kMouseMove;
    switch (action) {
        case MouseAction::Move: break;
        case MouseAction::LeftDown: message = wm::kLButtonDown; host.leftHeld = true; break;
        case MouseAction::LeftUp: message = wm::kLButtonUp; host.leftHeld = false; break;
        case MouseAction::RightDown: message = wm::kRButtonDown; host.rightHeld = true; break;
        case MouseAction::RightUp: message = wm::kRButtonUp; host.rightHeld = false; break;
    }
    // The key flags as the system reports them: the buttons held after the
    // event, and the modifiers.
    unsigned keys = (host.leftHeld ? mk::kLButton : 0u) | (host.rightHeld ? mk::kRButton : 0u);
    if (shift) keys |= mk::kShift;
    if (control) keys |= mk::kControl;
    headless::sendMouse(window, message, x, y, keys);
}

void setHostKeyHandler(WindowHandle window, HostKey key, void* context) {
    if (window != host.window) return;
    host.key = key;
    host.keyContext = context;
}

void sendHostKey(WindowHandle, unsigned virtualKey) { press(virtualKey); }

void typeHostText(WindowHandle, const char* text) {
    if (text == nullptr) return;
    for (const char* c = text; *c != '\0'; ++c) {
        unsigned key = 0;
        bool shift = false;
        if (!characterKey(*c, &key, &shift)) continue;
        if (shift) headless::sendKey(vk::kShift, true);
        press(key);
        if (shift) headless::sendKey(vk::kShift, false);
    }
}

const char* hostInputRoute() { return "in-process model"; }

bool hostSnapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
    return headless::snapshot(window, pixels, width, height);
}

}  // namespace model_host
}  // namespace platform
