// The CLAP backend of the hosted plug-in interface.
#include "hosted_plugin.h"

namespace sprinz::tool {

std::unique_ptr<HostedPlugin> openClapPlugin(const std::string& /*plugin*/, std::string& error) {
    error = "this build of sprinz does not host CLAP plug-ins";
    return nullptr;
}

}  // namespace sprinz::tool
