// The host window of platform/host_window.h in the in-process window model,
// under names of its own, for a host window backend to fall back on when
// there is no window system to show windows on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host_window.h"

namespace platform {
namespace model_host {

WindowHandle createHostWindow(const char* title, int width, int height);
bool resizeHostWindow(WindowHandle window, int width, int height);
void destroyHostWindow(WindowHandle window);
void setHostTimer(WindowHandle window, unsigned period, HostTick tick, void* context);
void setHostKeyHandler(WindowHandle window, HostKey key, void* context);
void runHostLoop(WindowHandle window, unsigned milliseconds);
void sendHostMouse(WindowHandle window, MouseAction action, int x, int y, bool shift, bool control);
void sendHostKey(WindowHandle window, unsigned virtualKey);
void typeHostText(WindowHandle window, const char* text);
const char* hostInputRoute();
bool hostSnapshot(WindowHandle window, std::vector<std::uint32_t>* pixels, int* width, int* height);

}  // namespace model_host
}  // namespace platform
