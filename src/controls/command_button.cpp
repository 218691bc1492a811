#include "controls/command_button.h"

#include "controls/button_support.h"
#include "plugin/plugin_base.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

bool CommandPress::release(PluginBase& effect, bool shift, bool ctrl) {
    if (!pressed_) return false;
    pressed_ = false;
    effect.command(command_, shift_ || shift, ctrl_ || ctrl);
    return true;
}

void CommandButton::reset() {
    press_.reset();
    dirty_ = true;
}

void CommandButton::changed() {
    dirty_ = true;
    invalidate();
}

bool CommandButton::leftDown(bool shift, bool ctrl, int, int) {
    press_.press(shift, ctrl);
    changed();
    return true;
}

bool CommandButton::leftUp(bool shift, bool ctrl, int, int) {
    if (!press_.pressed()) return false;
    // Drawn released before the command runs, whatever it does.
    changed();
    press_.release(*effect_, shift, ctrl);
    return true;
}

void CommandButton::cancelCapture() {
    if (press_.cancel()) changed();
}

std::unique_ptr<Control> ZTextCommand::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int command = bindCommand(owner, args[0]);
    const Font* font = bindFont(skin, args[2]);
    const Colour* frame = bindColour(skin, args[3]);
    const Colour* normal = bindColour(skin, args[4]);
    const Colour* pressed = bindColour(skin, args[5]);
    if (command < 0 || font == nullptr || frame == nullptr || normal == nullptr || pressed == nullptr) return nullptr;
    return std::make_unique<ZTextCommand>(owner, command, args[1], *font, *frame, *normal, *pressed);
}

void ZTextCommand::drawFull(Canvas& canvas) {
    canvas.fillRect(0, 0, width_, height_, *frame_);
    dirty_ = true;
}

void ZTextCommand::paint(Canvas& canvas) {
    if (!dirty_) return;
    const PixelRect inner = innerRect(width_, height_);
    canvas.fillRect(inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top,
                    pressed() ? *pressed_ : *normal_);
    font_->drawTextInRect(canvas, caption_.c_str(), inner, kAlignCentre);
    dirty_ = false;
}

std::unique_ptr<Control> ZImgCommand::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int command = bindCommand(owner, args[0]);
    SkinResource* image = bindResource(skin, args[1], kImageResourceType);
    if (command < 0 || image == nullptr) return nullptr;
    return std::make_unique<ZImgCommand>(owner, command, *static_cast<const ZImageResource*>(image));
}

void ZImgCommand::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZImgCommand::paint(Canvas& canvas) {
    if (!dirty_) return;
    restoreBackgroundCopy(canvas);
    image_->drawFrame(canvas, pressed() && image_->frameCount() > 1 ? 1 : 0);
    dirty_ = false;
}

}  // namespace sprinz
