// The parent window is the tool's host window: a real one on Windows, and
// on an X server where the build has the X11 backend and a display. The
// in-process window model is no window a plug-in could open in.
#include "editor_parent.h"

#include <cstring>

#include "platform/host_window.h"

namespace sprinz::tool {

namespace {

class HostWindowParent : public EditorParent {
public:
    explicit HostWindowParent(platform::WindowHandle window) : window_(window) {}
    ~HostWindowParent() override { platform::destroyHostWindow(window_); }
    void* nativeHandle() override { return window_; }
    void resize(int width, int height) override { platform::resizeHostWindow(window_, width, height); }
    void pump(unsigned milliseconds) override { platform::runHostLoop(window_, milliseconds); }

private:
    platform::WindowHandle window_;
};

}  // namespace

std::unique_ptr<EditorParent> makeEditorParent(const char* title, int width, int height, std::string& why) {
    platform::WindowHandle window = platform::createHostWindow(title, width, height);
    if (window == nullptr) {
        why = "cannot make a window for the editor";
        return nullptr;
    }
    if (std::strcmp(platform::hostInputRoute(), "in-process model") == 0) {
        platform::destroyHostWindow(window);
        why = "no window system to open the editor in (no X11 backend in this build, or no display)";
        return nullptr;
    }
    return std::make_unique<HostWindowParent>(window);
}

}  // namespace sprinz::tool
