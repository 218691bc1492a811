#include "plugin/entry.h"

#include "controls/control_types.h"
#include "editor/plugin_editor.h"
#include "engine/grain_random.h"
#include "platform/platform.h"
#include "plugin/granular_effect.h"
#include "skin/skin_interpreter.h"

namespace sprinz {

GranularEffect* createEffectInstance(vst::HostCallback host, bool withEditor) {
    platform::setModuleHandle(platform::savedInstanceHandle());
    grain_random::setSeedSource(&platform::tickCount);
    // Out of memory while building the instance means no instance; nothing
    // may escape into the host.
    try {
        std::unique_ptr<GranularEffect> effect(new GranularEffect(host));
        if (withEditor) {
            SkinFactory factory(effect.get(), builtInControls());
            attachSkinEditor(effect.get(), loadSkin(factory));
        }
        return effect.release();
    } catch (...) {
        return nullptr;
    }
}

void setRandomSeed(std::uint64_t seed) { grain_random::seed(seed); }

}  // namespace sprinz

extern "C" vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host) {
    if (host == nullptr) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    sprinz::GranularEffect* effect = sprinz::createEffectInstance(host, true);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

#if defined(SPRINZ_PLUGIN_LIBRARY) && !defined(_WIN32)
// Older hosts look for `main`. C++ cannot declare a function of that name
// with this signature, so it is an assembler-level alias of the entry.
__asm__(".globl main\n.type main, @function\n.set main, VSTPluginMain");
#endif
