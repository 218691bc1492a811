// The state of the in-process window model: windows, classes, focus,
// capture, keyboard hooks and key states, behind one lock. Procedures are
// never called with the lock held, so they may call back into the model.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/window.h"

namespace platform {
namespace headless {
namespace detail {

// A window's pixels: a memory context with a bitmap of the window's size.
struct Surface {
    DrawingContext context = nullptr;
    Bitmap bitmap = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

struct WindowState {
    std::string className;
    WindowProcedure procedure = nullptr;
    void* userData = nullptr;
    // What a system class keeps per window (the edit control's text).
    void* classData = nullptr;
    void (*freeClassData)(void*) = nullptr;
    WindowHandle parent = nullptr;
    std::vector<WindowHandle> children;  // bottom of the z-order first
    std::uint32_t style = 0;
    std::uint32_t extendedStyle = 0;
    void* menu = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    std::uint32_t thread = 0;
    bool visible = false;
    bool invalid = false;
    bool erase = false;
    int invalidations = 0;
    std::map<std::uintptr_t, unsigned> timers;  // id to period in ms
    bool destroying = false;
    Surface surface;
};

struct ClassState {
    std::string name;
    WindowProcedure procedure = nullptr;
    ModuleHandle instance = nullptr;
    bool system = false;
};

struct HookState {
    HookHandle handle = nullptr;
    HookProcedure procedure = nullptr;
    std::uint32_t thread = 0;
};

struct Model {
    std::mutex mutex;
    std::map<std::uintptr_t, std::unique_ptr<WindowState>> windows;
    std::vector<ClassState> classes;
    std::vector<HookState> hooks;  // oldest first
    // Above every X resource id (29 bits), so that code taking a parent
    // from a host can tell a window of this model from an X window.
    std::uintptr_t nextWindow = std::uintptr_t{1} << 30;
    std::uintptr_t nextHook = 1;
    WindowHandle focus = nullptr;
    WindowHandle capture = nullptr;
    bool keyDown[256] = {};
};

using Lock = std::unique_lock<std::mutex>;

Model& model();
// With the lock held. Null for a handle that names no window.
WindowState* find(Model& m, WindowHandle window);
// With the lock held: window is `ancestor` or lies inside it.
bool isWithin(Model& m, WindowHandle window, WindowHandle ancestor);
// The window's position on the screen (the sum of its ancestors' offsets).
void screenOrigin(Model& m, WindowHandle window, int* x, int* y);
// With the lock held: the window's surface at its current size.
Surface& surfaceOf(WindowState& state);
void freeSurface(Surface& surface);

std::uint32_t currentThreadId();

// The procedure of the system "Edit" class.
MessageResult SPRINZ_WINDOW_CALLBACK editProcedure(WindowHandle window, MessageId message, WParam wParam,
                                                   LParam lParam);
// The per-window record of a system class.
void* classData(WindowHandle window);
void setClassData(WindowHandle window, void* data, void (*freeData)(void*));

}  // namespace detail
}  // namespace headless
}  // namespace platform
