// What the self-drawn buttons share: binding their colours, fonts and
// commands by name, and the box inside their two-pixel frame.
#pragma once

#include <string>

#include "controls/binding.h"
#include "plugin/text_util.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "ui/canvas/pixel_rect.h"

namespace sprinz {

// The colour of a colour resource of that name, else none.
inline const Colour* bindColour(const Skin& skin, const char* name) {
    SkinResource* r = bindResource(skin, name, kColourResourceType);
    return r != nullptr ? &static_cast<const ZColourResource*>(r)->colour() : nullptr;
}

// The font of a font resource of that name, else none.
inline const Font* bindFont(const Skin& skin, const char* name) {
    SkinResource* r = bindResource(skin, name, kFontResourceType);
    return r != nullptr ? static_cast<const ZFontResource*>(r)->font() : nullptr;
}

// The first of the effect's commands of that name in any case, or -1.
inline int bindCommand(const PluginBase* owner, const char* name) {
    if (owner == nullptr || name == nullptr) return -1;
    const auto& commands = owner->commands();
    for (int i = 0; i < static_cast<int>(commands.size()); ++i)
        if (equalsIgnoringCase(commands[i].c_str(), name)) return i;
    return -1;
}

// Inset by 2 on every side; a side shorter than 4 gets its ends swapped
// into order instead of turning inside out.
inline PixelRect innerRect(int width, int height) {
    const int l = width - 2 < 2 ? width - 2 : 2, r = width - 2 < 2 ? 2 : width - 2;
    const int t = height - 2 < 2 ? height - 2 : 2, b = height - 2 < 2 ? 2 : height - 2;
    return PixelRect{l, t, r, b};
}

}  // namespace sprinz
