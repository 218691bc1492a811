// Level meters drawn as a row of 4-pixel segments with 1-pixel gaps in one
// of four directions: ZDefMeter lights a whole number of segments,
// ZDefFracMeter a fraction 0..1 of them.
#pragma once

#include <memory>

#include "plugin/plugin_base.h"
#include "skin/skin_factory.h"
#include "ui/canvas/colour.h"
#include "ui/controls/control.h"

namespace sprinz {

enum class MeterDirection { LeftToRight, RightToLeft, TopToBottom, BottomToTop };

MeterDirection meterDirection(const char* word);

struct MeterColours {
    Colour frame, off, on;
};

class SegmentMeter : public Control {
public:
    SegmentMeter(PluginBase* effect, const void* data, MeterDirection direction, const MeterColours& colours)
        : Control(effect), data_(data), direction_(direction), colours_(colours) {}

    void reset() override;
    void drawFull(Canvas&) override { dirty_ = true; }
    void paint(Canvas& canvas) override;

    int segments() const { return segments_; }
    int lastLit() const { return lastLit_; }
    bool isLit(int segment, int lit) const;
    // How many segments the feature's value lights now.
    virtual int lit() const = 0;

protected:
    const void* data_;

private:
    bool vertical() const {
        return direction_ == MeterDirection::TopToBottom || direction_ == MeterDirection::BottomToTop;
    }

    MeterDirection direction_;
    MeterColours colours_;
    int segments_ = 0;
    int lastLit_ = -1;
    bool dirty_ = true;
};

class ZDefMeter : public SegmentMeter {
public:
    using SegmentMeter::SegmentMeter;
    int lit() const override;
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);
};

class ZDefFracMeter : public SegmentMeter {
public:
    using SegmentMeter::SegmentMeter;
    int lit() const override;
    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);
};

}  // namespace sprinz
