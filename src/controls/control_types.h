// The skin language's control keywords in the order they are tried, with
// the factories of the families that exist.
#pragma once

#include "skin/skin_factory.h"

namespace sprinz {

ControlTable builtInControls();

}  // namespace sprinz
