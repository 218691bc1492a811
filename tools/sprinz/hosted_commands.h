// `sprinz info`, `render` and `validate` for a plug-in of a format other
// than VST 2.4, written once over HostedPlugin.
#pragma once

#include <string>
#include <vector>

#include "check_result.h"
#include "hosted_plugin.h"
#include "options.h"

namespace sprinz::tool {

// Whether --plugin names a plug-in that one of the backends hosts.
bool isHostedPlugin(const std::optional<std::string>& plugin);

// The facts one per line, as `sprinz info` prints them.
std::string describeHosted(HostedPlugin& plugin);
int runHostedInfo(const std::string& plugin, std::string& report, std::string& error);
int runHostedRender(const RenderOptions& options, std::string& error);

// The checks every format gets, in the order they run; the backend's own
// (HostedPlugin::formatChecks) run after them.
const std::vector<FormatCheck>& hostedChecks();

}  // namespace sprinz::tool
