#include "controls/image_pot.h"

#include "controls/binding.h"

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
    ImageFrameControl::reset();
}

int ZImgPot::frame() const {
    return frameFor(effect_->steppedValue(gesture_.parameter()), image_->frameCount());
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
