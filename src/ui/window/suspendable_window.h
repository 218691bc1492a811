// A window whose repaints a text-entry box holds off while it is open, so
// that the window does not paint over the box.
#pragma once

#include "ui/window/window.h"

namespace sprinz {

class SuspendableWindow : public Window {
public:
    // Asks for a repaint unless suspended.
    virtual void invalidate() = 0;
    // Clearing the flag repaints at once.
    virtual void setSuspended(bool suspended) = 0;
};

}  // namespace sprinz
