// What the controls drawn as one frame of an image strip share: the copy of
// the background under them, the frame last drawn, and drawing again only
// when the frame or the look has changed.
#pragma once

#include "skin/image_resource.h"
#include "ui/controls/control.h"

namespace sprinz {

class ImageFrameControl : public Control {
public:
    ImageFrameControl(PluginBase* effect, const ZImageResource* image) : Control(effect), image_(image) {}

    void reset() override { dirty_ = true; }
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    int lastFrame() const { return lastFrame_; }
    // The frame the control's value asks for now.
    virtual int frame() const = 0;

protected:
    // Something the frame alone does not show has changed: draw again and
    // ask the window for a repaint.
    void changed() {
        dirty_ = true;
        invalidate();
    }

    const ZImageResource* image_;

private:
    bool dirty_ = true;
    int lastFrame_ = -1;
};

}  // namespace sprinz
