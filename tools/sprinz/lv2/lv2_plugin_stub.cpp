// The LV2 backend where lilv is not there to host with (the Windows builds).
#include "hosted_plugin.h"

namespace sprinz::tool {

std::unique_ptr<HostedPlugin> openLv2Plugin(const std::string& /*plugin*/, std::string& error) {
    error = "this build of sprinz does not host LV2 plug-ins";
    return nullptr;
}

}  // namespace sprinz::tool
