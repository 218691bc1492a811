#include "controls/text_switch.h"

#include "controls/button_support.h"
#include "plugin/plugin_base.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

namespace {

// Caption, font, frame, off and on colours from `first` on.
bool bindBox(const Skin& skin, SkinArguments args, int first, CaptionBox& box) {
    box.caption = args[first];
    box.font = bindFont(skin, args[first + 1]);
    box.frame = bindColour(skin, args[first + 2]);
    box.off = bindColour(skin, args[first + 3]);
    box.on = bindColour(skin, args[first + 4]);
    return box.font != nullptr && box.frame != nullptr && box.off != nullptr && box.on != nullptr;
}

}  // namespace

void CaptionBox::drawFrame(Canvas& canvas, int width, int height) const {
    canvas.fillRect(0, 0, width, height, *frame);
}

void CaptionBox::drawInside(Canvas& canvas, int width, int height, const Colour& fill) const {
    const PixelRect inner = innerRect(width, height);
    canvas.fillRect(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top, fill);
    font->drawTextInRect(canvas, caption.c_str(), inner, kAlignCentre);
}

// --- toggle

std::unique_ptr<Control> ZTextSwitch::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    CaptionBox box{};
    const bool bound = bindBox(skin, args, 1, box);
    const Colour* onPressed = bindColour(skin, args[6]);
    if (parameter < 0 || !bound || onPressed == nullptr) return nullptr;
    return std::make_unique<ZTextSwitch>(owner, parameter, std::move(box), *onPressed);
}

void ZTextSwitch::reset() {
    gesture_.reset();
    dirty_ = true;
}

void ZTextSwitch::drawFull(Canvas& canvas) {
    box_.drawFrame(canvas, width_, height_);
    dirty_ = true;
}

void ZTextSwitch::paint(Canvas& canvas) {
    const bool on = effect_->steppedValue(gesture_.parameter()) >= 0.5;
    if (on != lastOn_) dirty_ = true;
    if (!dirty_) return;
    const Colour& fill = on ? (gesture_.pressed() ? *onPressed_ : *box_.on) : *box_.off;
    box_.drawInside(canvas, width_, height_, fill);
    lastOn_ = on;
    dirty_ = false;
}

void ZTextSwitch::changed() {
    invalidate();
    dirty_ = true;
}

bool ZTextSwitch::leftDown(bool, bool ctrl, int, int) {
    gesture_.press(*effect_, ctrl, PressGesture::toggled(*effect_, gesture_.parameter()));
    changed();
    return true;
}

bool ZTextSwitch::leftUp(bool, bool, int, int) {
    if (!gesture_.release(*effect_)) return false;
    changed();
    return true;
}

// A lost capture closes the edit the press opened, as a release would.
void ZTextSwitch::cancelCapture() {
    if (gesture_.release(*effect_)) changed();
}

// --- momentary

std::unique_ptr<Control> ZTextButton::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    CaptionBox box{};
    if (!bindBox(skin, args, 1, box) || parameter < 0) return nullptr;
    return std::make_unique<ZTextButton>(owner, parameter, std::move(box));
}

bool ZTextButton::lit() const { return pressed_ || effect_->storedValue(parameter_) >= 0.5; }

void ZTextButton::reset() {
    pressed_ = false;
    dirty_ = true;
}

void ZTextButton::drawFull(Canvas& canvas) {
    box_.drawFrame(canvas, width_, height_);
    dirty_ = true;
}

void ZTextButton::paint(Canvas& canvas) {
    const bool on = lit();
    if (on != lastLit_) dirty_ = true;
    if (!dirty_) return;
    box_.drawInside(canvas, width_, height_, on ? *box_.on : *box_.off);
    lastLit_ = on;
    dirty_ = false;
}

// Held down, not edited: the host hears each write but no edit gesture.
void ZTextButton::write(double value) {
    effect_->reportAutomation(parameter_);
    effect_->writeParameter(parameter_, value);
    effect_->reportAutomation(parameter_);
    dirty_ = true;
    invalidate();
}

bool ZTextButton::leftDown(bool, bool, int, int) {
    pressed_ = true;
    write(1.0);
    return true;
}

bool ZTextButton::leftUp(bool, bool, int, int) {
    if (!pressed_) return false;
    pressed_ = false;
    write(0.0);
    return true;
}

void ZTextButton::cancelCapture() {
    if (!pressed_) return;
    pressed_ = false;
    write(0.0);
}

}  // namespace sprinz
