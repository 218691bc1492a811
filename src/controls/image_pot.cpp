#include "controls/image_pot.h"

#include "controls/binding.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

std::unique_ptr<Control> ZImgPot::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    SkinResource* image = bindResource(skin, args[1], kImageResourceType);
    if (parameter < 0 || image == nullptr) return nullptr;
    return std::make_unique<ZImgPot>(owner, parameter, static_cast<const ZImageResource*>(image));
}

int ZImgPot::frameFor(double stepped, int frames) {
    if (frames < 1) return 0;
    return static_cast<int>(unitValue(stepped) * (frames - 1) + 0.5);
}

void ZImgPot::reset() {
    pressed_ = false;
    dragging_ = false;
    dirty_ = true;
}

void ZImgPot::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZImgPot::paint(Canvas& canvas) {
    const int frame = frameFor(effect_->steppedValue(parameter_), image_->frameCount());
    if (frame != lastFrame_) dirty_ = true;
    if (!dirty_) return;
    restoreBackgroundCopy(canvas);
    image_->drawFrame(canvas, frame);
    lastFrame_ = frame;
    dirty_ = false;
}

bool ZImgPot::leftDown(bool /*shift*/, bool ctrl, int x, int y) {
    pressed_ = true;
    if (ctrl) {
        dragging_ = false;
        beginEdit(parameter_);
        reportAutomation(parameter_);
        effect_->writeParameter(parameter_, effect_->parameter(parameter_)->defaultNormalised());
    } else {
        lastX_ = x;
        lastY_ = y;
        dragging_ = true;
        beginEdit(parameter_);
    }
    reportAutomation(parameter_);
    dirty_ = true;
    invalidate();
    return true;
}

void ZImgPot::mouseMove(bool shift, bool /*ctrl*/, int x, int y) {
    if (!dragging_) return;
    double delta = ((lastY_ - y) + (x - lastX_) * 0.25) * 0.01;
    if (shift) delta *= 0.1;
    double value = effect_->storedValue(parameter_) + delta;
    if (value < 0.0) value = 0.0;
    if (value > 1.0) value = 1.0;
    if (value != value) value = 0.0;  // a NaN the host stored
    effect_->writeParameter(parameter_, value);
    reportAutomation(parameter_);
    lastX_ = x;
    lastY_ = y;
    dirty_ = true;
    invalidate();
}

void ZImgPot::endGesture() {
    pressed_ = false;
    dragging_ = false;
    endEdit(parameter_);
    dirty_ = true;
    invalidate();
}

bool ZImgPot::leftUp(bool, bool, int, int) {
    if (!pressed_) return false;
    endGesture();
    return true;
}

void ZImgPot::cancelCapture() {
    if (pressed_) endGesture();
}

}  // namespace sprinz
