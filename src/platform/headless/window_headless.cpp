// Window services modelled in process, behaving as the Windows
// user-interface service does where the window layer relies on it:
// synchronous messages, the creation messages in Windows' order, a focused
// window losing the focus before it is destroyed, capture changes reported
// before the call returns, and invalidation that waits for a paint.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/headless/window_headless_state.h"
#include "platform/window.h"

namespace platform {

using namespace headless::detail;

namespace {

WindowHandle handleOf(std::uintptr_t id) { return reinterpret_cast<WindowHandle>(id); }
LParam pointerParam(const void* pointer) { return reinterpret_cast<LParam>(pointer); }
LParam joinWords(int low, int high) {
    return static_cast<LParam>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                               ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}

const ClassState* findClass(Model& m, const char* name, ModuleHandle instance) {
    if (name == nullptr) return nullptr;
    for (const ClassState& c : m.classes) {
        if (strcasecmp(c.name.c_str(), name) == 0 && (c.system || c.instance == instance)) return &c;
    }
    return nullptr;
}

// Marks the window and, unless it clips them, its children as needing a
// paint; with the lock held.
void markInvalid(Model& m, WindowState& state, bool erase) {
    state.invalid = true;
    state.erase = state.erase || erase;
    if ((state.style & style::kClipChildren) != 0) return;
    for (WindowHandle child : state.children) {
        if (WindowState* c = find(m, child)) markInvalid(m, *c, erase);
    }
}

// The area under a child that moved or went away shows its parent again.
void exposeParent(Model& m, const WindowState& state) {
    if (WindowState* parent = find(m, state.parent)) markInvalid(m, *parent, true);
}

// A copy of the window's children, taken under the lock so that handlers
// may change the tree while the copy is walked. False when it is gone.
bool copyChildren(WindowHandle window, std::vector<WindowHandle>& children) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    if (state == nullptr) return false;
    children = state->children;
    return true;
}

// WM_DESTROY to the window, then to its children, each while it exists.
void sendDestroy(WindowHandle window) {
    sendMessage(window, wm::kDestroy, 0, 0);
    std::vector<WindowHandle> children;
    if (!copyChildren(window, children)) return;
    for (WindowHandle child : children) {
        if (isWindow(child)) sendDestroy(child);
    }
}

// Children first, each with WM_NCDESTROY, then the window itself.
void freeWindow(WindowHandle window) {
    std::vector<WindowHandle> children;
    if (!copyChildren(window, children)) return;
    for (WindowHandle child : children) freeWindow(child);
    sendMessage(window, wm::kNcDestroy, 0, 0);

    Model& m = model();
    Lock lock(m.mutex);
    auto it = m.windows.find(reinterpret_cast<std::uintptr_t>(window));
    if (it == m.windows.end()) return;
    std::unique_ptr<WindowState> state = std::move(it->second);
    m.windows.erase(it);
    if (WindowState* parent = find(m, state->parent)) {
        auto& siblings = parent->children;
        for (auto s = siblings.begin(); s != siblings.end(); ++s) {
            if (*s == window) {
                siblings.erase(s);
                break;
            }
        }
    }
    if (m.focus == window) m.focus = nullptr;
    if (m.capture == window) m.capture = nullptr;
    freeSurface(state->surface);
    void* data = state->classData;
    void (*freeData)(void*) = state->freeClassData;
    lock.unlock();
    if (data != nullptr && freeData != nullptr) freeData(data);
}

}  // namespace

bool registerWindowClass(const char* className, WindowProcedure procedure, ModuleHandle instance) {
    if (className == nullptr || className[0] == '\0' || procedure == nullptr) return false;
    Model& m = model();
    Lock lock(m.mutex);
    for (const ClassState& c : m.classes) {
        if (!c.system && c.instance == instance && strcasecmp(c.name.c_str(), className) == 0) return false;
    }
    ClassState c;
    c.name = className;
    c.procedure = procedure;
    c.instance = instance;
    m.classes.push_back(c);
    return true;
}

