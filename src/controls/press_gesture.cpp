#include "controls/press_gesture.h"

#include "plugin/plugin_base.h"

namespace sprinz {

double PressGesture::toggled(const PluginBase& effect, int parameter) {
    return effect.steppedValue(parameter) >= 0.5 ? 0.0 : 1.0;
}

void PressGesture::press(PluginBase& effect, bool ctrl, double value) {
    pressed_ = true;
    effect.beginEdit(parameter_);
    effect.reportAutomation(parameter_);
    const Parameter* p = effect.parameter(parameter_);
    if (ctrl && p != nullptr) value = p->defaultNormalised();
    effect.writeParameter(parameter_, value);
    effect.reportAutomation(parameter_);
}

bool PressGesture::release(PluginBase& effect) {
    if (!pressed_) return false;
    pressed_ = false;
    effect.endEdit(parameter_);
    return true;
}

}  // namespace sprinz
