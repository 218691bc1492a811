// A knob drawn from a strip of frames, bound to one parameter: dragging
// changes the value, Ctrl-click returns it to its default.
#pragma once

#include <memory>

#include "controls/pot_gesture.h"
#include "skin/image_resource.h"
#include "skin/skin_factory.h"
#include "ui/controls/control.h"

namespace sprinz {

class ZImgPot : public Control {
public:
    ZImgPot(PluginBase* effect, int parameter, const ZImageResource* image)
        : Control(effect), gesture_(parameter), image_(image) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void mouseMove(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    int parameter() const { return gesture_.parameter(); }
    int lastFrame() const { return lastFrame_; }
    // The frame of a stepped value on a strip of `frames` frames.
    static int frameFor(double stepped, int frames);

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void changed();

    PotGesture gesture_;
    const ZImageResource* image_;
    bool dirty_ = true;
    int lastFrame_ = -1;
};

}  // namespace sprinz
