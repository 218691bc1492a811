// What the feature-reading controls share: finding the feature a skin line
// names and reading the numbers of their lines.
#pragma once

#include <cmath>
#include <locale>
#include <sstream>

#include "plugin/plugin_base.h"
#include "skin/skin_text.h"

namespace sprinz {

// The first feature of that name in any case, when its type is exactly the
// one asked for; a first match of another type is no match.
inline const Feature* bindFeature(const PluginBase* owner, const char* name, const char* type) {
    if (owner == nullptr || name == nullptr) return nullptr;
    for (const Feature& f : owner->features()) {
        if (sameWord(f.name.c_str(), name)) return f.type == type ? &f : nullptr;
    }
    return nullptr;
}

inline const Feature* bindLiveFeature(const PluginBase* owner, const char* name, const char* type) {
    const Feature* f = bindFeature(owner, name, type);
    return f != nullptr && f->data != nullptr ? f : nullptr;
}

// A decimal number, "Inf" and "-Inf" in any case; 0 for anything else. Read
// in the classic locale, so a host's own number format cannot change a skin.
inline double readDecimal(const char* text) {
    if (text == nullptr) return 0.0;
    if (sameWord(text, "Inf")) return HUGE_VAL;
    if (sameWord(text, "-Inf")) return -HUGE_VAL;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    if (!(in >> value)) return 0.0;
    return value;
}

// A double limited to [low, high] for frame and segment arithmetic; a NaN
// counts as low.
inline double limitTo(double v, double low, double high) {
    if (!(v >= low)) return low;
    return v > high ? high : v;
}

}  // namespace sprinz
