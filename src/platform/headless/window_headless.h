// Entry points of the in-process window model for tests and for a headless
// host: input as the system would deliver it, the paints it would send, and
// what a screen would show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {
namespace headless {

// A mouse message at (x, y) in the client coordinates of `window`. It goes
// to the window holding the capture if there is one, else to the deepest
// visible child of `window` under the point, in that window's coordinates.
// Answers the receiving procedure's result (0 when nothing received it).
MessageResult sendMouse(WindowHandle window, MessageId message, int x, int y, unsigned keys);

// One key event of the calling thread, as the keyboard delivers it: the
// thread's keyboard hooks see it first (newest first); unless one of them
// drops it, it reaches the host's message loop, which here sends it to the
// focus window and translates it into character messages. Answers true when
// it reached the host, false when a hook dropped it.
bool sendKey(unsigned virtualKey, bool down);
// Presses and releases the keys of a US keyboard that give each character,
// with Shift where needed; characters without a key are skipped.
void typeText(const char* text);

// Sends WM_PAINT to every visible window that needs painting, parents
// before children, each at most once; answers how many paints were sent.
int pumpPaints();
bool needsPaint(WindowHandle window);
// How often invalidateWindow was asked for the window.
int invalidationCount(WindowHandle window);

// Time stands still in the model: this sends WM_TIMER once for every timer
// that is set, as if each had come due; answers how many were sent.
int fireTimers();
// The period a window's timer was set with; 0 for none.
unsigned timerPeriod(WindowHandle window, std::uintptr_t id);

struct WindowInfo {
    std::string className;
    std::uint32_t style = 0;
    WindowHandle parent = nullptr;
    int x = 0, y = 0;  // in the parent's client area
    int width = 0, height = 0;
    bool visible = false;
};
bool windowInfo(WindowHandle window, WindowInfo* info);

// The pixels the window and its visible children show (0x00RRGGBB, rows
// top to bottom). False for no window.
bool snapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height);

// Windows that exist, for leak checks.
int liveWindowCount();

}  // namespace headless
}  // namespace platform
