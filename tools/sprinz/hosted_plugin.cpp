#include "hosted_plugin.h"

namespace sprinz::tool {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string withoutSlash(std::string text) {
    while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

}  // namespace

PluginFormat pluginFormatOf(const std::string& plugin) {
    const std::string p = withoutSlash(plugin);
    if (endsWith(p, ".lv2") || p.find("://") != std::string::npos || p.rfind("urn:", 0) == 0)
        return PluginFormat::Lv2;
    if (endsWith(p, ".clap")) return PluginFormat::Clap;
    if (endsWith(p, ".vst3")) return PluginFormat::Vst3;
    return PluginFormat::Vst2;
}

std::unique_ptr<HostedPlugin> openHostedPlugin(const std::string& plugin, std::string& error) {
    switch (pluginFormatOf(plugin)) {
    case PluginFormat::Lv2: return openLv2Plugin(plugin, error);
    case PluginFormat::Clap: return openClapPlugin(plugin, error);
    case PluginFormat::Vst3: return openVst3Plugin(plugin, error);
    case PluginFormat::Vst2: break;
    }
    error = "not a plug-in of a format with a backend: " + plugin;
    return nullptr;
}

}  // namespace sprinz::tool
