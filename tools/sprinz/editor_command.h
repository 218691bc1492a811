// `sprinz editor`: opens the effect's editor in a window of the host's, the
// way hosts do, runs a gesture script against it and saves what it shows.
#pragma once

#include <optional>
#include <string>

#include "host.h"

namespace sprinz::tool {

struct EditorOptions {
    std::optional<std::string> plugin;
    std::optional<std::string> script;  // a file, or "-" for standard input
    std::optional<std::string> shot;    // a PNG of the window at the end
    bool log = false;                   // print every host callback
    bool demo = false;                  // the built-in demonstration effect
};

// Prints what the script asks for (and the callbacks) on standard output.
// Answers the exit status: 0 done, 1 a window or picture could not be
// made, 2 a bad script, plug-in or name.
int runEditor(const EditorOptions& options, const BuiltInEffect& builtIn, std::string& error);

}  // namespace sprinz::tool
