// A paint of one window: BeginPaint on construction, EndPaint when the scope
// ends, also when drawing throws.
#pragma once

#include "platform/window.h"

namespace sprinz {

class PaintScope {
public:
    explicit PaintScope(platform::WindowHandle window);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    // The device context to paint into, valid for the scope's life; null
    // when the paint could not begin.
    platform::DrawingContext context() const { return context_; }

private:
    platform::WindowHandle window_;
    platform::PaintRecord record_;
    platform::DrawingContext context_;
};

}  // namespace sprinz
