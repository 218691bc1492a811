// The bundle's Turtle, written from the effect's own parameter and program
// descriptions and the port table, at build time (make_bundle_ttl).
#pragma once

#include <string>

namespace sprinz::format {
class EffectInstance;
}

namespace sprinz::lv2 {

struct BundleTtl {
    std::string manifest;  // manifest.ttl
    std::string plugin;    // Sprinz.ttl: the plug-in, its ports and its UI
    std::string presets;   // presets.ttl: the factory programs
    std::string error;     // why nothing was written, when the table and the effect disagree
};

BundleTtl makeBundleTtl(const format::EffectInstance& effect);

}  // namespace sprinz::lv2
