// libFuzzer target: any bytes as a skin script, with the plug-in's own
// factory and built-in pictures; whatever skin results is drawn once.
// Interpreting must end, and neither reading nor drawing may touch memory
// outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "../bytes_source.h"
#include "controls/control_types.h"
#include "platform/platform.h"
#include "plugin/entry.h"
#include "plugin/granular_effect.h"
#include "skin/font_resource.h"
#include "skin/image_resource.h"
#include "skin/skin_interpreter.h"
#include "ui/canvas/canvas.h"

namespace {

sprinz::GranularEffect& effect() {
    static std::unique_ptr<sprinz::GranularEffect> instance = [] {
        platform::setModuleHandle(platform::savedInstanceHandle());
        return std::unique_ptr<sprinz::GranularEffect>(sprinz::createEffectInstance(nullptr, false));
    }();
    return *instance;
}

void draw(const sprinz::Skin& skin) {
    static sprinz::Canvas canvas(nullptr, 96, 64);
    for (const auto& r : skin.resources()) {
        canvas.setClip(-3, 5, 200, 40);
        if (r->isA(sprinz::kImageResourceType)) {
            const auto* image = static_cast<const sprinz::ZImageResource*>(r.get());
            for (int n : {-1, 0, 1, image->frameCount() - 1, image->frameCount()}) image->drawFrame(canvas, n);
        } else if (r->isA(sprinz::kFontResourceType)) {
            const sprinz::Font* font = static_cast<const sprinz::ZFontResource*>(r.get())->font();
            font->textWidth(canvas, "Grains 30 %");
            for (int align : {0, 1, 2}) font->drawText(canvas, "-6.0 dB", -4, -2, 50, 14, align);
        }
        canvas.clearClip();
    }
    (void)skin.pageFrame(skin.startPage());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the size of the source's reads, so lines and
    // line breaks fall across read boundaries in every way.
    const int chunk = size > 0 ? 1 + data[0] % 64 : 2048;
    fuzz::BytesSource source(data, size, size > 0 && data[0] >= 128 ? 2048 : chunk);
    sprinz::SkinFactory factory(&effect(), sprinz::builtInControls());
    sprinz::SkinReport report;
    std::unique_ptr<sprinz::Skin> skin = sprinz::interpretSkin(&source, factory, &report);
    if (skin) draw(*skin);
    return 0;
}
