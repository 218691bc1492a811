#include "controls/indicator_switch.h"

#include <climits>

#include "controls/button_support.h"
#include "plugin/plugin_base.h"
#include "skin/skin_text.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

namespace {

// The colours and font of the last five arguments from `first` on.
bool bindLook(const Skin& skin, SkinArguments args, int first, IndicatorLook& look) {
    look.font = bindFont(skin, args[first]);
    look.background = bindColour(skin, args[first + 1]);
    look.cross = bindColour(skin, args[first + 2]);
    look.fill = bindColour(skin, args[first + 3]);
    look.pressed = bindColour(skin, args[first + 4]);
    return look.font != nullptr && look.background != nullptr && look.cross != nullptr && look.fill != nullptr &&
           look.pressed != nullptr;
}

}  // namespace

PixelRect IndicatorLook::textBox(int width, int height) {
    const int a = width - 2, b = height;
    return PixelRect{a < b ? a : b, 2, a < b ? b : a, height - 2};
}

void IndicatorLook::draw(Canvas& canvas, int width, int height, bool on, bool isPressed, const char* text) const {
    canvas.fillRect(0, 0, width, height, *background);
    const PixelRect box = textBox(width, height);
    canvas.fillRect(box.left, box.top, box.right - box.left, box.bottom - box.top, isPressed ? *pressed : *fill);
    const double half = height / 2.0;
    if (on) {
        canvas.fillDisc(half, half, half - 2.0, isPressed ? *pressed : *fill);
    } else {
        const Colour& c = isPressed ? *pressed : *cross;
        canvas.thickLine(6.0, 6.0, height - 6.0, height - 6.0, 1.5, c);
        canvas.thickLine(height - 6.0, 6.0, 6.0, height - 6.0, 1.5, c);
    }
    font->drawTextInRect(canvas, text, PixelRect{box.left + 5, box.top, box.right + 5, box.bottom}, kAlignLeft);
}

void IndicatorButton::reset() {
    gesture_.reset();
    dirty_ = true;
}

void IndicatorButton::drawFull(Canvas&) { dirty_ = true; }

void IndicatorButton::paint(Canvas& canvas) {
    const bool on = isOn();
    if (on != lastOn_) dirty_ = true;
    if (!dirty_) return;
    look_.draw(canvas, width_, height_, on, gesture_.pressed(), text());
    lastOn_ = on;
    dirty_ = false;
}

void IndicatorButton::changed() {
    invalidate();
    dirty_ = true;
}

bool IndicatorButton::leftDown(bool, bool ctrl, int, int) {
    gesture_.press(*effect_, ctrl, pressedValue());
    changed();
    return true;
}

bool IndicatorButton::leftUp(bool, bool, int, int) {
    if (!gesture_.release(*effect_)) return false;
    changed();
    return true;
}

// A lost capture closes the edit the press opened, as a release would.
void IndicatorButton::cancelCapture() {
    if (gesture_.release(*effect_)) changed();
}

std::unique_ptr<Control> ZDefSwitch::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    IndicatorLook look{};
    if (!bindLook(skin, args, 1, look) || parameter < 0) return nullptr;
    return std::make_unique<ZDefSwitch>(owner, parameter, look);
}

bool ZDefSwitch::isOn() const { return effect_->steppedValue(parameter()) >= 0.5; }

double ZDefSwitch::pressedValue() const { return PressGesture::toggled(*effect_, parameter()); }

const char* ZDefSwitch::text() const {
    const Parameter* p = effect_->parameter(parameter());
    return p != nullptr ? p->caption() : "";
}

bool ZDefRadio::bandOwns(int k, int n, double v) {
    const double bands = n + 1.0;
    if (k == n && v == 1.0) return true;
    return v >= k / bands && v < (k + 1) / bands;
}

bool ZDefRadio::isOn() const { return owns(effect_->steppedValue(parameter())); }

std::unique_ptr<Control> ZDefRadio::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    const int k = readNumber(args[1]), n = readNumber(args[2]);
    // n + 1 bands must be countable.
    if (k < 0 || n < k || n == INT_MAX) return nullptr;
    IndicatorLook look{};
    if (!bindLook(skin, args, 4, look) || parameter < 0) return nullptr;
    return std::make_unique<ZDefRadio>(owner, parameter, k, n, args[3], look);
}

}  // namespace sprinz
