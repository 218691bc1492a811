// A text the plug-in publishes as a "char*" feature, centred in a font;
// redrawn when the text changes.
#pragma once

#include <memory>

#include "plugin/plugin_base.h"
#include "skin/font.h"
#include "skin/skin_factory.h"
#include "ui/controls/control.h"

namespace sprinz {

class ZFeatureText : public Control {
public:
    ZFeatureText(PluginBase* effect, const void* data, const Font* font) : Control(effect), data_(data), font_(font) {}

    void reset() override { dirty_ = true; }
    void drawFull(Canvas& canvas) override;
    void paint(Canvas& canvas) override;

    const char* lastText() const { return last_; }

    static std::unique_ptr<Control> make(Skin& skin, PluginBase* owner, SkinArguments args);

private:
    static constexpr int kTextSize = 64;  // 63 characters and the end

    const void* data_;
    const Font* font_;
    char last_[kTextSize] = "";
    bool dirty_ = true;
};

}  // namespace sprinz
