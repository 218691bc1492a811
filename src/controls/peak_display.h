// Peak read-outs of a "double" feature in decibels, "Peak: -6.0 dB": drawn
// in a framed box (ZDefPeak) or as plain text (ZTextPeak), in an over font
// above 0 dB. A click clears the held peak.
#pragma once

#include <memory>

#include "plugin/plugin_base.h"
#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/canvas/pixel_rect.h"
#include "ui/controls/control.h"

namespace sprinz {

class PeakDisplay : public Control {
public:
    PeakDisplay(PluginBase* effect, void* data, const Font* normal, const Font* over)
        : Control(effect), data_(data), normalFont_(normal), overFont_(over) {}

    void paint(Canvas& canvas) override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;

    // The read-out of a peak amplitude, and whether it lies above 0 dB.
    struct Reading {
        char text[32];
        bool over;
    };
    static Reading readingFor(double amplitude);
    // What the last paint that drew showed.
    const Reading& shown() const { return shown_; }

protected:
    virtual void draw(Canvas& canvas, const Reading& reading) = 0;
    const Font* fontFor(const Reading& r) const { return r.over ? overFont_ : normalFont_; }

    void* data_;
    bool dirty_ = true;

private:
    const Font* normalFont_;
    const Font* overFont_;
    double lastAmplitude_ = 0.0;
    Reading shown_{"", false};
};

class ZDefPeak : public PeakDisplay {
public:
    ZDefPeak(PluginBase* effect, void* data, const Colour& frame, const Colour& normal, const Colour& over,
             const Font* normalFont, const Font* overFont)
        : PeakDisplay(effect, data, normalFont, overFont), frame_(frame), normal_(normal), over_(over) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void draw(Canvas& canvas, const Reading& reading) override;

    Colour frame_, normal_, over_;
    PixelRect inner_{0, 0, 0, 0};
};

class ZTextPeak : public PeakDisplay {
public:
    using PeakDisplay::PeakDisplay;

    void reset() override { dirty_ = true; }
    void drawFull(Canvas& canvas) override;
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    void draw(Canvas& canvas, const Reading& reading) override;
};

}  // namespace sprinz
