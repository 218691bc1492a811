#include "controls/pot_gesture.h"

#include "plugin/plugin_base.h"

namespace sprinz {

double PotGesture::dragDelta(int lastX, int lastY, int x, int y, bool shift) {
    const double delta = ((lastY - y) + (x - lastX) * 0.25) * 0.01;
    return shift ? delta * 0.1 : delta;
}

void PotGesture::press(PluginBase& effect, bool ctrl, int x, int y) {
    pressed_ = true;
    effect.beginEdit(parameter_);
    if (ctrl) {
        dragging_ = false;
        effect.reportAutomation(parameter_);
        const Parameter* p = effect.parameter(parameter_);
        if (p != nullptr) effect.writeParameter(parameter_, p->defaultNormalised());
    } else {
        lastX_ = x;
        lastY_ = y;
        dragging_ = true;
    }
    effect.reportAutomation(parameter_);
}

bool PotGesture::move(PluginBase& effect, bool shift, int x, int y) {
    if (!dragging_) return false;
    double value = effect.storedValue(parameter_) + dragDelta(lastX_, lastY_, x, y, shift);
    if (value < 0.0) value = 0.0;
    if (value > 1.0) value = 1.0;
    if (value != value) value = 0.0;  // a NaN the host stored
    effect.writeParameter(parameter_, value);
    effect.reportAutomation(parameter_);
    lastX_ = x;
    lastY_ = y;
    return true;
}

bool PotGesture::release(PluginBase& effect) {
    if (!pressed_) return false;
    pressed_ = false;
    dragging_ = false;
    effect.endEdit(parameter_);
    return true;
}

}  // namespace sprinz
