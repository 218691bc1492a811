// The module's entry points: GetPluginFactory everywhere, with
// ModuleEntry/ModuleExit (Linux) or InitDll/ExitDll (Windows) around it.
// Nothing needs setting up, so the pairs only answer yes.
#include "vst3/vst3_factory.h"

#define SPRINZ_VST3_EXPORT extern "C" __attribute__((visibility("default")))

SPRINZ_VST3_EXPORT sprinz::vst3::IPluginFactory* GetPluginFactory() { return sprinz::vst3::pluginFactory(); }

#if defined(_WIN32)
SPRINZ_VST3_EXPORT bool InitDll() { return true; }
SPRINZ_VST3_EXPORT bool ExitDll() { return true; }
#else
SPRINZ_VST3_EXPORT bool ModuleEntry(void*) { return true; }
SPRINZ_VST3_EXPORT bool ModuleExit() { return true; }
#endif
