// The LV2 plug-in: one EffectInstance behind the LV2 descriptor's calls.
#pragma once

#include <lv2/core/lv2.h>

namespace sprinz::lv2 {

const LV2_Descriptor* pluginDescriptor();

}  // namespace sprinz::lv2
