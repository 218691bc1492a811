#include "lv2_world.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace sprinz::tool::lv2 {

namespace {

LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<Lv2World*>(handle)->map(uri);
}

const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID id) {
    return static_cast<Lv2World*>(handle)->unmap(id);
}

bool looksLikeUri(const std::string& text) {
    return text.find("://") != std::string::npos || text.rfind("urn:", 0) == 0;
}

}  // namespace

std::string OwnedNode::text() const {
    if (node_ == nullptr) return "";
    const char* t = lilv_node_as_string(node_);
    return t != nullptr ? t : "";
}

std::string pathOfUri(const LilvNode* uri) {
    if (uri == nullptr || !lilv_node_is_uri(uri)) return "";
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    if (path == nullptr) return "";
    std::string out = path;
    lilv_free(path);
    return out;
}

Lv2World& Lv2World::get() {
    // Never freed: plug-in and UI libraries stay loaded for the process.
    static Lv2World* world = new Lv2World();
    return *world;
}

Lv2World::Lv2World() {
    world_ = lilv_world_new();
    // lilv crashes on a relative folder in LV2_PATH: hand it absolute ones.
    if (const char* path = std::getenv("LV2_PATH")) {
        std::string absolute;
        std::string entry;
        std::istringstream entries(path);
        while (std::getline(entries, entry, ':')) {
            if (entry.empty()) continue;
            std::error_code ec;
            const std::filesystem::path full = entry[0] == '~' ? std::filesystem::path(entry)
                                                               : std::filesystem::absolute(entry, ec);
            absolute += (absolute.empty() ? "" : ":") + (ec ? entry : full.string());
        }
        LilvNode* option = lilv_new_string(world_, absolute.c_str());
        lilv_world_set_option(world_, LILV_OPTION_LV2_PATH, option);
        lilv_node_free(option);
    }
    map_ = {this, &mapCallback};
    unmap_ = {this, &unmapCallback};
}

const LilvNode* Lv2World::uri(const char* text) {
    std::lock_guard<std::mutex> guard(lock_);
    auto found = nodes_.find(text);
    if (found != nodes_.end()) return found->second;
    LilvNode* node = lilv_new_uri(world_, text);
    nodes_.emplace(text, node);
    return node;
}

void Lv2World::loadAll() {
    if (loaded_) return;
    loaded_ = true;
    lilv_world_load_all(world_);
}

void Lv2World::loadResource(const LilvNode* resource) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!resources_.insert(lilv_node_as_string(resource)).second) return;
    }
    lilv_world_load_resource(world_, resource);
}

LV2_URID Lv2World::map(const char* uri) {
    if (uri == nullptr) return 0;
    std::lock_guard<std::mutex> guard(lock_);
    auto found = ids_.find(uri);
    if (found != ids_.end()) return found->second;
    names_.emplace_back(uri);
    const auto id = static_cast<LV2_URID>(names_.size());
    ids_.emplace(uri, id);
    return id;
}

const char* Lv2World::unmap(LV2_URID id) {
    std::lock_guard<std::mutex> guard(lock_);
    if (id == 0 || id > names_.size()) return nullptr;
    return names_[id - 1].c_str();
}

const LilvPlugin* Lv2World::find(const std::string& bundleOrUri, std::string& error) {
    const LilvPlugins* all = lilv_world_get_all_plugins(world_);
    if (looksLikeUri(bundleOrUri)) {
        loadAll();
        const LilvNode* want = uri(bundleOrUri.c_str());
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(all, want);
        if (plugin == nullptr) error = "no LV2 plug-in with the URI " + bundleOrUri + " (searched LV2_PATH)";
        return plugin;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::absolute(bundleOrUri, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        error = "cannot load plug-in " + bundleOrUri + ": not an LV2 bundle folder";
        return nullptr;
    }
    std::string path = std::filesystem::weakly_canonical(folder, ec).string();
    if (path.empty() || path.back() != '/') path += '/';
    LilvNode* bundle = lilv_new_file_uri(world_, nullptr, path.c_str());
    loadAll();
    auto inBundle = [&]() -> const LilvPlugin* {
        LILV_FOREACH (plugins, i, all) {
            const LilvPlugin* p = lilv_plugins_get(all, i);
            if (lilv_node_equals(lilv_plugin_get_bundle_uri(p), bundle)) return p;
        }
        return nullptr;
    };
    const LilvPlugin* plugin = inBundle();
    if (plugin == nullptr) {
        // Where a bundle on LV2_PATH (an installed copy, say) has the same
        // URI, lilv would ignore the one named: that one goes out first.
        LilvWorld* scratch = lilv_world_new();
        LilvNode* own = lilv_new_file_uri(scratch, nullptr, path.c_str());
        lilv_world_load_bundle(scratch, own);
        const LilvPlugins* declared = lilv_world_get_all_plugins(scratch);
        LILV_FOREACH (plugins, i, declared) {
            const LilvPlugin* other =
                lilv_plugins_get_by_uri(all, uri(lilv_node_as_uri(lilv_plugin_get_uri(lilv_plugins_get(declared, i)))));
            if (other != nullptr) lilv_world_unload_bundle(world_, lilv_plugin_get_bundle_uri(other));
        }
        lilv_node_free(own);
        lilv_world_free(scratch);
        lilv_world_load_bundle(world_, bundle);
        plugin = inBundle();
    }
    lilv_node_free(bundle);
    if (plugin == nullptr)
        error = "cannot load plug-in " + bundleOrUri +
                ": the bundle describes no LV2 plug-in, or only one whose URI a bundle loaded before it has";
    return plugin;
}

}  // namespace sprinz::tool::lv2
