#include "ui/window/keyboard_hook.h"

namespace sprinz {

namespace {
// Touched only on the user-interface thread that owns the box.
platform::HookHandle installedHook = nullptr;
}  // namespace

platform::MessageResult SPRINZ_WINDOW_CALLBACK keyboardHook(int code, platform::WParam wParam,
                                                            platform::LParam lParam) {
    const auto data = static_cast<std::uint32_t>(lParam);
    if (code != platform::kHookAction || (data & platform::kKeyMenuMode) != 0) {
        return platform::callNextHook(installedHook, code, wParam, lParam);
    }
    const platform::WindowHandle target = platform::focusWindow();
    const platform::MessageId message =
        (data & platform::kKeyUp) != 0 ? platform::wm::kKeyUp : platform::wm::kKeyDown;
    if (target != nullptr) {
        platform::sendMessage(target, message, wParam, lParam);
        // The characters of the key, for the same window.
        platform::translateKeyMessage(target, message, wParam, lParam);
    }
    // Neither the host nor a later hook sees the event.
    return 1;
}

bool installKeyboardHook(std::uint32_t threadId) {
    if (installedHook != nullptr) return true;
    installedHook = platform::setKeyboardHook(&keyboardHook, threadId);
    return installedHook != nullptr;
}

void removeKeyboardHook() {
    if (installedHook == nullptr) return;
    platform::removeHook(installedHook);
    installedHook = nullptr;
}

bool keyboardHookInstalled() { return installedHook != nullptr; }

}  // namespace sprinz
