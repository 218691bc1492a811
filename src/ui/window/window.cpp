#include "ui/window/window.h"

#include "ui/window/window_procedure.h"

namespace sprinz {

Window::~Window() {
    if (platform::isWindow(handle_)) {
        platform::setWindowUserData(handle_, nullptr);
        platform::destroyWindow(handle_);
    }
}

void Window::setHandle(platform::WindowHandle handle) { handle_ = handle; }

platform::WindowHandle Window::handle() const { return handle_; }

platform::CreationRecord Window::defaultCreationRecord(platform::WindowHandle parent) {
    platform::CreationRecord record;
    record.instance = platform::moduleHandle();
    record.parent = parent;
    record.x = platform::kUseDefault;
    record.y = platform::kUseDefault;
    record.width = platform::kUseDefault;
    record.height = platform::kUseDefault;
    return record;
}

platform::WindowHandle Window::create(platform::WindowHandle parent) {
    if (platform::isWindow(handle_)) return handle_;
    setHandle(nullptr);
    platform::CreationRecord record = defaultCreationRecord(parent);
    prepareCreate(record);
    record.className = className();
    record.parameter = this;
    // The procedure stores the handle while it handles WM_NCCREATE, and
    // WM_CREATE reaches onCreate before this returns.
    if (platform::createWindow(record) == nullptr) setHandle(nullptr);
    return handle_;
}

const char* Window::className() {
    if (className_[0] == '\0') {
        formatWindowClassName(className_, platform::moduleHandle(), reinterpret_cast<const void*>(&windowProcedure));
        // Only the first registration in the process succeeds; every object
        // names the same class, so later failures do no harm.
        platform::registerWindowClass(className_, &windowProcedure, platform::moduleHandle());
    }
    return className_;
}

MessageHandler::Result Window::onAppMessage(MessageId message, WParam wParam, LParam lParam) {
    const platform::WindowHandle parent = platform::parentWindow(handle_);
    if (platform::isWindow(parent)) return platform::sendMessage(parent, message, wParam, lParam);
    return defaultProcedure(message, wParam, lParam);
}

MessageHandler::Result Window::onCommand(unsigned id, unsigned code, LParam control) {
    const platform::WindowHandle parent = platform::parentWindow(handle_);
    const WParam wParam = static_cast<WParam>((id & 0xFFFFu) | ((code & 0xFFFFu) << 16));
    if (platform::isWindow(parent)) return platform::sendMessage(parent, platform::wm::kCommand, wParam, control);
    return defaultProcedure(platform::wm::kCommand, wParam, control);
}

MessageHandler::Result Window::defaultProcedure(MessageId message, WParam wParam, LParam lParam) {
    return platform::defaultWindowProcedure(handle_, message, wParam, lParam);
}

bool Window::destroy() {
    if (!platform::isWindow(handle_)) {
        setHandle(nullptr);
        return true;
    }
    if (!platform::destroyWindow(handle_)) return false;
    setHandle(nullptr);
    return true;
}

}  // namespace sprinz
