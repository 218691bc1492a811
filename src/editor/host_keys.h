// Keys that a host passes on through effEditKeyDown and effEditKeyUp, in
// the window layer's terms.
#pragma once

#include "vst/aeffect.h"

namespace sprinz {

// The virtual key (platform/window_messages.h) of a VST key; 0 when the
// key is one the editor has no use for, or is a character (then the
// host's character argument says which).
unsigned systemKeyOf(vst::Int32 vstKey);

}  // namespace sprinz
