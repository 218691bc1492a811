#include "controls/image_switch.h"

#include "controls/binding.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

std::unique_ptr<Control> ZImgSwitch::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    SkinResource* image = bindResource(skin, args[1], kImageResourceType);
    if (parameter < 0 || image == nullptr) return nullptr;
    return std::make_unique<ZImgSwitch>(owner, parameter, static_cast<const ZImageResource*>(image));
}

void ZImgSwitch::reset() {
    pressed_ = false;
    dirty_ = true;
}

void ZImgSwitch::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZImgSwitch::paint(Canvas& canvas) {
    const int frame = effect_->steppedValue(parameter_) >= 0.5 ? 1 : 0;
    if (frame != lastFrame_) dirty_ = true;
    if (!dirty_) return;
    restoreBackgroundCopy(canvas);
    image_->drawFrame(canvas, frame);
    lastFrame_ = frame;
    dirty_ = false;
}

bool ZImgSwitch::leftDown(bool /*shift*/, bool ctrl, int, int) {
    pressed_ = true;
    beginEdit(parameter_);
    reportAutomation(parameter_);
    const double value = ctrl ? effect_->parameter(parameter_)->defaultNormalised()
                              : (effect_->steppedValue(parameter_) >= 0.5 ? 0.0 : 1.0);
    effect_->writeParameter(parameter_, value);
    reportAutomation(parameter_);
    invalidate();
    dirty_ = true;
    return true;
}

void ZImgSwitch::endGesture() {
    pressed_ = false;
    endEdit(parameter_);
    invalidate();
    dirty_ = true;
}

bool ZImgSwitch::leftUp(bool, bool, int, int) {
    if (!pressed_) return false;
    endGesture();
    return true;
}

// A press cut short by a lost capture still closes the edit gesture it
// opened, so the host never waits for an end that would not come.
void ZImgSwitch::cancelCapture() {
    if (pressed_) endGesture();
}

}  // namespace sprinz
