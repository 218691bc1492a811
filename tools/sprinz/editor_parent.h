// The window a host gives an editor to open in, chosen by the build: the
// tool's host window where it is a real one (editor_parent_host_window.cpp,
// Windows), or none in a build without a window backend for plug-in
// editors (editor_parent_none.cpp).
#pragma once

#include <memory>
#include <string>

namespace sprinz::tool {

class EditorParent {
public:
    virtual ~EditorParent() = default;
    // What effEditOpen gets: the native window handle (HWND, X window id).
    virtual void* nativeHandle() = 0;
    // The client area takes the editor's size.
    virtual void resize(int width, int height) = 0;
    // Lets the window system deliver what is pending, for `milliseconds`.
    virtual void pump(unsigned milliseconds) = 0;
};

// A visible top-level window of that client size; null with `why` set
// when this build or this machine has none to give.
std::unique_ptr<EditorParent> makeEditorParent(const char* title, int width, int height, std::string& why);

}  // namespace sprinz::tool
