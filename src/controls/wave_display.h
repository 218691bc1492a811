// Scrolling history displays: one column per entry of a "ZHistory" feature,
// newest at the right, with an outer and an inner span around a centre line
// and up to two pairs of level lines. ZZoomWave adds a slider along its
// bottom that scales the amplitude from 0.1 to 10 times.
#pragma once

#include <memory>

#include "plugin/history.h"
#include "plugin/plugin_base.h"
#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/canvas/pixel_rect.h"
#include "ui/controls/control.h"

namespace sprinz {

// A base-2 logarithm good to about 0.01 and exact at powers of two, for
// placing the zoom knob; 0 for numbers that are not positive and finite.
double fastLog2(double x);

struct WaveColours {
    Colour outer, inner, line;
};

class ZWave : public Control {
public:
    ZWave(PluginBase* effect, const ZHistory* history, const void* level1, const void* level2,
          const WaveColours& colours)
        : Control(effect), history_(history), levels_{level1, level2}, colours_(colours) {}

    void reset() override;
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    int waveHeight() const { return waveHeight_; }
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

protected:
    // The wave area's height: all of it here, less the slider strip below.
    virtual int areaHeight() const { return height_; }
    virtual double zoom() const { return 1.0; }
    virtual bool showsLevelLine(double value, int offset) const;
    // Slider parts on top of the wave, after the background is back.
    virtual void drawOver(Canvas&) {}
    void setDirty() { dirty_ = true; }

    double scale_ = 0.0;  // half the wave height

private:
    double level(int i) const;

    const ZHistory* history_;
    const void* levels_[2];
    WaveColours colours_;
    int waveHeight_ = 0;
    int centre_ = 0;
    int lastChange_ = 0;
    double lastLevels_[2] = {0.0, 0.0};
    bool dirty_ = true;
};

class ZZoomWave : public ZWave {
public:
    enum SliderState { kIdle = 0, kDragging = 1, kResetByCtrl = 2 };

    ZZoomWave(PluginBase* effect, const ZHistory* history, const void* level1, const void* level2,
              const WaveColours& colours, const Font* font, const Colour& knob, const Colour& activeKnob)
        : ZWave(effect, history, level1, level2, colours), font_(font), knob_(knob), activeKnob_(activeKnob) {}

    void reset() override;
    bool leftDown(bool shift, bool ctrl, int x, int y) override;
    bool leftUp(bool shift, bool ctrl, int x, int y) override;
    void mouseMove(bool shift, bool ctrl, int x, int y) override;
    void cancelCapture() override;

    float zoomFactor() const { return zoom_; }
    int sliderState() const { return state_; }
    const PixelRect& knob() const { return knobRect_; }
    const char* label() const { return label_; }
    void setZoom(float zoom);

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

    static constexpr int kStripHeight = 16;
    static constexpr int kKnobWidth = 40;

private:
    int areaHeight() const override { return height_ - kStripHeight; }
    double zoom() const override { return zoom_; }
    bool showsLevelLine(double value, int offset) const override;
    void drawOver(Canvas& canvas) override;
    int track() const { return width_ - kKnobWidth - 1; }
    float zoomAt(int x) const;

    const Font* font_;
    Colour knob_, activeKnob_;
    float zoom_ = 1.0f;
    int state_ = kIdle;
    PixelRect knobRect_{0, 0, 0, 0};
    char label_[8] = "";
};

}  // namespace sprinz
