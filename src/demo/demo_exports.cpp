// Only in the demo module: the names a host looks for.
#include "demo/demo_effect.h"

#if defined(_WIN32)
#define SPRINZ_DEMO_EXPORT
#else
#define SPRINZ_DEMO_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SPRINZ_DEMO_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host);

extern "C" vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host) {
    if (host == nullptr) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    sprinz::DemoEffect* effect = sprinz::createDemoInstance(host, true);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

#if !defined(_WIN32)
__asm__(".globl main\n.type main, @function\n.set main, VSTPluginMain");
#endif
