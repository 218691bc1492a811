#include "controls/page_selector.h"

#include <utility>

#include "controls/binding.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "skin/skin_text.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

namespace {

const Font* bindFont(const Skin& skin, const char* name, bool& ok) {
    SkinResource* r = bindResource(skin, name, kFontResourceType);
    if (r == nullptr) ok = false;
    return r != nullptr ? static_cast<const ZFontResource*>(r)->font() : nullptr;
}

Colour bindColour(const Skin& skin, const char* name, bool& ok) {
    SkinResource* r = bindResource(skin, name, kColourResourceType);
    if (r == nullptr) {
        ok = false;
        return Colour{0, 0, 0, 0};
    }
    return static_cast<const ZColourResource*>(r)->colour();
}

}  // namespace

PageSelector::PageSelector(PluginBase* effect, int selectedPage, const char* caption, const Font* font,
                           const PageSelectorColours& colours)
    : Control(effect), selectedPage_(selectedPage), caption_(caption), font_(font), colours_(colours) {}

void PageSelector::reset() {
    pressed_ = false;
    dirty_ = true;
}

// Selecting the page already shown composes it again all the same.
bool PageSelector::leftDown(bool, bool, int, int) {
    if (window_ != nullptr) window_->setPage(selectedPage_);
    pressed_ = true;
    dirty_ = true;
    invalidate();
    return true;
}

bool PageSelector::leftUp(bool, bool, int, int) {
    if (!pressed_) return false;
    pressed_ = false;
    dirty_ = true;
    invalidate();
    return true;
}

// A press whose release never comes must not leave the selector drawn
// pressed; the page it chose stays.
void PageSelector::cancelCapture() {
    if (!pressed_) return;
    pressed_ = false;
    dirty_ = true;
    invalidate();
}

bool PageSelector::isCurrent() const { return window_ != nullptr && window_->currentPage() == selectedPage_; }

const Colour& PageSelector::fillColour(bool current) const {
    if (pressed_) return colours_.pressed;
    return current ? colours_.current : colours_.normal;
}

void PageSelector::drawFace(Canvas& canvas, const PixelRect& box, bool current) const {
    canvas.fillRect(box.left, box.top, box.right - box.left, box.bottom - box.top, fillColour(current));
    if (font_ != nullptr) font_->drawTextInRect(canvas, caption_.c_str(), box, kAlignCentre);
}

std::unique_ptr<Control> ZTextPageSel::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    bool ok = true;
    const Font* font = bindFont(skin, args[2], ok);
    const Colour frame = bindColour(skin, args[3], ok);
    const PageSelectorColours colours{bindColour(skin, args[4], ok), bindColour(skin, args[5], ok),
                                      bindColour(skin, args[6], ok)};
    if (!ok) return nullptr;
    // Any number goes, 0 included: that page shows every control.
    return std::make_unique<ZTextPageSel>(owner, readNumber(args[0]), args[1], font, frame, colours);
}

PixelRect ZTextPageSel::innerRect() const {
    PixelRect r{width_ - 2, 2, 2, height_ - 2};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

void ZTextPageSel::drawFull(Canvas& canvas) {
    canvas.fillRect(0, 0, width_, height_, frame_);
    dirty_ = true;
}

void ZTextPageSel::paint(Canvas& canvas) {
    const bool current = isCurrent();
    if (current != lastCurrent_) dirty_ = true;
    if (!dirty_) return;
    drawFace(canvas, innerRect(), current);
    lastCurrent_ = current;
    dirty_ = false;
}

std::unique_ptr<Control> ZDefPageSel::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int page = readNumber(args[1]);
    bool ok = page >= 1;
    const Font* font = bindFont(skin, args[2], ok);
    const PageSelectorColours colours{bindColour(skin, args[3], ok), bindColour(skin, args[4], ok),
                                      bindColour(skin, args[5], ok)};
    if (!ok) return nullptr;
    return std::make_unique<ZDefPageSel>(owner, page, args[0], font, colours);
}

void ZDefPageSel::drawFull(Canvas&) { dirty_ = true; }

void ZDefPageSel::paint(Canvas& canvas) {
    const bool current = isCurrent();
    if (current != lastCurrent_ || pressed_ != lastPressed_) dirty_ = true;
    if (!dirty_) return;
    drawFace(canvas, PixelRect{0, 0, width_, height_}, current);
    lastCurrent_ = current;
    lastPressed_ = pressed_;
    dirty_ = false;
}

}  // namespace sprinz
