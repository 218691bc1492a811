#include "controls/segment_meter.h"

#include <cstdint>

#include "controls/binding.h"
#include "controls/feature_binding.h"
#include "plugin/feature_access.h"
#include "skin/colour_resource.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

MeterDirection meterDirection(const char* word) {
    if (sameWord(word, "RightToLeft")) return MeterDirection::RightToLeft;
    if (sameWord(word, "TopToBottom")) return MeterDirection::TopToBottom;
    if (sameWord(word, "BottomToTop")) return MeterDirection::BottomToTop;
    return MeterDirection::LeftToRight;
}

namespace {

constexpr int kPitch = 5;    // a segment and its gap
constexpr int kSegment = 4;  // the painted part

// The feature and the three colours every segment meter line names.
std::unique_ptr<Control> makeSegmentMeter(Skin& skin, PluginBase* owner, SkinArguments args, const char* type,
                                          std::unique_ptr<SegmentMeter> (*build)(PluginBase*, const void*,
                                                                                 MeterDirection, const MeterColours&)) {
    const Feature* feature = bindLiveFeature(owner, args[0], type);
    SkinResource* colours[3];
    for (int i = 0; i < 3; ++i) colours[i] = bindResource(skin, args[2 + i], kColourResourceType);
    if (feature == nullptr || colours[0] == nullptr || colours[1] == nullptr || colours[2] == nullptr) return nullptr;
    const auto colour = [&](int i) { return static_cast<const ZColourResource*>(colours[i])->colour(); };
    return build(owner, feature->data, meterDirection(args[1]), MeterColours{colour(0), colour(1), colour(2)});
}

}  // namespace

void SegmentMeter::reset() {
    segments_ = ((vertical() ? height_ : width_) + 1) / kPitch;
    if (segments_ < 0) segments_ = 0;
    dirty_ = true;
}

bool SegmentMeter::isLit(int segment, int lit) const {
    if (direction_ == MeterDirection::RightToLeft || direction_ == MeterDirection::BottomToTop) {
        return segment >= segments_ - lit;
    }
    return segment < lit;
}

void SegmentMeter::paint(Canvas& canvas) {
    const int count = lit();
    if (count == lastLit_ && !dirty_) return;
    for (int i = 0; i < segments_; ++i) {
        const Colour& inside = isLit(i, count) ? colours_.on : colours_.off;
        if (vertical()) {
            canvas.fillRect(0, kPitch * i, width_, kSegment, colours_.frame);
            canvas.fillRect(1, kPitch * i + 1, width_ - 2, kSegment - 2, inside);
        } else {
            canvas.fillRect(kPitch * i, 0, kSegment, height_, colours_.frame);
            canvas.fillRect(kPitch * i + 1, 1, kSegment - 2, height_ - 2, inside);
        }
    }
    lastLit_ = count;
    dirty_ = false;
}

int ZDefMeter::lit() const {
    const std::int32_t v = loadFeature<std::int32_t>(data_);
    if (v < 0) return 0;
    return v > segments() ? segments() : static_cast<int>(v);
}

std::unique_ptr<Control> ZDefMeter::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    return makeSegmentMeter(skin, owner, args, "long",
                            [](PluginBase* e, const void* d, MeterDirection dir, const MeterColours& c) {
                                return std::unique_ptr<SegmentMeter>(std::make_unique<ZDefMeter>(e, d, dir, c));
                            });
}

int ZDefFracMeter::lit() const {
    return static_cast<int>(limitTo(loadFeature<double>(data_), 0.0, 1.0) * segments() + 0.5);
}

std::unique_ptr<Control> ZDefFracMeter::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    return makeSegmentMeter(skin, owner, args, "double",
                            [](PluginBase* e, const void* d, MeterDirection dir, const MeterColours& c) {
                                return std::unique_ptr<SegmentMeter>(std::make_unique<ZDefFracMeter>(e, d, dir, c));
                            });
}

}  // namespace sprinz
