// Input for a host window on Windows. Where the system can deliver it, it
// is real input: the pointer is moved with SetCursorPos and buttons and
// keys go into the input queue with SendInput, so capture, focus, the
// keyboard hook and the key state all take part as they do for a user.
// That needs the host window in front and the point on the screen and over
// our windows (or a capture of ours); otherwise the messages are posted to
// the window under the point (or holding the capture, or the focus).
#include <windows.h>

#include "platform/host_window.h"

namespace platform {

namespace {

const char* route = "system input";
bool leftHeld = false;
bool rightHeld = false;

HWND native(WindowHandle window) { return reinterpret_cast<HWND>(window); }

bool within(HWND window, HWND root) { return window != nullptr && (window == root || IsChild(root, window)); }

bool inFront(HWND host) {
    if (GetForegroundWindow() == host) return true;
    SetForegroundWindow(host);
    return GetForegroundWindow() == host;
}

bool onScreen(POINT p) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return p.x >= left && p.y >= top && p.x < left + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
           p.y < top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

void sendKeyEvent(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

void sendModifiers(bool shift, bool control, bool down) {
    if (shift) sendKeyEvent(VK_SHIFT, down);
    if (control) sendKeyEvent(VK_CONTROL, down);
}

void postKeyEvent(HWND host, WORD key, bool down) {
    HWND target = GetFocus();
    if (!within(target, host)) target = host;
    const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    // Repeat count 1, the scan code, and for a release the previous-state
    // and transition bits.
    LPARAM data = 1 | static_cast<LPARAM>(scan << 16);
    if (!down) data |= static_cast<LPARAM>(0xC0000000u);
    PostMessageA(target, down ? WM_KEYDOWN : WM_KEYUP, key, data);
}

void pressKey(HWND host, WORD key, bool shift) {
    if (inFront(host)) {
        route = "system input";
        if (shift) sendKeyEvent(VK_SHIFT, true);
        sendKeyEvent(key, true);
        sendKeyEvent(key, false);
        if (shift) sendKeyEvent(VK_SHIFT, false);
        return;
    }
    route = "posted messages";
    postKeyEvent(host, key, true);
    postKeyEvent(host, key, false);
}

// The deepest visible window of ours under a client point of the host.
HWND windowUnder(HWND host, POINT client) {
    HWND window = host;
    for (;;) {
        HWND child = ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == window) return window;
        MapWindowPoints(window, child, &client, 1);
        window = child;
    }
}

void postMouse(HWND host, UINT message, POINT client, bool shift, bool control) {
    HWND target = GetCapture();
    if (!within(target, host)) target = windowUnder(host, client);
    POINT p = client;
    MapWindowPoints(host, target, &p, 1);
    WPARAM keys = (leftHeld ? MK_LBUTTON : 0) | (rightHeld ? MK_RBUTTON : 0);
    if (shift) keys |= MK_SHIFT;
    if (control) keys |= MK_CONTROL;
    PostMessageA(target, message, keys, MAKELPARAM(p.x, p.y));
}

}  // namespace

void sendHostMouse(WindowHandle window, MouseAction action, int x, int y, bool shift, bool control) {
    HWND host = native(window);
    UINT message = WM_MOUSEMOVE;
    DWORD flag = MOUSEEVENTF_MOVE;
    switch (action) {
        case MouseAction::Move: break;
        case MouseAction::LeftDown: message = WM_LBUTTONDOWN; flag = MOUSEEVENTF_LEFTDOWN; leftHeld = true; break;
        case MouseAction::LeftUp: message = WM_LBUTTONUP; flag = MOUSEEVENTF_LEFTUP; leftHeld = false; break;
        case MouseAction::RightDown: message = WM_RBUTTONDOWN; flag = MOUSEEVENTF_RIGHTDOWN; rightHeld = true; break;
        case MouseAction::RightUp: message = WM_RBUTTONUP; flag = MOUSEEVENTF_RIGHTUP; rightHeld = false; break;
    }
    const POINT client{x, y};
    POINT screen = client;
    ClientToScreen(host, &screen);
    const bool reachable = onScreen(screen) && (within(GetCapture(), host) || within(WindowFromPoint(screen), host));
    if (!reachable || !inFront(host)) {
        route = "posted messages";
        postMouse(host, message, client, shift, control);
        return;
    }
    route = "system input";
    POINT now{};
    const bool moves = !GetCursorPos(&now) || now.x != screen.x || now.y != screen.y;
    if (action == MouseAction::Move) {
        // Placing the pointer sends the move, with the modifiers held.
        sendModifiers(shift, control, true);
        if (moves) SetCursorPos(screen.x, screen.y);
        sendModifiers(shift, control, false);
        return;
    }
    if (moves) {
        // The pointer is placed first and its move delivered, so that the
        // button acts at the new place alone. Entering the window makes
        // the display report its keyboard state, which releases keys held
        // only by injected input; the modifiers are pressed after that.
        SetCursorPos(screen.x, screen.y);
        runHostLoop(window, 0);
    }
    sendModifiers(shift, control, true);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;  // relative, by nothing: at the pointer just placed
    SendInput(1, &input, sizeof(input));
    sendModifiers(shift, control, false);
}

void sendHostKey(WindowHandle window, unsigned virtualKey) {
    pressKey(native(window), static_cast<WORD>(virtualKey), false);
}

void typeHostText(WindowHandle window, const char* text) {
    if (text == nullptr) return;
    for (const char* c = text; *c != '\0'; ++c) {
        const SHORT scan = VkKeyScanA(*c);
        if (scan == -1) continue;
        // Only Shift is pressed for a character; others have no key here.
        if ((scan & 0x0600) != 0) continue;
        pressKey(native(window), static_cast<WORD>(scan & 0xFF), (scan & 0x0100) != 0);
    }
}

const char* hostInputRoute() { return route; }

}  // namespace platform
