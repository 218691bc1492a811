// `sprinz render`: one audio file through the effect into another.
#pragma once

#include <string>

#include "host.h"
#include "options.h"

namespace sprinz::tool {

// Answers the exit status, with `error` set when it is not 0. OUT appears
// only when the render succeeds.
int runRender(const RenderOptions& options, const BuiltInEffect& builtIn, std::string& error);

}  // namespace sprinz::tool
