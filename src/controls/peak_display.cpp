#include "controls/peak_display.h"

#include <cmath>
#include <cstdio>

#include "controls/binding.h"
#include "controls/feature_binding.h"
#include "plugin/feature_access.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

namespace {

constexpr double kSilence = 0.000001;

// Below a millionth counts as silence; a NaN from the plug-in too.
double heldAmplitude(const void* data) {
    const double a = loadFeature<double>(data);
    return a >= kSilence ? a : 0.0;
}

const Font* fontOf(SkinResource* r) { return static_cast<const ZFontResource*>(r)->font(); }
const Colour& colourOf(SkinResource* r) { return static_cast<const ZColourResource*>(r)->colour(); }

}  // namespace

PeakDisplay::Reading PeakDisplay::readingFor(double amplitude) {
    Reading r{};
    const double db = 20.0 * std::log10(amplitude);
    char number[20];  // dB lies within -120 and 6200
    if (std::isinf(db)) {
        std::snprintf(number, sizeof number, "%s", db < 0 ? "-Inf" : "Inf");
    } else {
        char format[8];
        std::snprintf(format, sizeof format, "%%.%df", 1);
        std::snprintf(number, sizeof number, format, db);
    }
    std::snprintf(r.text, sizeof r.text, "Peak: %s dB", number);
    r.over = db > 0.0;
    return r;
}

void PeakDisplay::paint(Canvas& canvas) {
    const double a = heldAmplitude(data_);
    if (std::fabs(a - lastAmplitude_) > 0.001) dirty_ = true;
    if (!dirty_) return;
    shown_ = readingFor(a);
    draw(canvas, shown_);
    lastAmplitude_ = a;
    dirty_ = false;
}

bool PeakDisplay::leftDown(bool, bool, int, int) {
    if (data_ != nullptr) {
        storeFeature<double>(data_, 0.0);
        invalidate();
        dirty_ = true;
    }
    return false;
}

void ZDefPeak::reset() {
    inner_ = PixelRect{2, 2, width_ - 2, height_ - 2};
    dirty_ = true;
}

void ZDefPeak::drawFull(Canvas& canvas) {
    canvas.fillRect(0, 0, width_, height_, frame_);
    dirty_ = true;
}

void ZDefPeak::draw(Canvas& canvas, const Reading& reading) {
    canvas.fillRect(inner_.left, inner_.top, inner_.right - inner_.left, inner_.bottom - inner_.top,
                    reading.over ? over_ : normal_);
    if (const Font* font = fontFor(reading)) font->drawTextInRect(canvas, reading.text, inner_, kAlignCentre);
}

std::unique_ptr<Control> ZDefPeak::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const Feature* feature = bindLiveFeature(owner, args[0], "double");
    SkinResource* frame = bindResource(skin, args[1], kColourResourceType);
    SkinResource* normal = bindResource(skin, args[2], kColourResourceType);
    SkinResource* over = bindResource(skin, args[3], kColourResourceType);
    SkinResource* normalFont = bindResource(skin, args[4], kFontResourceType);
    SkinResource* overFont = bindResource(skin, args[5], kFontResourceType);
    if (feature == nullptr || frame == nullptr || normal == nullptr || over == nullptr || normalFont == nullptr ||
        overFont == nullptr) {
        return nullptr;
    }
    return std::make_unique<ZDefPeak>(owner, feature->data, colourOf(frame), colourOf(normal), colourOf(over),
                                      fontOf(normalFont), fontOf(overFont));
}

void ZTextPeak::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZTextPeak::draw(Canvas& canvas, const Reading& reading) {
    restoreBackgroundCopy(canvas);
    if (const Font* font = fontFor(reading)) font->drawText(canvas, reading.text, 0, 0, width_, height_, kAlignLeft);
}

std::unique_ptr<Control> ZTextPeak::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const Feature* feature = bindLiveFeature(owner, args[0], "double");
    SkinResource* normalFont = bindResource(skin, args[1], kFontResourceType);
    SkinResource* overFont = bindResource(skin, args[2], kFontResourceType);
    if (feature == nullptr || normalFont == nullptr || overFont == nullptr) return nullptr;
    return std::make_unique<ZTextPeak>(owner, feature->data, fontOf(normalFont), fontOf(overFont));
}

}  // namespace sprinz
