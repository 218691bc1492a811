// A window object: exists before its platform window, makes it with create,
// receives its messages through the handlers, and can make it again after
// the platform window was destroyed. Windows of the layer's own class are
// tied to their object from WM_NCCREATE on.
#pragma once

#include "platform/window.h"
#include "ui/window/message_handler.h"
#include "ui/window/window_class_name.h"

namespace sprinz {

class Window : public MessageHandler {
public:
    Window() = default;
    // A platform window still alive is cut off from the object first, so
    // no message reaches a half-destroyed object, then destroyed.
    ~Window() override;

    virtual void setHandle(platform::WindowHandle handle);
    virtual platform::WindowHandle handle() const;
    // Makes the platform window as a child of parent (or a top-level window
    // for none) unless it exists; answers the handle, null on failure.
    virtual platform::WindowHandle create(platform::WindowHandle parent);
    // The layer's class, registered the first time a window object asks.
    virtual const char* className();
    // Sets style, position, size and the rest before the window is made.
    virtual void prepareCreate(platform::CreationRecord& record) = 0;

    // A child hands commands and application messages up to its parent.
    Result onAppMessage(MessageId message, WParam wParam, LParam lParam) override;
    Result onCommand(unsigned id, unsigned code, LParam control) override;
    Result defaultProcedure(MessageId message, WParam wParam, LParam lParam) override;

    // Destroys the platform window if the handle still names one and
    // forgets the handle once that succeeded; a stale handle is forgotten.
    bool destroy();
    bool exists() const { return platform::isWindow(handle_); }

protected:
    // The record every window kind starts from.
    static platform::CreationRecord defaultCreationRecord(platform::WindowHandle parent);

private:
    platform::WindowHandle handle_ = nullptr;
    char className_[kWindowClassNameSize] = {};
};

}  // namespace sprinz
