// `sprinz validate`: checks any VST 2.4 effect binary, or the built-in
// Sprinz, the way a demanding host would, each check in a child process of
// its own so that a crash or a hang is that check's failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host.h"

namespace sprinz::tool {

struct ValidateOptions {
    std::optional<std::string> plugin;
    int seconds = 2;
    std::uint64_t seed = 1;
    std::optional<std::string> only;
    int timeout = 180;  // seconds a check may take before it counts as hung
    bool strict = false;  // a warning fails the run
    // Hidden: run the one check here and write its line into this file.
    std::optional<std::string> child;
    bool help = false;
};

extern const char kValidateHelp[];

// Fills `options` from the arguments after "validate"; "" or the error.
std::string parseValidateOptions(const std::vector<std::string>& args, ValidateOptions& options);

// The whole command: the report on stdout, errors on stderr; answers the
// exit status (0 none failed, 1 a check failed, or warned under --strict,
// 2 bad options or a plug-in that does not load).
int runValidate(const std::vector<std::string>& args, const BuiltInEffect& builtIn);

}  // namespace sprinz::tool
