// What the control factories share: finding the parameter and the
// resource a skin line names.
#pragma once

#include <memory>

#include "plugin/plugin_base.h"
#include "skin/image_resource.h"
#include "skin/skin_factory.h"
#include "skin/skin.h"

namespace sprinz {

// The first parameter of that name in any case, or -1 (also without owner).
inline int bindParameter(const PluginBase* owner, const char* name) {
    return owner != nullptr ? owner->findParameter(name) : -1;
}

// The last resource of that name, when it is of the type given; else none.
inline SkinResource* bindResource(const Skin& skin, const char* name, const char* type) {
    SkinResource* r = skin.findResource(name);
    return r != nullptr && r->isA(type) ? r : nullptr;
}

// A stepped value for frame arithmetic: within 0..1, a NaN as 0.
inline double unitValue(double v) {
    if (!(v >= 0.0)) return 0.0;
    return v > 1.0 ? 1.0 : v;
}

// The factory of a family whose line names a parameter and an image:
// AddControl ... <type> <parameter name> <image resource name>.
template <typename Family>
std::unique_ptr<Control> makeParameterImageControl(Skin& skin, PluginBase* owner, SkinArguments args) {
    const int parameter = bindParameter(owner, args[0]);
    SkinResource* image = bindResource(skin, args[1], kImageResourceType);
    if (parameter < 0 || image == nullptr) return nullptr;
    return std::make_unique<Family>(owner, parameter, static_cast<const ZImageResource*>(image));
}

}  // namespace sprinz
