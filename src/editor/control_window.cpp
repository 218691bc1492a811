// The one operation of Control that needs the skin window's definition.
// It lives with the editor so that skins and their controls build without
// the window library.
#include "editor/skin_window.h"
#include "ui/controls/control.h"

namespace sprinz {

void Control::invalidate() const {
    if (window_ != nullptr) window_->invalidate();
}

}  // namespace sprinz
