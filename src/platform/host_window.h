// What a host program needs to show a plug-in's editor: a top-level window
// with a client area of a given size, a timer and a message loop, input as
// the window system delivers it, and the pixels the window shows.
//
// On Windows the window is a real one and input goes through the system's
// input queue where it can; the headless backend runs the in-process window
// model. Positions are in the client coordinates of the host window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace platform {

// Made visible and brought to the front, with a black client area. Null
// when it cannot be made.
WindowHandle createHostWindow(const char* title, int width, int height);
bool resizeHostWindow(WindowHandle window, int width, int height);
void destroyHostWindow(WindowHandle window);

// tick(context) runs from the message loop every `period` milliseconds
// while the window exists; a null tick stops the timer.
using HostTick = void (*)(void* context);
void setHostTimer(WindowHandle window, unsigned period, HostTick tick, void* context);

// key(context, virtualKey) runs for every key press that reaches the
// host's message loop, that is, that no keyboard hook took; Shift and Ctrl
// are left out, as hosts take them for modifiers.
using HostKey = void (*)(void* context, unsigned virtualKey);
void setHostKeyHandler(WindowHandle window, HostKey key, void* context);

// Dispatches messages (input, paints, timer ticks) for `milliseconds`, then
// on until nothing is pending any more, so that what was asked for has been
// delivered and painted when it returns.
void runHostLoop(WindowHandle window, unsigned milliseconds);

enum class MouseAction { Move, LeftDown, LeftUp, RightDown, RightUp };
// A mouse action at (x, y) with Shift and Ctrl held as given. Points off
// the window still reach the window that holds the capture.
void sendHostMouse(WindowHandle window, MouseAction action, int x, int y, bool shift, bool control);
// Presses and releases one key, by virtual-key code.
void sendHostKey(WindowHandle window, unsigned virtualKey);
// Presses the keys of a US keyboard that type the text, with Shift where
// needed; characters without a key are skipped.
void typeHostText(WindowHandle window, const char* text);

// How the last input reached the windows, for reports: "system input",
// "posted messages" or "in-process model".
const char* hostInputRoute();

// The pixels the client area shows, 0x00RRGGBB, rows top to bottom.
bool hostSnapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height);

}  // namespace platform
