// The module's one export: clap_entry, whose factory makes Sprinz.
#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <cstring>
#include <new>

#include "clap/clap_instance.h"

namespace sprinz::clap {

namespace {

const char* const kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_GRANULAR,
                                 CLAP_PLUGIN_FEATURE_PITCH_SHIFTER, CLAP_PLUGIN_FEATURE_STEREO, nullptr};

const clap_plugin_descriptor_t kDescriptor = {
    CLAP_VERSION_INIT,
    "com.orva.sprinz",
    format::EffectInstance::kName,
    format::EffectInstance::kVendor,
    "",
    "",
    "",
    format::EffectInstance::kVersion,
    "Stereo granular pitch shifter",
    const_cast<const char**>(kFeatures),
};

std::uint32_t CLAP_ABI factoryCount(const clap_plugin_factory_t* factory) { return factory != nullptr ? 1 : 0; }

const clap_plugin_descriptor_t* CLAP_ABI factoryDescriptor(const clap_plugin_factory_t* factory, std::uint32_t index) {
    return factory != nullptr && index == 0 ? &kDescriptor : nullptr;
}

const clap_plugin_t* CLAP_ABI factoryCreate(const clap_plugin_factory_t* factory, const clap_host_t* host,
                                           const char* id) {
    if (factory == nullptr || host == nullptr || id == nullptr || std::strcmp(id, kDescriptor.id) != 0 ||
        !clap_version_is_compatible(host->clap_version))
        return nullptr;
    auto* instance = new (std::nothrow) ClapInstance(host);
    return instance != nullptr ? instance->plugin() : nullptr;
}

const clap_plugin_factory_t kFactory = {&factoryCount, &factoryDescriptor, &factoryCreate};

bool CLAP_ABI entryInit(const char*) { return true; }

void CLAP_ABI entryDeinit() {}

const void* CLAP_ABI entryFactory(const char* id) {
    return id != nullptr && std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr;
}

}  // namespace

const clap_plugin_descriptor_t& descriptor() { return kDescriptor; }

}  // namespace sprinz::clap

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = {
    CLAP_VERSION_INIT,
    &sprinz::clap::entryInit,
    &sprinz::clap::entryDeinit,
    &sprinz::clap::entryFactory,
};
