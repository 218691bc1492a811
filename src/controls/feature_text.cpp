#include "controls/feature_text.h"

#include <cstring>

#include "controls/binding.h"
#include "controls/feature_binding.h"
#include "plugin/feature_access.h"
#include "skin/font_resource.h"
#include "ui/canvas/canvas.h"

namespace sprinz {

std::unique_ptr<Control> ZFeatureText::make(Skin& skin, PluginBase* owner, SkinArguments args) {
    const Feature* feature = bindLiveFeature(owner, args[0], "char*");
    SkinResource* font = bindResource(skin, args[1], kFontResourceType);
    if (feature == nullptr || font == nullptr) return nullptr;
    return std::make_unique<ZFeatureText>(owner, feature->data, static_cast<const ZFontResource*>(font)->font());
}

void ZFeatureText::drawFull(Canvas& canvas) {
    takeBackgroundCopy(canvas);
    dirty_ = true;
}

void ZFeatureText::paint(Canvas& canvas) {
    // The pointer is read whole; the characters behind it are the plug-in's
    // to keep stable while it publishes them.
    const char* text = loadFeature<const char*>(data_);
    char now[kTextSize];
    copyBounded(now, text != nullptr ? text : "", sizeof now);
    if (!dirty_ && std::strcmp(now, last_) == 0) return;
    restoreBackgroundCopy(canvas);
    if (font_ != nullptr) font_->drawText(canvas, now, 0, 0, width_, height_, kAlignCentre);
    std::memcpy(last_, now, sizeof last_);
    dirty_ = false;
}

}  // namespace sprinz
