#include "controls/image_switch.h"

#include "controls/binding.h"

namespace sprinz {

std::unique_ptr<Control> ZImgSwitch::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    return makeParameterImageControl<ZImgSwitch>(skin, owner, args);
}

void ZImgSwitch::reset() {
    gesture_.reset();
    ImageFrameControl::reset();
}

int ZImgSwitch::frame() const { return effect_->steppedValue(gesture_.parameter()) >= 0.5 ? 1 : 0; }

bool ZImgSwitch::leftDown(bool /*shift*/, bool ctrl, int, int) {
    gesture_.press(*effect_, ctrl, PressGesture::toggled(*effect_, gesture_.parameter()));
    changed();
    return true;
}

bool ZImgSwitch::leftUp(bool, bool, int, int) {
    if (!gesture_.release(*effect_)) return false;
    changed();
    return true;
}

// A press cut short by a lost capture still closes the edit gesture it
// opened, so the host never waits for an end that would not come.
void ZImgSwitch::cancelCapture() {
    if (gesture_.release(*effect_)) changed();
}

}  // namespace sprinz
