// The module's one factory: a single audio effect class, answering for
// the factory interfaces 1, 2 and 3 as hosts ask.
#pragma once

#include "vst3/vst3_interfaces.h"

namespace sprinz::vst3 {

// The module's factory, with a reference for the caller.
IPluginFactory* pluginFactory();

}  // namespace sprinz::vst3
