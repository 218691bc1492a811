// `sprinz skin`: interprets the built-in skin, or a script file whose
// pictures and fonts lie beside it, and reports what resulted.
#pragma once

#include <optional>
#include <string>

namespace sprinz::tool {

struct SkinOptions {
    std::optional<std::string> script;
    std::optional<std::string> draw;  // a PNG of the background and every image frame
};

// Answers the exit status: 0 with a skin, 1 without one, 2 nothing to read.
int runSkin(const SkinOptions& options, std::string& report, std::string& error);

}  // namespace sprinz::tool
