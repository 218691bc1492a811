// A two-state button drawn from a two-frame image, bound to one parameter:
// a left press flips it, Ctrl-press returns it to its default.
#pragma once

#include <memory>

#include "controls/press_gesture.h"
#include "controls/image_frame_control.h"
#include "skin/skin_factory.h"

namespace sprinz {

class ZImgSwitch : public ImageFrameControl {
public:
    ZImgSwitch(PluginBase* effect, int parameter, const ZImageResource* image)
        : ImageFrameControl(effect, image), gesture_(parameter) {}

    void reset() override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;
    int frame() const override;

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    PressGesture gesture_;
};

}  // namespace sprinz
