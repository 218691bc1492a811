// What the CLAP backend shows beyond the hosted plug-in interface, for the
// checks that only make sense for CLAP.
#pragma once

#include <clap/plugin.h>

#include <string>
#include <vector>

#include "hosted_plugin.h"

namespace sprinz::tool {

// An edit the plug-in sent to the host (from its editor).
struct ClapEdit {
    enum Kind { Begin, Value, End };
    Kind kind = Value;
    std::uint32_t id = 0;
    double value = 0.0;
};

class ClapHostedPlugin : public HostedPlugin {
public:
    // The plug-in's calls back that broke the format's thread rules.
    virtual std::vector<std::string> problems() const = 0;
    virtual std::vector<ClapEdit> edits() const = 0;
    virtual int flushRequests() const = 0;
    // The plug-in record itself, for the hostile calls.
    virtual const clap_plugin_t* plugin() const = 0;
};

// The checks of clap_checks.cpp.
std::vector<FormatCheck> clapFormatChecks();

}  // namespace sprinz::tool
