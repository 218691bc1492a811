#include "ui/window/window_procedure.h"

#include "ui/window/window.h"

namespace sprinz {

platform::MessageResult SPRINZ_WINDOW_CALLBACK windowProcedure(platform::WindowHandle window,
                                                               platform::MessageId message, platform::WParam wParam,
                                                               platform::LParam lParam) {
    try {
        Window* object = static_cast<Window*>(platform::windowUserData(window));
        if (object != nullptr) return dispatch(*object, message, wParam, lParam);
        // The first message that carries the object; earlier ones (such as
        // WM_GETMINMAXINFO of a top-level window) get the default processing.
        if (message == platform::wm::kNcCreate && lParam != 0) {
            const auto* record = reinterpret_cast<const platform::CreationRecord*>(lParam);
            object = static_cast<Window*>(record->parameter);
            if (object != nullptr) {
                platform::setWindowUserData(window, object);
                object->setHandle(window);
                return dispatch(*object, message, wParam, lParam);
            }
        }
        return platform::defaultWindowProcedure(window, message, wParam, lParam);
    } catch (...) {
        return -1;
    }
}

}  // namespace sprinz
