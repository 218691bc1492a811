#include "controls/image_meter.h"

#include <cstdint>

#include "controls/binding.h"
#include "controls/feature_binding.h"
#include "plugin/feature_access.h"

namespace sprinz {

// Limited in double precision first: an infinite scale or offset, or a
// NaN from zero times infinity, must not reach the integer conversion.
int ZImgMeter::frameFor(double value, double scale, double offset, int frames) {
    if (frames < 1) return 0;
    return static_cast<int>(limitTo(value * scale + offset + 0.5, 0.0, frames - 1));
}

int ZImgMeter::frame() const {
    if (data_ == nullptr) return 0;
    return frameFor(loadFeature<std::int32_t>(data_), scale_, offset_, image_->frameCount());
}

std::unique_ptr<Control> ZImgMeter::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const Feature* feature = bindFeature(owner, args[0], "long");
    const double scale = readDecimal(args[1]);
    const double offset = readDecimal(args[2]);
    SkinResource* image = bindResource(skin, args[3], kImageResourceType);
    if (feature == nullptr || !(scale > 0.0) || image == nullptr) return nullptr;
    return std::make_unique<ZImgMeter>(owner, feature->data, static_cast<const ZImageResource*>(image), scale,
                                       offset);
}

int ZImgFracMeter::frameFor(double value, int frames) {
    if (frames < 1) return 0;
    return static_cast<int>(limitTo((frames - 1) * value, 0.0, frames - 1));
}

int ZImgFracMeter::frame() const {
    if (data_ == nullptr) return 0;
    return frameFor(loadFeature<double>(data_), image_->frameCount());
}

std::unique_ptr<Control> ZImgFracMeter::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const Feature* feature = bindFeature(owner, args[0], "double");
    SkinResource* image = bindResource(skin, args[1], kImageResourceType);
    if (feature == nullptr || image == nullptr) return nullptr;
    return std::make_unique<ZImgFracMeter>(owner, feature->data, static_cast<const ZImageResource*>(image));
}

}  // namespace sprinz
