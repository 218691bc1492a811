#include "controls/drawn_pot.h"

#include <cmath>

#include "controls/button_support.h"
#include "plugin/plugin_base.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

namespace {

constexpr double kTravel = 4.71238898038469;   // 270 degrees
constexpr double kStart = 0.7853981633974483;  // 45 degrees past straight down

}  // namespace

DrawnPot::DrawnPot(PluginBase* effect, int parameter, const Colour& pointer, const Colour& body,
                   const Colour& pressedBody)
    : Control(effect), pointer_(&pointer), body_(&body), pressedBody_(&pressedBody), gesture_(parameter) {}

DrawnPot::Point DrawnPot::pointAt(double cx, double cy, double v, double d) {
    const double a = unitValue(v) * kTravel + kStart;
    return {cx - std::sin(a) * d, cy + std::cos(a) * d};
}

void DrawnPot::reset() {
    cx_ = width_ * 0.5;
    cy_ = height_ * 0.5;
    r_ = (width_ < height_ ? width_ : height_) * 0.5;
    gesture_.reset();
    dirty_ = true;
}

void DrawnPot::paint(Canvas& canvas) {
    const double v = effect_->steppedValue(gesture_.parameter());
    if (std::fabs(v - lastValue_) > 0.001) dirty_ = true;
    if (!dirty_) return;
    restoreBackgroundCopy(canvas);
    drawPot(canvas, v);
    lastValue_ = v;
    dirty_ = false;
}

void DrawnPot::changed() {
    dirty_ = true;
    invalidate();
}

bool DrawnPot::leftDown(bool /*shift*/, bool ctrl, int x, int y) {
    gesture_.press(*effect_, ctrl, x, y);
    changed();
    return true;
}

void DrawnPot::mouseMove(bool shift, bool /*ctrl*/, int x, int y) {
    if (gesture_.move(*effect_, shift, x, y)) changed();
}

bool DrawnPot::leftUp(bool, bool, int, int) {
    if (!gesture_.release(*effect_)) return false;
    changed();
    return true;
}

void DrawnPot::cancelCapture() {
    if (gesture_.release(*effect_)) changed();
}

std::unique_ptr<Control> ZDefPot::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    const Colour* pointer = bindColour(skin, args[1]);
    const Colour* body = bindColour(skin, args[2]);
    const Colour* pressedBody = bindColour(skin, args[3]);
    if (parameter < 0 || pointer == nullptr || body == nullptr || pressedBody == nullptr) return nullptr;
    return std::make_unique<ZDefPot>(owner, parameter, *pointer, *body, *pressedBody);
}

void ZDefPot::drawFull(Canvas& canvas) {
    canvas.thickLine(cx_, cy_, cx_ - r_ + 1.0, cy_ + r_ - 1.0, 2.0, *pointer_);
    canvas.thickLine(cx_, cy_, cx_ + r_ - 1.0, cy_ + r_ - 1.0, 2.0, *pointer_);
    canvas.fillDisc(cx_, cy_, r_, *pointer_);
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZDefPot::drawPot(Canvas& canvas, double v) const {
    canvas.fillDisc(cx_, cy_, r_ - 2.0, bodyColour());
    const Point dot = dotCentre(v);
    canvas.fillDisc(dot.x, dot.y, 2.0, *pointer_);
}

void ZDial::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZDial::drawPot(Canvas& canvas, double v) const {
    canvas.fillDisc(cx_, cy_, r_, bodyColour());
    const Point tip = pointAt(cx_, cy_, v, r_);
    canvas.thickLine(cx_, cy_, tip.x, tip.y, 1.0, *pointer_);
}

}  // namespace sprinz
