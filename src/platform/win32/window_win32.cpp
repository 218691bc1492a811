// Window services of the Windows backend: each call is the user-interface
// call of the same purpose, with the pointer-sized forms where a pointer is
// kept per window.
#include <windows.h>

#include <cstddef>

#include "platform/window.h"

namespace platform {

namespace {

HWND native(WindowHandle window) { return reinterpret_cast<HWND>(window); }
WindowHandle wrap(HWND window) { return reinterpret_cast<WindowHandle>(window); }
HDC nativeContext(DrawingContext context) { return reinterpret_cast<HDC>(context); }
DrawingContext wrapContext(HDC context) { return reinterpret_cast<DrawingContext>(context); }

// The procedure types differ from the system's only in the spelling of the
// integer types, which have the same size and calling convention.
WNDPROC nativeProcedure(WindowProcedure procedure) { return reinterpret_cast<WNDPROC>(procedure); }
WindowProcedure wrapProcedure(WNDPROC procedure) { return reinterpret_cast<WindowProcedure>(procedure); }

static_assert(sizeof(WParam) == sizeof(WPARAM) && sizeof(LParam) == sizeof(LPARAM), "message parameter size");
static_assert(sizeof(MessageResult) == sizeof(LRESULT), "message result size");
static_assert(sizeof(PaintRecord) >= sizeof(PAINTSTRUCT) && alignof(PaintRecord) >= alignof(PAINTSTRUCT),
              "paint record too small");

// The layer reads WM_NCCREATE's lParam as a CreationRecord.
static_assert(sizeof(CreationRecord) == sizeof(CREATESTRUCTA), "creation record size");
static_assert(offsetof(CreationRecord, parameter) == offsetof(CREATESTRUCTA, lpCreateParams), "parameter");
static_assert(offsetof(CreationRecord, instance) == offsetof(CREATESTRUCTA, hInstance), "instance");
static_assert(offsetof(CreationRecord, menu) == offsetof(CREATESTRUCTA, hMenu), "menu");
static_assert(offsetof(CreationRecord, parent) == offsetof(CREATESTRUCTA, hwndParent), "parent");
static_assert(offsetof(CreationRecord, height) == offsetof(CREATESTRUCTA, cy), "height");
static_assert(offsetof(CreationRecord, width) == offsetof(CREATESTRUCTA, cx), "width");
static_assert(offsetof(CreationRecord, y) == offsetof(CREATESTRUCTA, y), "y");
static_assert(offsetof(CreationRecord, x) == offsetof(CREATESTRUCTA, x), "x");
static_assert(offsetof(CreationRecord, style) == offsetof(CREATESTRUCTA, style), "style");
static_assert(offsetof(CreationRecord, name) == offsetof(CREATESTRUCTA, lpszName), "name");
static_assert(offsetof(CreationRecord, className) == offsetof(CREATESTRUCTA, lpszClass), "class name");
static_assert(offsetof(CreationRecord, extendedStyle) == offsetof(CREATESTRUCTA, dwExStyle), "extended style");

// The shared numbers are the system's.
static_assert(wm::kCreate == WM_CREATE && wm::kDestroy == WM_DESTROY && wm::kSize == WM_SIZE, "wm");
static_assert(wm::kActivate == WM_ACTIVATE && wm::kSetFocus == WM_SETFOCUS && wm::kKillFocus == WM_KILLFOCUS, "wm");
static_assert(wm::kEnable == WM_ENABLE && wm::kPaint == WM_PAINT && wm::kClose == WM_CLOSE, "wm");
static_assert(wm::kEraseBkgnd == WM_ERASEBKGND && wm::kShowWindow == WM_SHOWWINDOW, "wm");
static_assert(wm::kGetMinMaxInfo == WM_GETMINMAXINFO && wm::kSetFont == WM_SETFONT && wm::kNotify == WM_NOTIFY, "wm");
static_assert(wm::kNcCreate == WM_NCCREATE && wm::kNcDestroy == WM_NCDESTROY && wm::kNcCalcSize == WM_NCCALCSIZE,
              "wm");
static_assert(wm::kGetDlgCode == WM_GETDLGCODE && wm::kKeyDown == WM_KEYDOWN && wm::kKeyUp == WM_KEYUP, "wm");
static_assert(wm::kChar == WM_CHAR && wm::kInitDialog == WM_INITDIALOG && wm::kCommand == WM_COMMAND, "wm");
static_assert(wm::kSysCommand == WM_SYSCOMMAND && wm::kTimer == WM_TIMER, "wm");
static_assert(wm::kCtlColorEdit == WM_CTLCOLOREDIT && wm::kCtlColorStatic == WM_CTLCOLORSTATIC, "wm");
static_assert(wm::kMouseMove == WM_MOUSEMOVE && wm::kLButtonDown == WM_LBUTTONDOWN && wm::kLButtonUp == WM_LBUTTONUP,
              "wm");
static_assert(wm::kRButtonDown == WM_RBUTTONDOWN && wm::kRButtonUp == WM_RBUTTONUP, "wm");
static_assert(wm::kCaptureChanged == WM_CAPTURECHANGED && wm::kDeviceChange == WM_DEVICECHANGE, "wm");
static_assert(wm::kUser == WM_USER && wm::kApp == WM_APP, "wm");
static_assert(em::kSetSel == EM_SETSEL && em::kGetSel == EM_GETSEL && en::kKillFocus == EN_KILLFOCUS, "edit");
static_assert(style::kChild == WS_CHILD && style::kVisible == WS_VISIBLE && style::kEditCenter == ES_CENTER &&
                  style::kEditAutoHScroll == ES_AUTOHSCROLL,
              "style");
static_assert(kUseDefault == static_cast<std::int32_t>(CW_USEDEFAULT), "CW_USEDEFAULT");
static_assert(vk::kReturn == VK_RETURN && vk::kEscape == VK_ESCAPE && vk::kShift == VK_SHIFT, "vk");
static_assert(mk::kShift == MK_SHIFT && mk::kControl == MK_CONTROL, "mk");
static_assert(kHookAction == HC_ACTION && kKeyMenuMode == (static_cast<std::uint32_t>(KF_MENUMODE) << 16) &&
                  kKeyUp == (static_cast<std::uint32_t>(KF_UP) << 16),
              "hook");

}  // namespace

bool registerWindowClass(const char* className, WindowProcedure procedure, ModuleHandle instance) {
    WNDCLASSEXA record{};
    record.cbSize = sizeof(record);  // 48 bytes on 32-bit Windows, 80 on 64-bit
    record.style = 0;
    record.lpfnWndProc = nativeProcedure(procedure);
    record.cbClsExtra = 0;
    record.cbWndExtra = 0;
    record.hInstance = static_cast<HINSTANCE>(instance);
    record.hIcon = nullptr;
    record.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    record.hbrBackground = nullptr;
    record.lpszMenuName = nullptr;
    record.lpszClassName = className;
    record.hIconSm = nullptr;
    return RegisterClassExA(&record) != 0;
}

WindowHandle createWindow(const CreationRecord& r) {
    return wrap(CreateWindowExA(r.extendedStyle, r.className, r.name, static_cast<DWORD>(r.style), r.x, r.y, r.width,
                                r.height, native(r.parent), static_cast<HMENU>(r.menu),
                                static_cast<HINSTANCE>(r.instance), r.parameter));
}

bool destroyWindow(WindowHandle window) { return DestroyWindow(native(window)) != FALSE; }
bool isWindow(WindowHandle window) { return window != nullptr && IsWindow(native(window)) != FALSE; }

void* windowUserData(WindowHandle window) {
    return reinterpret_cast<void*>(GetWindowLongPtrA(native(window), GWLP_USERDATA));
}

void setWindowUserData(WindowHandle window, void* data) {
    SetWindowLongPtrA(native(window), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(data));
}

WindowProcedure replaceWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    return wrapProcedure(reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(native(window), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nativeProcedure(procedure)))));
}

