// Keyboard hooks, key and mouse input, paints and screen contents of the
// in-process window model.
#include <algorithm>
#include <cstring>
#include <set>

#include "platform/headless/window_headless.h"
#include "platform/headless/window_headless_state.h"

namespace platform {

using namespace headless::detail;

namespace {

// The characters of a US keyboard: key, character without and with Shift.
struct KeyCharacter {
    unsigned key;
    char plain;
    char shifted;
};
constexpr KeyCharacter kKeyCharacters[] = {
    {'0', '0', ')'}, {'1', '1', '!'}, {'2', '2', '@'},  {'3', '3', '#'},  {'4', '4', '$'},  {'5', '5', '%'},
    {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'},  {'9', '9', '('},  {0x20, ' ', ' '}, {0xBA, ';', ':'},
    {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'},
    {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};

// The character a key gives, 0 for none.
char keyCharacter(unsigned key, bool shift, bool control) {
    if (key >= 'A' && key <= 'Z') {
        if (control) return static_cast<char>(key - 'A' + 1);
        return static_cast<char>(shift ? key : key - 'A' + 'a');
    }
    if (control) return 0;
    switch (key) {
        case vk::kBack: return '\b';
        case vk::kTab: return '\t';
        case vk::kReturn: return '\r';
        case vk::kEscape: return 0x1B;
        default: break;
    }
    if (key >= 0x60 && key <= 0x69) return static_cast<char>('0' + (key - 0x60));  // number pad
    for (const KeyCharacter& k : kKeyCharacters) {
        if (k.key == key) return shift ? k.shifted : k.plain;
    }
    return 0;
}

bool characterKey(char c, unsigned* key, bool* shift) {
    if (c >= 'a' && c <= 'z') {
        *key = static_cast<unsigned>(c - 'a' + 'A');
        *shift = false;
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        *key = static_cast<unsigned>(c);
        *shift = true;
        return true;
    }
    for (const KeyCharacter& k : kKeyCharacters) {
        if (k.plain == c || k.shifted == c) {
            *key = k.key;
            *shift = k.plain != c;
            return true;
        }
    }
    return false;
}

// The deepest visible child of `window` under (x, y), topmost first, with
// the lock held; the point moves into the found window's coordinates.
WindowHandle childAt(Model& m, WindowHandle window, int* x, int* y) {
    const WindowState* state = find(m, window);
    if (state == nullptr) return window;
    for (auto it = state->children.rbegin(); it != state->children.rend(); ++it) {
        const WindowState* c = find(m, *it);
        if (c == nullptr || !c->visible) continue;
        if (*x >= c->x && *x < c->x + c->width && *y >= c->y && *y < c->y + c->height) {
            *x -= c->x;
            *y -= c->y;
            return childAt(m, *it, x, y);
        }
    }
    return window;
}

// Windows in painting order: each before its children, siblings bottom up.
void paintOrder(Model& m, WindowHandle window, std::vector<WindowHandle>* order) {
    const WindowState* state = find(m, window);
    if (state == nullptr || !state->visible) return;
    order->push_back(window);
    for (WindowHandle child : state->children) paintOrder(m, child, order);
}

void compose(Model& m, WindowHandle window, int left, int top, std::vector<std::uint32_t>* pixels, int width,
             int height) {
    WindowState* state = find(m, window);
    if (state == nullptr) return;
    const Surface& s = surfaceOf(*state);
    if (s.pixels != nullptr) {
        for (int y = std::max(0, -top); y < s.height && top + y < height; ++y) {
            for (int x = std::max(0, -left); x < s.width && left + x < width; ++x) {
                (*pixels)[static_cast<std::size_t>(top + y) * width + (left + x)] = s.pixels[y * s.width + x];
            }
        }
    }
    for (WindowHandle child : state->children) {
        const WindowState* c = find(m, child);
        if (c != nullptr && c->visible) compose(m, child, left + c->x, top + c->y, pixels, width, height);
    }
}

}  // namespace

HookHandle setKeyboardHook(HookProcedure procedure, std::uint32_t threadId) {
    // A hook for every thread would need a module; this model has none.
    if (procedure == nullptr || threadId == 0) return nullptr;
    Model& m = model();
    Lock lock(m.mutex);
    HookState hook;
    hook.handle = reinterpret_cast<HookHandle>(m.nextHook++);
    hook.procedure = procedure;
    hook.thread = threadId;
    m.hooks.push_back(hook);
    return hook.handle;
}

MessageResult callNextHook(HookHandle hook, int code, WParam wParam, LParam lParam) {
    HookProcedure next = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        const std::uint32_t thread = currentThreadId();
        auto it = std::find_if(m.hooks.begin(), m.hooks.end(), [&](const HookState& h) { return h.handle == hook; });
        if (it == m.hooks.end()) return 0;
        while (it != m.hooks.begin()) {
            --it;
            if (it->thread == thread) {
                next = it->procedure;
                break;
            }
        }
    }
    return next != nullptr ? next(code, wParam, lParam) : 0;
}

bool removeHook(HookHandle hook) {
    Model& m = model();
    Lock lock(m.mutex);
    auto it = std::find_if(m.hooks.begin(), m.hooks.end(), [&](const HookState& h) { return h.handle == hook; });
    if (it == m.hooks.end()) return false;
    m.hooks.erase(it);
    return true;
}

void translateKeyMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    if (message != wm::kKeyDown) return;
    bool shift = false;
    bool control = false;
    {
        Model& m = model();
        Lock lock(m.mutex);
        shift = m.keyDown[vk::kShift];
        control = m.keyDown[vk::kControl];
    }
    const char c = keyCharacter(static_cast<unsigned>(wParam), shift, control);
    // Windows posts the character; here it follows at once.
    if (c != 0) sendMessage(window, wm::kChar, static_cast<unsigned char>(c), lParam);
}

namespace headless {

MessageResult sendMouse(WindowHandle window, MessageId message, int x, int y, unsigned keys) {
    WindowHandle target = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        if (find(m, window) == nullptr) return 0;
        if (find(m, m.capture) != nullptr) {
            int fromX = 0, fromY = 0, toX = 0, toY = 0;
            screenOrigin(m, window, &fromX, &fromY);
            screenOrigin(m, m.capture, &toX, &toY);
            x += fromX - toX;
            y += fromY - toY;
            target = m.capture;
        } else {
            target = childAt(m, window, &x, &y);
        }
    }
    const LParam position = static_cast<LParam>((static_cast<std::uint32_t>(x) & 0xFFFFu) |
                                                ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16));
    return sendMessage(target, message, keys, position);
}

bool sendKey(unsigned virtualKey, bool down) {
    const unsigned key = virtualKey & 0xFFu;
    HookProcedure newest = nullptr;
    std::uint32_t data = 1;  // repeat count
    {
        Model& m = model();
        Lock lock(m.mutex);
        if (m.keyDown[key]) data |= kKeyPreviouslyDown;
        if (!down) data |= kKeyUp;
        m.keyDown[key] = down;
        const std::uint32_t thread = currentThreadId();
        for (auto it = m.hooks.rbegin(); it != m.hooks.rend(); ++it) {
            if (it->thread == thread) {
                newest = it->procedure;
                break;
            }
        }
    }
    const auto lParam = static_cast<LParam>(data);
    if (newest != nullptr && newest(kHookAction, key, lParam) != 0) return false;
    // The host's message loop: the key message to the focus window, then
    // its characters.
    const WindowHandle target = focusWindow();
    if (target != nullptr) {
        const MessageId message = down ? wm::kKeyDown : wm::kKeyUp;
        sendMessage(target, message, key, lParam);
        translateKeyMessage(target, message, key, lParam);
    }
    return true;
}

void typeText(const char* text) {
    if (text == nullptr) return;
    for (const char* c = text; *c != '\0'; ++c) {
        unsigned key = 0;
        bool shift = false;
        if (!characterKey(*c, &key, &shift)) continue;
        if (shift) sendKey(vk::kShift, true);
        sendKey(key, true);
        sendKey(key, false);
        if (shift) sendKey(vk::kShift, false);
    }
}

int pumpPaints() {
    std::set<WindowHandle> painted;
    int count = 0;
    for (;;) {
        WindowHandle next = nullptr;
        {
            Model& m = model();
            Lock lock(m.mutex);
            std::vector<WindowHandle> order;
            for (const auto& entry : m.windows) {
                if (entry.second->parent == nullptr) paintOrder(m, reinterpret_cast<WindowHandle>(entry.first), &order);
            }
            for (WindowHandle w : order) {
                if (find(m, w)->invalid && painted.count(w) == 0) {
                    next = w;
                    break;
                }
            }
        }
        if (next == nullptr) return count;
        painted.insert(next);
        sendMessage(next, wm::kPaint, 0, 0);
        ++count;
    }
}

bool needsPaint(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    const WindowState* state = find(m, window);
    return state != nullptr && state->invalid;
}

int fireTimers() {
    std::vector<std::pair<WindowHandle, std::uintptr_t>> due;
    {
        Model& m = model();
        Lock lock(m.mutex);
        for (const auto& entry : m.windows)
            for (const auto& timer : entry.second->timers)
                due.emplace_back(reinterpret_cast<WindowHandle>(entry.first), timer.first);
    }
    int count = 0;
    for (const auto& timer : due) {
        // A handler may have killed a later timer or destroyed its window.
        if (timerPeriod(timer.first, timer.second) == 0) continue;
        sendMessage(timer.first, wm::kTimer, static_cast<WParam>(timer.second), 0);
        ++count;
    }
    return count;
}

unsigned timerPeriod(WindowHandle window, std::uintptr_t id) {
    Model& m = model();
    Lock lock(m.mutex);
    const WindowState* state = find(m, window);
    if (state == nullptr) return 0;
    const auto it = state->timers.find(id);
    return it != state->timers.end() ? it->second : 0;
}

int invalidationCount(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    const WindowState* state = find(m, window);
    return state != nullptr ? state->invalidations : 0;
}

bool windowInfo(WindowHandle window, WindowInfo* info) {
    Model& m = model();
    Lock lock(m.mutex);
    const WindowState* state = find(m, window);
    if (state == nullptr) return false;
    info->className = state->className;
    info->style = state->style;
    info->parent = state->parent;
    info->x = state->x;
    info->y = state->y;
    info->width = state->width;
    info->height = state->height;
    info->visible = state->visible;
    return true;
}

bool snapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
    Model& m = model();
    Lock lock(m.mutex);
    const WindowState* state = find(m, window);
    if (state == nullptr) return false;
    *width = std::max(0, state->width);
    *height = std::max(0, state->height);
    pixels->assign(static_cast<std::size_t>(*width) * static_cast<std::size_t>(*height), 0);
    compose(m, window, 0, 0, pixels, *width, *height);
    return true;
}

int liveWindowCount() {
    Model& m = model();
    Lock lock(m.mutex);
    return static_cast<int>(m.windows.size());
}

}  // namespace headless
}  // namespace platform
