// A two-state button drawn from a two-frame image, bound to one parameter:
// a left press flips it, Ctrl-press returns it to its default.
#pragma once

#include <memory>

#include "controls/toggle_gesture.h"
#include "skin/image_resource.h"
#include "skin/skin_factory.h"
#include "ui/controls/control.h"

namespace sprinz {

class ZImgSwitch : public Control {
public:
    ZImgSwitch(PluginBase* effect, int parameter, const ZImageResource* image)
        : Control(effect), gesture_(parameter), image_(image) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    int lastFrame() const { return lastFrame_; }

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void changed();

    PressGesture gesture_;
    const ZImageResource* image_;
    bool dirty_ = true;
    int lastFrame_ = -1;
};

}  // namespace sprinz
