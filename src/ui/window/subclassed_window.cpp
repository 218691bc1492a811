#include "ui/window/subclassed_window.h"

#include "ui/window/window_procedure.h"

namespace sprinz {

SubclassedWindow::~SubclassedWindow() {
    const platform::WindowHandle window = handle();
    if (platform::isWindow(window)) {
        if (previous_ != nullptr) platform::replaceWindowProcedure(window, previous_);
        previous_ = nullptr;
    } else {
        setHandle(nullptr);
    }
}

platform::WindowHandle SubclassedWindow::create(platform::WindowHandle parent) {
    if (platform::isWindow(handle())) return handle();
    setHandle(nullptr);
    platform::CreationRecord record = defaultCreationRecord(parent);
    prepareCreate(record);
    record.className = className();
    record.parameter = nullptr;
    const platform::WindowHandle window = platform::createWindow(record);
    if (window == nullptr) {
        setHandle(nullptr);
        return nullptr;
    }
    setHandle(window);
    platform::setWindowUserData(window, static_cast<Window*>(this));
    previous_ = platform::replaceWindowProcedure(window, &windowProcedure);
    afterSubclass();
    return handle();
}

MessageHandler::Result SubclassedWindow::defaultProcedure(MessageId message, WParam wParam, LParam lParam) {
    if (previous_ != nullptr) return platform::callWindowProcedure(previous_, handle(), message, wParam, lParam);
    return platform::defaultWindowProcedure(handle(), message, wParam, lParam);
}

}  // namespace sprinz