WindowHandle createWindow(const CreationRecord& record) {
    CreationRecord cs = record;
    const auto style = static_cast<std::uint32_t>(record.style);
    const bool child = (style & style::kChild) != 0;
    WindowHandle window = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        const ClassState* c = findClass(m, record.className, record.instance);
        if (c == nullptr) return nullptr;
        WindowState* parent = find(m, record.parent);
        if (child && parent == nullptr) return nullptr;
        // Defaults as Windows takes them: a child or pop-up at 0, 0 with no
        // size; a top-level window at the corner with a usual size.
        if (cs.x == kUseDefault) cs.x = cs.y = 0;
        if (cs.width == kUseDefault) {
            const bool sized = !child && (style & style::kPopup) == 0;
            cs.width = sized ? 640 : 0;
            cs.height = sized ? 480 : 0;
        }
        auto state = std::make_unique<WindowState>();
        state->className = c->name;
        state->procedure = c->procedure;
        state->parent = child ? record.parent : nullptr;
        state->style = style & ~style::kVisible;  // shown after WM_CREATE
        state->extendedStyle = record.extendedStyle;
        state->menu = record.menu;
        state->x = cs.x;
        state->y = cs.y;
        state->width = cs.width;
        state->height = cs.height;
        state->thread = currentThreadId();
        window = handleOf(m.nextWindow++);
        if (child) parent->children.push_back(window);
        m.windows.emplace(reinterpret_cast<std::uintptr_t>(window), std::move(state));
    }

    if (!child || (style & style::kThickFrame) != 0) {
        std::int32_t minMaxInfo[10] = {};
        sendMessage(window, wm::kGetMinMaxInfo, 0, pointerParam(minMaxInfo));
    }
    if (sendMessage(window, wm::kNcCreate, 0, pointerParam(&cs)) == 0) {
        freeWindow(window);
        return nullptr;
    }
    if (!isWindow(window)) return nullptr;
    std::int32_t clientRect[4] = {cs.x, cs.y, cs.x + cs.width, cs.y + cs.height};
    sendMessage(window, wm::kNcCalcSize, 0, pointerParam(clientRect));
    if (sendMessage(window, wm::kCreate, 0, pointerParam(&cs)) == -1) {
        destroyWindow(window);
        return nullptr;
    }
    if (!isWindow(window)) return nullptr;
    sendMessage(window, wm::kSize, 0, joinWords(cs.width, cs.height));
    sendMessage(window, wm::kMove, 0, joinWords(cs.x, cs.y));
    if (child && (record.extendedStyle & style::kExNoParentNotify) == 0) {
        const auto id = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record.menu));
        sendMessage(record.parent, wm::kParentNotify, (id << 16) | wm::kCreate, pointerParam(window));
    }
    if ((style & style::kVisible) != 0) showWindow(window);
    return isWindow(window) ? window : nullptr;
}

bool destroyWindow(WindowHandle window) {
    WindowHandle parent = nullptr;
    bool visible = false;
    bool focused = false;
    {
        Model& m = model();
        Lock lock(m.mutex);
        WindowState* state = find(m, window);
        if (state == nullptr) return false;
        // A call from inside the window's own destruction leaves the rest
        // to the call already under way.
        if (state->destroying) return true;
        parent = state->parent;
        visible = state->visible;
        // Only the focused window itself hands the focus back; one inside it
        // loses it without a message when it goes, as Wine does.
        focused = m.focus == window;
        if (visible && parent != nullptr) {
            state->visible = false;
            state->style &= ~style::kVisible;
            exposeParent(m, *state);
        }
    }
    // Hidden first; the focus goes back to the parent, so the focused window
    // gets WM_KILLFOCUS before WM_DESTROY.
    if (visible && parent != nullptr) sendMessage(window, wm::kShowWindow, 0, 0);
    if (focused) setFocus(parent);
    {
        Model& m = model();
        Lock lock(m.mutex);
        WindowState* state = find(m, window);
        if (state == nullptr) return true;  // destroyed meanwhile
        if (state->destroying) return true;
        state->destroying = true;
        const bool captured = isWithin(m, m.capture, window);
        lock.unlock();
        if (captured) releaseCapture();
    }
    sendDestroy(window);
    freeWindow(window);
    return true;
}

