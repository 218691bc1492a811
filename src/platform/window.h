// The window services the window layer needs: classes, creation and
// destruction, window procedures and subclassing, a per-window pointer,
// painting and invalidation, focus and capture, placement and text, and a
// keyboard hook for the calling thread.
//
// Handles are opaque. On Windows they are the system's own (HWND, HDC,
// HFONT, HHOOK) and every call here is the user-interface call of the same
// purpose; message parameters are pointer-sized, as there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/window_messages.h"

// Window and hook procedures use the system's calling convention, so the
// layer's procedure can be handed to the system as it is.
#if defined(_WIN32) && defined(__i386__)
#define SPRINZ_WINDOW_CALLBACK __stdcall
#else
#define SPRINZ_WINDOW_CALLBACK
#endif

namespace platform {

struct WindowObject;
struct HookObject;
// The same declarations as in platform/drawing.h, so that paint and edit
// box code can hand device contexts and fonts to the drawing calls.
struct DrawingContextObject;
struct FontObject;

using WindowHandle = WindowObject*;
using HookHandle = HookObject*;
using DrawingContext = DrawingContextObject*;
using FontHandle = FontObject*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;

using WindowProcedure = MessageResult(SPRINZ_WINDOW_CALLBACK*)(WindowHandle, MessageId, WParam, LParam);
using HookProcedure = MessageResult(SPRINZ_WINDOW_CALLBACK*)(int code, WParam, LParam);

// The fields of a window to be made, in the order (and, on Windows, the
// layout) of the record that WM_NCCREATE and WM_CREATE carry in lParam.
struct CreationRecord {
    void* parameter = nullptr;
    ModuleHandle instance = nullptr;
    void* menu = nullptr;  // a child window's id
    WindowHandle parent = nullptr;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;
    std::int32_t style = 0;
    const char* name = nullptr;
    const char* className = nullptr;
    std::uint32_t extendedStyle = 0;
};

// Registers a class with the given procedure and the arrow cursor: class
// style 0, no extra bytes, no icons, no background brush, no menu. False
// when it cannot be registered (a class of that name exists already).
bool registerWindowClass(const char* className, WindowProcedure procedure, ModuleHandle instance);

// Makes a window from the record's fields; record.parameter arrives in
// WM_NCCREATE. Null when creation fails.
WindowHandle createWindow(const CreationRecord& record);
// A focused window loses the focus (WM_KILLFOCUS) before WM_DESTROY.
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);

// One pointer-sized slot per window.
void* windowUserData(WindowHandle window);
void setWindowUserData(WindowHandle window, void* data);

// Answers the procedure the window had.
WindowProcedure replaceWindowProcedure(WindowHandle window, WindowProcedure procedure);
MessageResult callWindowProcedure(WindowProcedure procedure, WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam);
MessageResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

WindowHandle parentWindow(WindowHandle window);
// Synchronous: answers once the window's procedure has.
MessageResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

// Asks for a paint of the whole client area without erasing.
void invalidateWindow(WindowHandle window);

// WM_TIMER with wParam = id about every `milliseconds`, on the window's own
// thread, until the timer is killed or the window destroyed. Setting an id
// again restarts it. Called on the window's thread.
bool setWindowTimer(WindowHandle window, std::uintptr_t id, unsigned milliseconds);
bool killWindowTimer(WindowHandle window, std::uintptr_t id);

// What BeginPaint fills in, kept by the caller until EndPaint.
struct PaintRecord {
    alignas(8) unsigned char bytes[80];
};
DrawingContext beginPaint(WindowHandle window, PaintRecord* record);
void endPaint(WindowHandle window, const PaintRecord* record);
// The window's device context outside painting; release it after use.
DrawingContext windowContext(WindowHandle window);
void releaseWindowContext(WindowHandle window, DrawingContext context);

// Both answer the window that had the focus or the capture before.
WindowHandle setFocus(WindowHandle window);
WindowHandle focusWindow();
WindowHandle setCapture(WindowHandle window);
// The window that had the capture gets WM_CAPTURECHANGED before this returns.
bool releaseCapture();
WindowHandle captureWindow();

// Moves and sizes the window; its z-order stays.
bool setWindowBounds(WindowHandle window, int x, int y, int width, int height);
// Shows the window; answers whether it was visible before.
bool showWindow(WindowHandle window);
bool setWindowText(WindowHandle window, const char* text);
// At most size - 1 characters and a terminator; answers the count copied.
int windowText(WindowHandle window, char* buffer, int size);

// The thread that made the window; 0 for no window.
std::uint32_t windowThreadId(WindowHandle window);
// The calling thread, named as windowThreadId names it; never 0. Cheap and
// safe on any thread, the audio thread included.
std::uint32_t callingThreadId();
// A keyboard hook for one thread of this process. Null on failure.
HookHandle setKeyboardHook(HookProcedure procedure, std::uint32_t threadId);
MessageResult callNextHook(HookHandle hook, int code, WParam wParam, LParam lParam);
bool removeHook(HookHandle hook);
// Makes the character messages that a key message gives, for its window.
void translateKeyMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);

}  // namespace platform
