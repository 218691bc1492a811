// Everything on a skin page that the user sees or touches, except the
// background and the footer: a rectangle on one page, owned by the skin.
// The window calls the operations below in this order of slots; mouse
// positions are relative to the control's top-left corner.
#pragma once

#include <memory>

#include "image/image.h"
#include "ui/controls/control_host.h"

namespace sprinz {

class Canvas;
class PluginBase;

class Control {
public:
    explicit Control(PluginBase* effect) : effect_(effect) {}
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual void setWindow(ControlHost* window) { window_ = window; }
    virtual void reset() = 0;
    // Static parts, drawn when the page is composed.
    virtual void drawFull(Canvas& /*canvas*/) {}
    // At every paint; redraws only what changed.
    virtual void paint(Canvas& canvas) = 0;
    // A true answer to a press asks for the mouse capture, to a release for
    // giving it back.
    virtual bool leftDown(bool /*shift*/, bool /*ctrl*/, int /*x*/, int /*y*/) { return false; }
    virtual bool leftUp(bool /*shift*/, bool /*ctrl*/, int /*x*/, int /*y*/) { return false; }
    virtual bool rightDown(bool /*shift*/, bool /*ctrl*/, int /*x*/, int /*y*/) { return false; }
    virtual bool rightUp(bool /*shift*/, bool /*ctrl*/, int /*x*/, int /*y*/) { return false; }
    virtual void mouseMove(bool /*shift*/, bool /*ctrl*/, int /*x*/, int /*y*/) {}
    // The capture was taken away while this control held it.
    virtual void cancelCapture() {}

    // Set by the skin interpreter once the family's factory has built it.
    void place(int page, int x, int y, int width, int height) {
        page_ = page;
        x_ = x;
        y_ = y;
        width_ = width;
        height_ = height;
    }

    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int page() const { return page_; }
    PluginBase* effect() const { return effect_; }
    ControlHost* window() const { return window_; }

    // Shown when either page is 0 or both are equal.
    bool isShownOn(int currentPage) const { return currentPage == 0 || page_ == 0 || page_ == currentPage; }
    // Hit testing includes the right and bottom edge pixels.
    bool contains(int px, int py) const {
        return x_ <= px && px <= x_ + width_ && y_ <= py && py <= y_ + height_;
    }

    // The keyword the control was made from, for tools that list a skin;
    // set by the factory from its static table.
    const char* typeName() const { return typeName_; }
    void setTypeName(const char* name) { typeName_ = name; }

protected:
    // The canvas under the control, opaque, when it fits the drawing
    // rectangle; restored by blending it back.
    void takeBackgroundCopy(Canvas& canvas);
    void restoreBackgroundCopy(Canvas& canvas) const;
    bool hasBackgroundCopy() const { return background_ != nullptr; }

    // The host hears the parameter's value as it is now.
    void reportAutomation(int parameter) const;
    void beginEdit(int parameter) const;
    void endEdit(int parameter) const;
    // A repaint of the window, on its thread.
    void invalidate() const;

    int x_ = 0, y_ = 0;
    int width_ = 0, height_ = 0;
    int page_ = 0;
    std::unique_ptr<Image> background_;
    PluginBase* effect_;
    ControlHost* window_ = nullptr;
    const char* typeName_ = "";
};

}  // namespace sprinz
