// A window of a system class (such as "Edit") taken over after creation:
// its procedure is replaced by the layer's, and messages the object does not
// handle go on to the class's own procedure.
#pragma once

#include "ui/window/window.h"

namespace sprinz {

class SubclassedWindow : public Window {
public:
    SubclassedWindow() = default;
    // Puts the class's procedure back if the window still exists.
    ~SubclassedWindow() override;

    // Messages sent during creation go to the class's procedure; from the
    // replacement on, every message passes through the object.
    platform::WindowHandle create(platform::WindowHandle parent) override;
    // Each kind names its system class.
    const char* className() override = 0;
    // Called right after the procedure was replaced.
    virtual void afterSubclass() {}

    Result defaultProcedure(MessageId message, WParam wParam, LParam lParam) override;

protected:
    platform::WindowProcedure previousProcedure() const { return previous_; }

private:
    platform::WindowProcedure previous_ = nullptr;
};

}  // namespace sprinz
