#include "controls/circular_button.h"

#include "plugin/plugin_base.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

void CircularButton::reset() {
    pressed_ = false;
    dirty_ = true;
}

double CircularButton::radius() const { return (width_ < height_ ? width_ : height_) * 0.5; }

void CircularButton::drawFull(Canvas& canvas) {
    canvas.fillDisc(width_ * 0.5, height_ * 0.5, radius(), *outer_);
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void CircularButton::drawInner(Canvas& canvas, const Colour& colour) const {
    restoreBackgroundCopy(canvas);
    canvas.fillDisc(width_ * 0.5, height_ * 0.5, radius() - 4.0, colour);
}

void CircularButton::changed() {
    dirty_ = true;
    invalidate();
}

bool CircularMomentaryButton::lit() const { return pressed_ || effect_->storedValue(parameter_) >= 0.5; }

void CircularMomentaryButton::paint(Canvas& canvas) {
    const bool on = lit();
    if (on != lastLit_) dirty_ = true;
    if (!dirty_) return;
    drawInner(canvas, on ? *active_ : *idle_);
    lastLit_ = on;
    dirty_ = false;
}

void CircularMomentaryButton::write(double value) {
    effect_->reportAutomation(parameter_);
    effect_->writeParameter(parameter_, value);
    effect_->reportAutomation(parameter_);
    changed();
}

bool CircularMomentaryButton::leftDown(bool, bool, int, int) {
    pressed_ = true;
    write(1.0);
    return true;
}

bool CircularMomentaryButton::leftUp(bool, bool, int, int) {
    if (!pressed_) return false;
    pressed_ = false;
    write(0.0);
    return true;
}

void CircularMomentaryButton::cancelCapture() {
    if (!pressed_) return;
    pressed_ = false;
    write(0.0);
}

void CircularCommandButton::paint(Canvas& canvas) {
    if (!dirty_) return;
    drawInner(canvas, pressed_ ? *active_ : *idle_);
    dirty_ = false;
}

bool CircularCommandButton::leftDown(bool shift, bool ctrl, int, int) {
    shift_ = shift;
    ctrl_ = ctrl;
    pressed_ = true;
    changed();
    return true;
}

bool CircularCommandButton::leftUp(bool shift, bool ctrl, int, int) {
    if (!pressed_) return false;
    pressed_ = false;
    changed();
    effect_->command(command_, shift_ || shift, ctrl_ || ctrl);
    return true;
}

// The press is dropped; the command does not run.
void CircularCommandButton::cancelCapture() {
    if (!pressed_) return;
    pressed_ = false;
    changed();
}

}  // namespace sprinz
