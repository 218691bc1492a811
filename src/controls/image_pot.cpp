#include "controls/image_pot.h"

#include "controls/binding.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

std::unique_ptr<Control> ZImgPot::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    return makeParameterImageControl<ZImgPot>(skin, owner, args);
}

int ZImgPot::frameFor(double stepped, int frames) {
    if (frames < 1) return 0;
    return static_cast<int>(unitValue(stepped) * (frames - 1) + 0.5);
}

void ZImgPot::reset() {
    gesture_.reset();
    dirty_ = true;
}

void ZImgPot::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZImgPot::paint(Canvas& canvas) {
    const int frame = frameFor(effect_->steppedValue(gesture_.parameter()), image_->frameCount());
    if (frame != lastFrame_) dirty_ = true;
    if (!dirty_) return;
    restoreBackgroundCopy(canvas);
    image_->drawFrame(canvas, frame);
    lastFrame_ = frame;
    dirty_ = false;
}

void ZImgPot::changed() {
    dirty_ = true;
    invalidate();
}

bool ZImgPot::leftDown(bool /*shift*/, bool ctrl, int x, int y) {
    gesture_.press(*effect_, ctrl, x, y);
    changed();
    return true;
}

void ZImgPot::mouseMove(bool shift, bool /*ctrl*/, int x, int y) {
    if (gesture_.move(*effect_, shift, x, y)) changed();
}

bool ZImgPot::leftUp(bool, bool, int, int) {
    if (!gesture_.release(*effect_)) return false;
    changed();
    return true;
}

void ZImgPot::cancelCapture() {
    if (gesture_.release(*effect_)) changed();
}

}  // namespace sprinz