bool isWindow(WindowHandle window) {
    if (window == nullptr) return false;
    Model& m = model();
    Lock lock(m.mutex);
    return find(m, window) != nullptr;
}

void* windowUserData(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    return state != nullptr ? state->userData : nullptr;
}

void setWindowUserData(WindowHandle window, void* data) {
    Model& m = model();
    Lock lock(m.mutex);
    if (WindowState* state = find(m, window)) state->userData = data;
}

WindowProcedure replaceWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    if (state == nullptr || procedure == nullptr) return nullptr;
    const WindowProcedure previous = state->procedure;
    state->procedure = procedure;
    return previous;
}

MessageResult callWindowProcedure(WindowProcedure procedure, WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

MessageResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    switch (message) {
        case wm::kNcCreate: {
            const auto* cs = reinterpret_cast<const CreationRecord*>(lParam);
            if (cs != nullptr && cs->name != nullptr) {
                Model& m = model();
                Lock lock(m.mutex);
                if (WindowState* state = find(m, window)) state->text = cs->name;
            }
            return 1;
        }
        case wm::kSetText: {
            Model& m = model();
            Lock lock(m.mutex);
            WindowState* state = find(m, window);
            if (state == nullptr) return 0;
            state->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            return 1;
        }
        case wm::kGetText: {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (wParam == 0 || buffer == nullptr) return 0;
            Model& m = model();
            Lock lock(m.mutex);
            WindowState* state = find(m, window);
            const std::size_t n = state != nullptr ? std::min<std::size_t>(state->text.size(), wParam - 1) : 0;
            if (n > 0) std::memcpy(buffer, state->text.data(), n);
            buffer[n] = '\0';
            return static_cast<MessageResult>(n);
        }
        case wm::kGetTextLength: {
            Model& m = model();
            Lock lock(m.mutex);
            WindowState* state = find(m, window);
            return state != nullptr ? static_cast<MessageResult>(state->text.size()) : 0;
        }
        case wm::kClose:
            destroyWindow(window);
            return 0;
        case wm::kPaint: {
            // Painting nothing still validates the window.
            PaintRecord record{};
            if (beginPaint(window, &record) != nullptr) endPaint(window, &record);
            return 0;
        }
        default:
            return 0;
    }
}

WindowHandle parentWindow(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    return state != nullptr ? state->parent : nullptr;
}

MessageResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    WindowProcedure procedure = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        WindowState* state = find(m, window);
        if (state == nullptr) return 0;
        procedure = state->procedure;
    }
    return procedure(window, message, wParam, lParam);
}

void invalidateWindow(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    if (state == nullptr) return;
    ++state->invalidations;
    markInvalid(m, *state, false);
}

bool setWindowTimer(WindowHandle window, std::uintptr_t id, unsigned milliseconds) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    if (state == nullptr) return false;
    state->timers[id] = milliseconds > 0 ? milliseconds : 1;  // 0 is the shortest period there too
    return true;
}

bool killWindowTimer(WindowHandle window, std::uintptr_t id) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    return state != nullptr && state->timers.erase(id) > 0;
}

DrawingContext beginPaint(WindowHandle window, PaintRecord* record) {
    DrawingContext context = nullptr;
    bool erase = false;
    {
        Model& m = model();
        Lock lock(m.mutex);
        WindowState* state = find(m, window);
        if (state == nullptr) return nullptr;
        context = surfaceOf(*state).context;
        erase = state->erase;
        state->invalid = false;
        state->erase = false;
    }
    if (record != nullptr) std::memcpy(record->bytes, &context, sizeof(context));
    if (erase && context != nullptr) sendMessage(window, wm::kEraseBkgnd, reinterpret_cast<WParam>(context), 0);
    return context;
}

