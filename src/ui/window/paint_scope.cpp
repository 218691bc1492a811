#include "ui/window/paint_scope.h"

namespace sprinz {

PaintScope::PaintScope(platform::WindowHandle window)
    : window_(window), record_{}, context_(platform::beginPaint(window, &record_)) {}

PaintScope::~PaintScope() {
    if (context_ != nullptr) platform::endPaint(window_, &record_);
}

}  // namespace sprinz