MessageResult callWindowProcedure(WindowProcedure procedure, WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam) {
    return CallWindowProcA(nativeProcedure(procedure), native(window), message, wParam, lParam);
}

MessageResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return DefWindowProcA(native(window), message, wParam, lParam);
}

WindowHandle parentWindow(WindowHandle window) { return wrap(GetParent(native(window))); }

MessageResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    return SendMessageA(native(window), message, wParam, lParam);
}

void invalidateWindow(WindowHandle window) { InvalidateRect(native(window), nullptr, FALSE); }

bool setWindowTimer(WindowHandle window, std::uintptr_t id, unsigned milliseconds) {
    return SetTimer(native(window), static_cast<UINT_PTR>(id), milliseconds, nullptr) != 0;
}

bool killWindowTimer(WindowHandle window, std::uintptr_t id) {
    return KillTimer(native(window), static_cast<UINT_PTR>(id)) != FALSE;
}

DrawingContext beginPaint(WindowHandle window, PaintRecord* record) {
    return wrapContext(BeginPaint(native(window), reinterpret_cast<PAINTSTRUCT*>(record->bytes)));
}

void endPaint(WindowHandle window, const PaintRecord* record) {
    EndPaint(native(window), reinterpret_cast<const PAINTSTRUCT*>(record->bytes));
}

