#include "controls/wave_display.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/binding.h"
#include "controls/feature_binding.h"
#include "plugin/feature_access.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

double fastLog2(double x) {
    if (!(x > 0.0) || std::isinf(x)) return 0.0;
    int e = 0;
    const double m = 2.0 * std::frexp(x, &e);  // 1 <= m < 2
    return (e - 1) + m * m * m / 7.0 - m * m + 3.0 * m - 15.0 / 7.0;
}

namespace {

// A value already limited to a few times the wave height, so the
// conversion is defined; a NaN from the plug-in lands on the centre line.
int nearest(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::round(limitTo(v, -1e6, 1e6)));
}

const Colour& colourOf(SkinResource* r) { return static_cast<const ZColourResource*>(r)->colour(); }

// The history and three colours both lines name; a level that is missing or
// of another type stays unset and reads as 0.
bool bindWave(Skin& skin, const PluginBase* owner, SkinArguments args, const ZHistory*& history,
              const void* (&levels)[2], WaveColours& colours) {
    const Feature* h = bindLiveFeature(owner, args[0], "ZHistory");
    for (int i = 0; i < 2; ++i) {
        const Feature* level = bindFeature(owner, args[1 + i], "double");
        levels[i] = level != nullptr ? level->data : nullptr;
    }
    SkinResource* c[3];
    for (int i = 0; i < 3; ++i) c[i] = bindResource(skin, args[3 + i], kColourResourceType);
    if (h == nullptr || c[0] == nullptr || c[1] == nullptr || c[2] == nullptr) return false;
    history = static_cast<const ZHistory*>(h->data);
    colours = WaveColours{colourOf(c[0]), colourOf(c[1]), colourOf(c[2])};
    return true;
}

}  // namespace

std::unique_ptr<Control> ZWave::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const ZHistory* history = nullptr;
    const void* levels[2] = {nullptr, nullptr};
    WaveColours colours{};
    if (!bindWave(skin, owner, args, history, levels, colours)) return nullptr;
    return std::make_unique<ZWave>(owner, history, levels[0], levels[1], colours);
}

void ZWave::reset() {
    waveHeight_ = areaHeight();
    centre_ = waveHeight_ / 2;
    scale_ = waveHeight_ * 0.5;
    dirty_ = true;
}

void ZWave::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

double ZWave::level(int i) const { return levels_[i] != nullptr ? loadFeature<double>(levels_[i]) : 0.0; }

bool ZWave::showsLevelLine(double value, int) const { return value >= 0.0 && value <= 1.0; }

void ZWave::paint(Canvas& canvas) {
    const int change = history_->changeCount();
    const double now[2] = {level(0), level(1)};
    bool redraw = dirty_ || change != lastChange_;
    for (int i = 0; i < 2; ++i) redraw = redraw || std::fabs(now[i] - lastLevels_[i]) > 0.001;
    if (!redraw) return;

    restoreBackgroundCopy(canvas);
    const double z = zoom();
    const double s = z * scale_;
    const int hw = waveHeight_, y0 = centre_, ww = width_;
    const auto row = [&](double v) { return std::min(std::max(y0 - nearest(s * v), 0), hw); };
    const int capacity = history_->capacity();
    const int newest = history_->writeIndex();
    const int columns = std::min(capacity, ww);
    for (int i = 0; i < columns; ++i) {
        int e = newest - i - 1;
        if (e < 0) e += capacity;
        const ZHistory::Entry entry = history_->entry(e);
        const int x = ww - i - 1;
        canvas.vLine(x, row(entry.outerUpper), row(entry.outerLower), colours_.outer);
        canvas.vLine(x, row(entry.innerUpper), row(entry.innerLower), colours_.inner);
    }
    canvas.hLine(y0, 0, ww, colours_.line);
    for (double v : now) {
        const int m = nearest(v * s);
        if (!showsLevelLine(v, m)) continue;
        canvas.hLine(y0 - m, 0, ww, colours_.line);
        canvas.hLine(y0 + m, 0, ww, colours_.line);
    }
    drawOver(canvas);

    lastChange_ = change;
    lastLevels_[0] = now[0];
    lastLevels_[1] = now[1];
    dirty_ = false;
}

std::unique_ptr<Control> ZZoomWave::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const ZHistory* history = nullptr;
    const void* levels[2] = {nullptr, nullptr};
    WaveColours colours{};
    if (!bindWave(skin, owner, args, history, levels, colours)) return nullptr;
    SkinResource* font = bindResource(skin, args[6], kFontResourceType);
    SkinResource* knob = bindResource(skin, args[7], kColourResourceType);
    SkinResource* active = bindResource(skin, args[8], kColourResourceType);
    if (font == nullptr || knob == nullptr || active == nullptr) return nullptr;
    return std::make_unique<ZZoomWave>(owner, history, levels[0], levels[1], colours,
                                       static_cast<const ZFontResource*>(font)->font(), colourOf(knob),
                                       colourOf(active));
}

void ZZoomWave::reset() {
    ZWave::reset();
    setZoom(1.0f);
}

void ZZoomWave::setZoom(float zoom) {
    zoom_ = zoom;
    const int shift = nearest(track() * fastLog2(10.0 * zoom_) / fastLog2(100.0));
    knobRect_ = PixelRect{1 + shift, height_ - 15, kKnobWidth + shift, height_ - 1};
    std::snprintf(label_, sizeof label_, "%.2fx", static_cast<double>(zoom_));
    setDirty();
}

// The knob's centre follows the pointer; outside the range, or for a track
// too short to give a number, the nearer end.
float ZZoomWave::zoomAt(int x) const {
    const double z = std::pow(100.0, static_cast<double>(x - 20) / track()) * 0.1;
    if (z > 0.1 && z < 10.0) return static_cast<float>(z);
    return z > 0.1 ? 10.0f : 0.1f;
}

bool ZZoomWave::showsLevelLine(double, int offset) const { return offset >= 0 && offset < scale_; }

bool ZZoomWave::leftDown(bool, bool ctrl, int x, int y) {
    if (x < 0 || x >= width_ || y < height_ - kStripHeight || y >= height_) return false;
    if (ctrl) {
        setZoom(1.0f);
        state_ = kResetByCtrl;
    } else {
        setZoom(zoomAt(x));
        state_ = kDragging;
    }
    invalidate();
    setDirty();
    return true;
}

void ZZoomWave::mouseMove(bool, bool, int x, int) {
    if (state_ != kDragging) return;
    setZoom(zoomAt(x));
    invalidate();
    setDirty();
}

bool ZZoomWave::leftUp(bool, bool, int, int) {
    if (state_ == kIdle) return false;
    state_ = kIdle;
    invalidate();
    setDirty();
    return true;
}

// Without the capture the release never comes: stop dragging, or the knob
// would follow a pointer that no longer holds it.
void ZZoomWave::cancelCapture() {
    if (state_ == kIdle) return;
    state_ = kIdle;
    invalidate();
    setDirty();
}

void ZZoomWave::drawOver(Canvas& canvas) {
    canvas.fillRect(knobRect_.left, knobRect_.top, knobRect_.right - knobRect_.left, knobRect_.bottom - knobRect_.top,
                    state_ != kIdle ? activeKnob_ : knob_);
    if (font_ != nullptr) font_->drawTextInRect(canvas, label_, knobRect_, kAlignCentre);
}

}  // namespace sprinz
