#include "controls/composite.h"

#include <utility>

#include "controls/binding.h"
#include "controls/button_support.h"
#include "controls/circular_button.h"
#include "controls/drawn_pot.h"
#include "controls/value_display.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "skin/skin_text.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

namespace {

PixelRect ordered(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return PixelRect{left, top, right, bottom};
}

// Every keyword ends in font and three colours, from `first` on.
std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args, CompositeControl::Layout layout,
                              int labelWidth, int first) {
    const bool command = layout == CompositeControl::Layout::KnobCommand;
    const int index = command ? bindCommand(owner, args[0]) : bindParameter(owner, args[0]);
    const bool button = command || layout == CompositeControl::Layout::KnobButton;
    const char* caption = button ? args[1] : "";
    const Font* font = bindFont(skin, args[first]);
    const Colour* c1 = bindColour(skin, args[first + 1]);
    const Colour* c2 = bindColour(skin, args[first + 2]);
    const Colour* c3 = bindColour(skin, args[first + 3]);
    if (index < 0 || font == nullptr || c1 == nullptr || c2 == nullptr || c3 == nullptr) return nullptr;
    return std::make_unique<CompositeControl>(owner, layout, index, labelWidth, caption, font, c1, c2, c3);
}

}  // namespace

void CompositeLabel::drawFull(Canvas& canvas) {
    if (font_ != nullptr) font_->drawText(canvas, text_.c_str(), 0, 0, width_, height_, kAlignCentre);
}

std::unique_ptr<Control> CompositeControl::makeKnob(Skin& skin, PluginBase* owner, SkinArguments args) {
    return make(skin, owner, args, Layout::Knob, 0, 1);
}

std::unique_ptr<Control> CompositeControl::makeDialField(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int n = readNumber(args[1]);
    return n >= 1 ? make(skin, owner, args, Layout::DialField, n, 2) : nullptr;
}

std::unique_ptr<Control> CompositeControl::makeField(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int n = readNumber(args[1]);
    return n >= 1 ? make(skin, owner, args, Layout::Field, n, 2) : nullptr;
}

std::unique_ptr<Control> CompositeControl::makeKnobButton(Skin& skin, PluginBase* owner, SkinArguments args) {
    return make(skin, owner, args, Layout::KnobButton, 0, 2);
}

std::unique_ptr<Control> CompositeControl::makeKnobCommand(Skin& skin, PluginBase* owner, SkinArguments args) {
    return make(skin, owner, args, Layout::KnobCommand, 0, 2);
}

CompositeControl::CompositeControl(PluginBase* effect, Layout layout, int index, int labelWidth,
                                   const char* caption, const Font* font, const Colour* colour1,
                                   const Colour* colour2, const Colour* colour3)
    : Control(effect),
      layout_(layout),
      index_(index),
      labelWidth_(labelWidth),
      caption_(caption),
      font_(font),
      colour1_(colour1),
      colour2_(colour2),
      colour3_(colour3) {}

CompositeControl::~CompositeControl() = default;

void CompositeControl::setWindow(ControlHost* window) {
    Control::setWindow(window);
    for (auto& child : children_) child->setWindow(window);
}

void CompositeControl::addFrame(int left, int top, int right, int bottom, const Colour* colour) {
    frames_.push_back(ordered(left, top, right, bottom));
    frameColours_.push_back(colour);
}

void CompositeControl::addChild(std::unique_ptr<Control> child, int left, int top, int right, int bottom) {
    const PixelRect r = ordered(left, top, right, bottom);
    child->setWindow(window_);
    child->place(page_, x_ + r.left, y_ + r.top, r.right - r.left, r.bottom - r.top);
    child->reset();
    children_.push_back(std::move(child));
}

