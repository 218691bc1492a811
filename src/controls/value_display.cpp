#include "controls/value_display.h"

#include <cmath>
#include <cstring>

#include "controls/binding.h"
#include "plugin/plugin_base.h"
#include "plugin/program_bank.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

std::unique_ptr<Control> ZValue::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    SkinResource* font = bindResource(skin, args[1], kFontResourceType);
    if (parameter < 0 || font == nullptr) return nullptr;
    return std::make_unique<ZValue>(owner, parameter, static_cast<const ZFontResource*>(font)->font());
}

// The box goes with the read-out: its window, and the keyboard hook if open.
ZValue::~ZValue() = default;

void ZValue::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZValue::paint(Canvas& canvas) {
    const Parameter* p = effect_->parameter(parameter_);
    if (p == nullptr) return;
    // The value is read once and the text made from it here, as the
    // plug-in makes its display texts: a host may be writing the cell on
    // another thread right now, and the text shown must be the one of the
    // value compared below.
    unsigned char cell[sizeof(double)];
    const double stored = effect_->storedValue(parameter_);
    std::memcpy(cell, &stored, sizeof cell);
    const double v = p->loadStepped(cell);
    if (std::fabs(v - lastValue_) > 0.001) dirty_ = true;
    if (!dirty_) return;
    restoreBackgroundCopy(canvas);
    if (font_ != nullptr) {
        char text[ProgramBank::kLabelledSize];
        p->formatWithLabel(text, ProgramBank::kTextLimit, cell);
        font_->drawText(canvas, text, 0, 0, width_, height_, kAlignCentre);
    }
    dirty_ = false;
    lastValue_ = v;
}

bool ZValue::leftDown(bool, bool, int, int) {
    const Parameter* p = effect_->parameter(parameter_);
    SuspendableWindow* parent = window_ != nullptr ? window_->boxParent() : nullptr;
    if (p == nullptr || !p->acceptsText() || parent == nullptr) return false;
    if (!box_) {
        box_ = std::make_unique<TextEntryBox>(effect_, parent);
        box_->setParameterIndex(parameter_);
    }
    box_->setFont(font_ != nullptr ? font_->fontHandle() : nullptr);
    box_->show(x_, y_, x_ + width_, y_ + height_);
    return false;
}

}  // namespace sprinz
