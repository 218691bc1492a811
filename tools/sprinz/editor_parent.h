// The window a host gives an editor to open in: the tool's host window,
// where that is a real window of the window system.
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