void CompositeControl::reset() {
    children_.clear();
    frames_.clear();
    frameColours_.clear();
    captured_ = -1;
    const int W = width_, H = height_, F = font_ != nullptr ? font_->height() : 0, n = labelWidth_;
    const bool own = layout_ == Layout::KnobButton || layout_ == Layout::KnobCommand;
    const Parameter* p = own || effect_ == nullptr ? nullptr : effect_->parameter(index_);
    const char* caption = own ? caption_.c_str() : p != nullptr ? p->caption() : "";
    switch (layout_) {
        case Layout::Knob:
        case Layout::KnobButton:
        case Layout::KnobCommand: {
            addFrame(0, 0, W, F + 4, colour1_);
            addFrame(2, 2, W - 2, F + 2, colour2_);
            addFrame(0, H - F - 4, W, H, colour1_);
            addFrame(2, H - F - 2, W - 2, H - 2, colour2_);
            addChild(std::make_unique<CompositeLabel>(effect_, caption, font_), 2, 2, W - 2, F + 2);
            std::unique_ptr<Control> middle;
            if (layout_ == Layout::Knob) {
                middle = std::make_unique<ZDefPot>(effect_, index_, *colour1_, *colour2_, *colour3_);
            } else if (layout_ == Layout::KnobButton) {
                middle = std::make_unique<CircularMomentaryButton>(effect_, index_, *colour1_, *colour2_,
                                                                   *colour3_);
            } else {
                middle = std::make_unique<CircularCommandButton>(effect_, index_, *colour1_, *colour2_, *colour3_);
            }
            addChild(std::move(middle), 0, F + 7, W, H - F - 7);
            if (layout_ == Layout::Knob) {
                addChild(std::make_unique<ZValue>(effect_, index_, font_), 2, H - F - 2, W - 2, H - 2);
            } else {
                addChild(std::make_unique<CompositeLabel>(effect_, caption, font_), 2, H - F - 2, W - 2, H - 2);
            }
            break;
        }
        case Layout::DialField:
            addFrame(0, 0, W, H, colour1_);
            addFrame(H, 2, H + n, H - 2, colour2_);
            addFrame(H + n + 2, 2, W - 2, H - 2, colour2_);
            addChild(std::make_unique<CompositeLabel>(effect_, caption, font_), H, 2, H + n, H - 2);
            addChild(std::make_unique<ZValue>(effect_, index_, font_), H + n + 2, 2, W - 2, H - 2);
            addChild(std::make_unique<ZDial>(effect_, index_, *colour1_, *colour2_, *colour3_), 2, 2, H - 2,
                     H - 2);
            break;
        case Layout::Field:
            // The third colour has no part here.
            addFrame(0, 0, W, H, colour1_);
            addFrame(2, 2, n - 1, H - 2, colour2_);
            addFrame(n + 1, 2, W - 2, H - 2, colour2_);
            addChild(std::make_unique<CompositeLabel>(effect_, caption, font_), 2, 2, n - 1, H - 2);
            addChild(std::make_unique<ZValue>(effect_, index_, font_), n + 1, 2, W - 2, H - 2);
            break;
    }
}

void CompositeControl::drawFull(Canvas& canvas) {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const PixelRect& r = frames_[i];
        canvas.fillRect(r.left, r.top, r.right - r.left, r.bottom - r.top, *frameColours_[i]);
    }
    for (auto& child : children_) {
        canvas.setClip(child->x(), child->y(), child->width(), child->height());
        child->drawFull(canvas);
    }
    canvas.setClip(x_, y_, width_, height_);
}

void CompositeControl::paint(Canvas& canvas) {
    for (auto& child : children_) {
        canvas.setClip(child->x(), child->y(), child->width(), child->height());
        child->paint(canvas);
    }
    canvas.setClip(x_, y_, width_, height_);
}

int CompositeControl::target(int x, int y) const {
    if (captured_ >= 0) return captured_;
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->contains(x_ + x, y_ + y)) return static_cast<int>(i);
    return -1;
}

bool CompositeControl::press(Button button, bool shift, bool ctrl, int x, int y) {
    const int i = target(x, y);
    if (i < 0) return false;
    Control& child = *children_[i];
    const int cx = x_ + x - child.x(), cy = y_ + y - child.y();
    const bool wants = button == Button::Left ? child.leftDown(shift, ctrl, cx, cy) : child.rightDown(shift, ctrl, cx, cy);
    // A press reaching the child that already holds the capture asks for
    // nothing more.
    if (!wants || captured_ >= 0) return false;
    captured_ = i;
    return true;
}

bool CompositeControl::release(Button button, bool shift, bool ctrl, int x, int y) {
    const int i = target(x, y);
    if (i < 0) return false;
    Control& child = *children_[i];
    const int cx = x_ + x - child.x(), cy = y_ + y - child.y();
    if (!(button == Button::Left ? child.leftUp(shift, ctrl, cx, cy) : child.rightUp(shift, ctrl, cx, cy))) return false;
    captured_ = -1;
    return true;
}

bool CompositeControl::leftDown(bool shift, bool ctrl, int x, int y) { return press(Button::Left, shift, ctrl, x, y); }
bool CompositeControl::leftUp(bool shift, bool ctrl, int x, int y) { return release(Button::Left, shift, ctrl, x, y); }
bool CompositeControl::rightDown(bool shift, bool ctrl, int x, int y) { return press(Button::Right, shift, ctrl, x, y); }
bool CompositeControl::rightUp(bool shift, bool ctrl, int x, int y) { return release(Button::Right, shift, ctrl, x, y); }

void CompositeControl::mouseMove(bool shift, bool ctrl, int x, int y) {
    const int i = target(x, y);
    if (i < 0) return;
    Control& child = *children_[i];
    child.mouseMove(shift, ctrl, x_ + x - child.x(), y_ + y - child.y());
}

void CompositeControl::cancelCapture() {
    if (captured_ < 0) return;
    const int i = captured_;
    captured_ = -1;
    children_[i]->cancelCapture();
}

}  // namespace sprinz
