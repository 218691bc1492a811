// Framed boxes with a centred caption, bound to one parameter: ZTextSwitch
// toggles it on press; ZTextButton holds it at 1 while pressed and writes 0
// on release, and shows itself lit while pressed or the value is on.
#pragma once

#include <memory>
#include <string>

#include "controls/press_gesture.h"
#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/controls/control.h"

namespace sprinz {

// The frame, two fills and the caption of a box; all but the caption
// belong to the skin.
struct CaptionBox {
    std::string caption;
    const Font* font;
    const Colour* frame;
    const Colour* off;
    const Colour* on;

    void drawFrame(Canvas& canvas, int width, int height) const;
    void drawInside(Canvas& canvas, int width, int height, const Colour& fill) const;
};

class ZTextSwitch : public Control {
public:
    ZTextSwitch(PluginBase* effect, int parameter, CaptionBox box, const Colour& onPressed)
        : Control(effect), gesture_(parameter), box_(std::move(box)), onPressed_(&onPressed) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void changed();

    PressGesture gesture_;
    CaptionBox box_;
    const Colour* onPressed_;
    bool dirty_ = true;
    bool lastOn_ = false;
};

class ZTextButton : public Control {
public:
    ZTextButton(PluginBase* effect, int parameter, CaptionBox box)
        : Control(effect), parameter_(parameter), box_(std::move(box)) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    bool lit() const;

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void write(double value);

    int parameter_;
    CaptionBox box_;
    bool pressed_ = false;
    bool dirty_ = true;
    bool lastLit_ = false;
};

}  // namespace sprinz
