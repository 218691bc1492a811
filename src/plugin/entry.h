// The plug-in's entry point, also callable by a program that links the
// effect in statically.
#pragma once

#include <cstdint>

#include "vst/aeffect.h"

#if defined(_WIN32)
#define SPRINZ_EXPORT
#else
#define SPRINZ_EXPORT __attribute__((visibility("default")))
#endif

extern "C" SPRINZ_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::HostCallback host);

namespace sprinz {

class GranularEffect;

// The effect with its editor when the built-in skin loads and `withEditor`
// is set.
GranularEffect* createEffectInstance(vst::HostCallback host, bool withEditor = true);

// Makes the grain random generator start from `seed` instead of the tick
// count, for reproducible renders. Only a program that links the effect in
// can reach this.
void setRandomSeed(std::uint64_t seed);

}  // namespace sprinz
