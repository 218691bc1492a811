#include "ui/window/text_entry_box.h"

#include <cstdlib>

#include "ui/window/keyboard_hook.h"

namespace sprinz {

TextEntryBox::TextEntryBox(TextEntryClient* effect, SuspendableWindow* window) : effect_(effect), window_(window) {}

TextEntryBox::~TextEntryBox() { removeKeyboardHook(); }

void TextEntryBox::prepareCreate(platform::CreationRecord& record) {
    // No border and hidden until shown; position and size stay the defaults.
    record.style |= static_cast<std::int32_t>(platform::style::kChild | platform::style::kEditCenter);
}

void TextEntryBox::show(int left, int top, int right, int bottom) {
    if (!exists()) {
        setHandle(nullptr);
        create(window_ != nullptr ? window_->handle() : nullptr);
    }
    const platform::WindowHandle box = handle();
    // Without a box nothing may change: a suspended editor would never
    // repaint again, and a hook for "no thread" would be a global one.
    if (box == nullptr) return;

    platform::sendMessage(box, platform::wm::kSetFont, reinterpret_cast<platform::WParam>(font_), 0);
    platform::setWindowBounds(box, left, top, std::abs(right - left), std::abs(bottom - top));
    if (parameter_ >= 0) {
        char value[TextEntryClient::kDisplayTextSize];
        const bool shown = effect_ != nullptr && effect_->displayText(parameter_, value, sizeof value);
        platform::setWindowText(box, shown ? value : "");
    }
    platform::sendMessage(box, platform::em::kSetSel, 0, -1);
    // Cleared before the box can lose the focus again, so that an earlier
    // Escape cannot swallow this entry.
    cancelled_ = false;
    if (window_ != nullptr) window_->setSuspended(true);
    platform::showWindow(box);
    platform::setFocus(box);
    if (!keyboardHookInstalled()) installKeyboardHook(platform::windowThreadId(box));
}

void TextEntryBox::commit() {
    const platform::WindowHandle box = handle();
    if (!platform::isWindow(box)) return;
    platform::windowText(box, text_, kTextSize);
    if (parameter_ < 0 || effect_ == nullptr) return;
    // A typed entry is one write, reported before and after; no begin/end
    // edit around it.
    effect_->reportAutomation(parameter_);
    effect_->writeParameterText(parameter_, text_);
    effect_->reportAutomation(parameter_);
}

MessageHandler::Result TextEntryBox::onDestroy() {
    removeKeyboardHook();
    if (window_ != nullptr) window_->setSuspended(false);
    return defaultProcedure(platform::wm::kDestroy, 0, 0);
}

MessageHandler::Result TextEntryBox::onKeyDown(WParam key, LParam data) {
    switch (key) {
        case platform::vk::kReturn:
            // The box loses the focus while it is destroyed; that commits.
            destroy();
            return 0;
        case platform::vk::kEscape:
            cancelled_ = true;
            destroy();
            return 0;
        default:
            return SubclassedWindow::onKeyDown(key, data);
    }
}

MessageHandler::Result TextEntryBox::onKillFocus(WParam gaining) {
    if (!cancelled_) commit();
    // The edit control finishes its own focus loss (and tells the parent)
    // while it still exists; then the box goes.
    const Result result = defaultProcedure(platform::wm::kKillFocus, gaining, 0);
    destroy();
    return result;
}

}  // namespace sprinz
