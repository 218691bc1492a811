// Writes the LV2 bundle's manifest.ttl, Sprinz.ttl and presets.ttl into the
// folder it is given, from the effect's own descriptions. Run by the build.
#include <cstdio>
#include <fstream>
#include <string>

#include "format/effect_instance.h"
#include "lv2/bundle_ttl.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bundle_ttl FOLDER\n");
        return 2;
    }
    auto effect = sprinz::format::EffectInstance::create(nullptr, false);
    if (!effect) {
        std::fprintf(stderr, "make_bundle_ttl: cannot make the effect\n");
        return 1;
    }
    const sprinz::lv2::BundleTtl ttl = sprinz::lv2::makeBundleTtl(*effect);
    if (!ttl.error.empty()) {
        std::fprintf(stderr, "make_bundle_ttl: %s\n", ttl.error.c_str());
        return 1;
    }
    const std::string folder = argv[1];
    const std::pair<const char*, const std::string*> files[] = {
        {"manifest.ttl", &ttl.manifest}, {"Sprinz.ttl", &ttl.plugin}, {"presets.ttl", &ttl.presets}};
    for (const auto& [name, text] : files) {
        std::ofstream file(folder + "/" + name, std::ios::binary);
        file << *text;
        if (!file.good()) {
            std::fprintf(stderr, "make_bundle_ttl: cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
