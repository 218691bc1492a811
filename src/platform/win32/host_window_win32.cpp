// A host window on Windows: a fixed-size top-level window, a timer that
// ticks from its window procedure, a message loop, and a screenshot read
// back from the window's device context.
#include <windows.h>

#include "platform/host_window.h"

namespace platform {

namespace {

constexpr char kHostClass[] = "SprinzHostWindow";
constexpr UINT_PTR kTimerId = 1;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// The loop counts as settled after this long without a message other than
// a timer tick: injected input and the pointer motion the display echoes
// arrive well within it.
constexpr DWORD kQuietMs = 40;
constexpr DWORD kMostSettleMs = 2000;
constexpr int kMostMessages = 256;

// What the host window keeps in its user data.
struct HostState {
    HostTick tick = nullptr;
    void* tickContext = nullptr;
    HostKey key = nullptr;
    void* keyContext = nullptr;
};

HostState* stateOf(HWND window) { return reinterpret_cast<HostState*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

HWND native(WindowHandle window) { return reinterpret_cast<HWND>(window); }

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kTimerId) {
        const HostState* state = stateOf(window);
        if (state != nullptr && state->tick != nullptr) state->tick(state->tickContext);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        KillTimer(window, kTimerId);
        delete reinterpret_cast<HostState*>(SetWindowLongPtrA(window, GWLP_USERDATA, 0));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool registerHostClass(HINSTANCE instance) {
    WNDCLASSEXA record{};
    record.cbSize = sizeof(record);
    record.lpfnWndProc = hostProcedure;
    record.hInstance = instance;
    record.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    record.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    record.lpszClassName = kHostClass;
    return RegisterClassExA(&record) != 0;
}

// The outer size of a window of this style with the given client size.
SIZE outerSize(int width, int height) {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Takes and dispatches the pending messages, at most kMostMessages of them:
// while another thread keeps invalidating the editor a paint is always
// pending, and the caller's time limits must still be reached. Answers
// whether one was not a timer tick. Keys that get here were taken by no hook.
bool dispatchPending(HWND host) {
    bool active = false;
    MSG msg;
    for (int n = 0; n < kMostMessages && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
        if (msg.message != WM_TIMER) active = true;
        if (msg.message == WM_KEYDOWN && msg.wParam != VK_SHIFT && msg.wParam != VK_CONTROL &&
            (msg.hwnd == host || IsChild(host, msg.hwnd))) {
            const HostState* state = stateOf(host);
            if (state != nullptr && state->key != nullptr) state->key(state->keyContext, static_cast<unsigned>(msg.wParam));
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return active;
}

}  // namespace

WindowHandle createHostWindow(const char* title, int width, int height) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    static const bool registered = registerHostClass(instance);
    (void)registered;  // a second registration fails harmlessly
    const SIZE size = outerSize(width, height);
    // Placed on the screen, away from its edge, so every point of the
    // client area can be pointed at.
    HWND window = CreateWindowExA(0, kHostClass, title, kStyle, 32, 32, size.cx, size.cy, nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr) return nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new HostState));
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    SetFocus(window);
    return reinterpret_cast<WindowHandle>(window);
}

bool resizeHostWindow(WindowHandle window, int width, int height) {
    const SIZE size = outerSize(width, height);
    return SetWindowPos(native(window), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER) != FALSE;
}

void destroyHostWindow(WindowHandle window) {
    DestroyWindow(native(window));
    dispatchPending(native(window));
}

void setHostTimer(WindowHandle window, unsigned period, HostTick tick, void* context) {
    HostState* state = stateOf(native(window));
    if (state == nullptr) return;
    state->tick = tick;
    state->tickContext = context;
    if (tick != nullptr) SetTimer(native(window), kTimerId, period, nullptr);
    else KillTimer(native(window), kTimerId);
}

void setHostKeyHandler(WindowHandle window, HostKey key, void* context) {
    HostState* state = stateOf(native(window));
    if (state == nullptr) return;
    state->key = key;
    state->keyContext = context;
}

void runHostLoop(WindowHandle window, unsigned milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds && IsWindow(native(window))) {
        dispatchPending(native(window));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    const DWORD settleStart = GetTickCount();
    DWORD lastActive = settleStart;
    for (;;) {
        if (dispatchPending(native(window))) lastActive = GetTickCount();
        const DWORD now = GetTickCount();
        if (now - lastActive >= kQuietMs || now - settleStart >= kMostSettleMs) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

bool hostSnapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
    HWND hwnd = native(window);
    RECT client;
    if (!IsWindow(hwnd) || !GetClientRect(hwnd, &client)) return false;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    HDC screen = GetDC(hwnd);
    if (screen == nullptr) return false;
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = memory != nullptr ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool done = false;
    if (bitmap != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        done = BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        if (done) {
            const auto* source = static_cast<const std::uint32_t*>(bits);
            pixels->assign(source, source + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (std::uint32_t& p : *pixels) p &= 0x00FFFFFFu;
            *width = w;
            *height = h;
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return done;
}

}  // namespace platform
