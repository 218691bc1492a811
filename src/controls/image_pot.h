// A knob drawn from a strip of frames, bound to one parameter: dragging
// changes the value, Ctrl-click returns it to its default.
#pragma once

#include <memory>

#include "controls/pot_gesture.h"
#include "controls/image_frame_control.h"
#include "skin/skin_factory.h"

namespace sprinz {

class ZImgPot : public ImageFrameControl {
public:
    ZImgPot(PluginBase* effect, int parameter, const ZImageResource* image)
        : ImageFrameControl(effect, image), gesture_(parameter) {}

    void reset() override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void mouseMove(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;
    int frame() const override;

    int parameter() const { return gesture_.parameter(); }
    // The frame of a stepped value on a strip of `frames` frames.
    static int frameFor(double stepped, int frames);

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    PotGesture gesture_;
};

}  // namespace sprinz