DrawingContext windowContext(WindowHandle window) { return wrapContext(GetDC(native(window))); }

void releaseWindowContext(WindowHandle window, DrawingContext context) {
    ReleaseDC(native(window), nativeContext(context));
}

WindowHandle setFocus(WindowHandle window) { return wrap(SetFocus(native(window))); }
WindowHandle focusWindow() { return wrap(GetFocus()); }
WindowHandle setCapture(WindowHandle window) { return wrap(SetCapture(native(window))); }
bool releaseCapture() { return ReleaseCapture() != FALSE; }
WindowHandle captureWindow() { return wrap(GetCapture()); }

bool setWindowBounds(WindowHandle window, int x, int y, int width, int height) {
    return SetWindowPos(native(window), nullptr, x, y, width, height, SWP_NOZORDER) != FALSE;
}

bool showWindow(WindowHandle window) { return ShowWindow(native(window), SW_SHOW) != FALSE; }

bool setWindowText(WindowHandle window, const char* text) { return SetWindowTextA(native(window), text) != FALSE; }

int windowText(WindowHandle window, char* buffer, int size) {
    if (size > 0) buffer[0] = '\0';
    return GetWindowTextA(native(window), buffer, size);
}

std::uint32_t windowThreadId(WindowHandle window) {
    if (window == nullptr) return 0;
    return GetWindowThreadProcessId(native(window), nullptr);
}

std::uint32_t callingThreadId() { return GetCurrentThreadId(); }

HookHandle setKeyboardHook(HookProcedure procedure, std::uint32_t threadId) {
    // A hook for a thread of this process with code of this process takes
    // no module.
    return reinterpret_cast<HookHandle>(
        SetWindowsHookExA(WH_KEYBOARD, reinterpret_cast<HOOKPROC>(procedure), nullptr, threadId));
}

MessageResult callNextHook(HookHandle hook, int code, WParam wParam, LParam lParam) {
    return CallNextHookEx(reinterpret_cast<HHOOK>(hook), code, wParam, lParam);
}

bool removeHook(HookHandle hook) { return UnhookWindowsHookEx(reinterpret_cast<HHOOK>(hook)) != FALSE; }

void translateKeyMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
    MSG msg{};
    msg.hwnd = native(window);
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetMessageTime();
    const DWORD position = GetMessagePos();
    msg.pt.x = static_cast<short>(LOWORD(position));
    msg.pt.y = static_cast<short>(HIWORD(position));
    TranslateMessage(&msg);
}

}  // namespace platform
