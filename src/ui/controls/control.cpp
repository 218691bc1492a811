#include "ui/controls/control.h"

#include "plugin/plugin_base.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

Control::~Control() = default;

void Control::takeBackgroundCopy(Canvas& canvas) {
    background_.reset();
    if (width_ <= canvas.clipWidth() && height_ <= canvas.clipHeight()) background_ = canvas.copyRect(width_, height_);
}

void Control::restoreBackgroundCopy(Canvas& canvas) const {
    if (background_) canvas.blit(*background_, PixelRect{0, 0, background_->width(), background_->height()}, 0, 0);
}

void Control::reportAutomation(int parameter) const {
    if (effect_ != nullptr) effect_->reportAutomation(parameter);
}

void Control::beginEdit(int parameter) const {
    if (effect_ != nullptr) effect_->beginEdit(parameter);
}

void Control::endEdit(int parameter) const {
    if (effect_ != nullptr) effect_->endEdit(parameter);
}

void Control::invalidate() const {
    if (window_ != nullptr) window_->invalidate();
}

}  // namespace sprinz