void endPaint(WindowHandle, const PaintRecord*) {}

DrawingContext windowContext(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    return state != nullptr ? surfaceOf(*state).context : nullptr;
}

void releaseWindowContext(WindowHandle, DrawingContext) {}

WindowHandle setFocus(WindowHandle window) {
    WindowHandle previous = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        if (window != nullptr && find(m, window) == nullptr) return nullptr;
        previous = m.focus;
        if (previous == window) return previous;
        m.focus = window;
    }
    // The focus has moved already while the old window hears of it.
    if (isWindow(previous)) sendMessage(previous, wm::kKillFocus, reinterpret_cast<WParam>(window), 0);
    if (window != nullptr && focusWindow() == window) {
        sendMessage(window, wm::kSetFocus, reinterpret_cast<WParam>(previous), 0);
    }
    return previous;
}

WindowHandle focusWindow() {
    Model& m = model();
    Lock lock(m.mutex);
    return m.focus;
}

WindowHandle setCapture(WindowHandle window) {
    WindowHandle previous = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        if (find(m, window) == nullptr) return nullptr;
        previous = m.capture;
        m.capture = window;
    }
    if (previous != window && isWindow(previous)) {
        sendMessage(previous, wm::kCaptureChanged, 0, pointerParam(window));
    }
    return previous;
}

bool releaseCapture() {
    WindowHandle previous = nullptr;
    {
        Model& m = model();
        Lock lock(m.mutex);
        previous = m.capture;
        m.capture = nullptr;
    }
    if (isWindow(previous)) sendMessage(previous, wm::kCaptureChanged, 0, 0);
    return true;
}

WindowHandle captureWindow() {
    Model& m = model();
    Lock lock(m.mutex);
    return m.capture;
}

bool setWindowBounds(WindowHandle window, int x, int y, int width, int height) {
    bool moved = false;
    bool sized = false;
    {
        Model& m = model();
        Lock lock(m.mutex);
        WindowState* state = find(m, window);
        if (state == nullptr) return false;
        moved = state->x != x || state->y != y;
        sized = state->width != width || state->height != height;
        if ((moved || sized) && state->visible) exposeParent(m, *state);
        state->x = x;
        state->y = y;
        state->width = width;
        state->height = height;
        if (sized) markInvalid(m, *state, true);
    }
    if (sized) sendMessage(window, wm::kSize, 0, joinWords(width, height));
    if (moved) sendMessage(window, wm::kMove, 0, joinWords(x, y));
    return true;
}

bool showWindow(WindowHandle window) {
    {
        Model& m = model();
        Lock lock(m.mutex);
        WindowState* state = find(m, window);
        if (state == nullptr || state->visible) return state != nullptr;
    }
    sendMessage(window, wm::kShowWindow, 1, 0);
    Model& m = model();
    Lock lock(m.mutex);
    if (WindowState* state = find(m, window)) {
        state->visible = true;
        state->style |= style::kVisible;
        markInvalid(m, *state, true);
    }
    return false;
}

bool setWindowText(WindowHandle window, const char* text) {
    return sendMessage(window, wm::kSetText, 0, pointerParam(text != nullptr ? text : "")) != 0;
}

int windowText(WindowHandle window, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    return static_cast<int>(sendMessage(window, wm::kGetText, static_cast<WParam>(size), pointerParam(buffer)));
}

std::uint32_t windowThreadId(WindowHandle window) {
    Model& m = model();
    Lock lock(m.mutex);
    WindowState* state = find(m, window);
    return state != nullptr ? state->thread : 0;
}

std::uint32_t callingThreadId() { return currentThreadId(); }

}  // namespace platform
