// What a control may ask of the window that shows it: a repaint, the page
// shown and a switch to another, and the window its own child windows (the
// typed-value box) open in. The editor's skin window implements it; the
// controls know nothing more of the editor.
#pragma once

namespace sprinz {

class SuspendableWindow;

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // On the window's thread: a repaint of the whole editor, unless a box
    // holds repaints off.
    virtual void invalidate() = 0;
    // Composes the page; the caller asks for the repaint.
    virtual void setPage(int page) = 0;
    virtual int currentPage() const = 0;
    // The parent of a control's box, whose repaints the box suspends while
    // it is open; none when the control has no window to open one in.
    virtual SuspendableWindow* boxParent() = 0;
};

}  // namespace sprinz
