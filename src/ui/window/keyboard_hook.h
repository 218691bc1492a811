// The thread keyboard hook that feeds an open text-entry box inside a host:
// while it is installed, every key event of the thread goes to the window
// with the keyboard focus and never reaches the host's message loop, so a
// host cannot take keys away as shortcuts. One hook per module.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace sprinz {

platform::MessageResult SPRINZ_WINDOW_CALLBACK keyboardHook(int code, platform::WParam wParam,
                                                            platform::LParam lParam);

// Installs the hook for the thread unless one is installed; false when no
// hook could be set.
bool installKeyboardHook(std::uint32_t threadId);
void removeKeyboardHook();
bool keyboardHookInstalled();

}  // namespace sprinz
