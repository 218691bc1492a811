// Buttons with an indicator square, a disc when on and a cross when off,
// and a text box beside it: ZDefSwitch toggles its parameter and shows its
// caption; ZDefRadio selects one band of its parameter's range and shows a
// caption of its own.
#pragma once

#include <memory>
#include <string>

#include "controls/press_gesture.h"
#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/canvas/pixel_rect.h"
#include "ui/controls/control.h"

namespace sprinz {

// The look both share. The colours and the font belong to the skin.
struct IndicatorLook {
    const Font* font;
    const Colour* background;
    const Colour* cross;
    const Colour* fill;
    const Colour* pressed;

    // The text box: between the indicator square and the right frame.
    static PixelRect textBox(int width, int height);
    void draw(Canvas& canvas, int width, int height, bool on, bool pressed, const char* text) const;
};

class IndicatorButton : public Control {
public:
    IndicatorButton(PluginBase* effect, int parameter, const IndicatorLook& look)
        : Control(effect), gesture_(parameter), look_(look) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    int parameter() const { return gesture_.parameter(); }
    bool pressed() const { return gesture_.pressed(); }
    // What decides the look: on for a switch, selected for a radio.
    virtual bool isOn() const = 0;

protected:
    virtual double pressedValue() const = 0;
    virtual const char* text() const = 0;

private:
    void changed();

    PressGesture gesture_;
    IndicatorLook look_;
    bool dirty_ = true;
    bool lastOn_ = false;
};

class ZDefSwitch : public IndicatorButton {
public:
    using IndicatorButton::IndicatorButton;

    bool isOn() const override;

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

protected:
    double pressedValue() const override;
    const char* text() const override;
};

class ZDefRadio : public IndicatorButton {
public:
    // Choice k of the choices 0 to n, n >= k >= 0.
    ZDefRadio(PluginBase* effect, int parameter, int k, int n, const char* caption, const IndicatorLook& look)
        : IndicatorButton(effect, parameter, look), k_(k), n_(n), caption_(caption != nullptr ? caption : "") {}

    bool isOn() const override;
    // Whether choice k of 0..n owns the normalised value v.
    static bool bandOwns(int k, int n, double v);
    static double bandCentre(int k, int n) { return (k + 0.5) / (n + 1); }
    bool owns(double v) const { return bandOwns(k_, n_, v); }

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

protected:
    double pressedValue() const override { return bandCentre(k_, n_); }
    const char* text() const override { return caption_.c_str(); }

private:
    int k_, n_;
    std::string caption_;
};

}  // namespace sprinz
