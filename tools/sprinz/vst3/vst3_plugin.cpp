// The VST 3 backend of the hosted plug-in interface.
#include "hosted_plugin.h"

namespace sprinz::tool {

std::unique_ptr<HostedPlugin> openVst3Plugin(const std::string& /*plugin*/, std::string& error) {
    error = "this build of sprinz does not host VST 3 plug-ins";
    return nullptr;
}

}  // namespace sprinz::tool
