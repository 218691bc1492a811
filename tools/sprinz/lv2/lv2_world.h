// The one lilv world of the process, as a host keeps it: every bundle on
// LV2_PATH read once, a bundle named by its folder added to it, and the URID
// map that every instance and UI of the process shares.
#pragma once

#include <lilv/lilv.h>

#include <mutex>
#include <string>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <lv2/urid/urid.h>

namespace sprinz::tool::lv2 {

// A node the world owns for its life, made once from a URI.
class Lv2World {
public:
    static Lv2World& get();

    LilvWorld* world() { return world_; }
    // The plug-in at a bundle folder (its first, when it holds several) or
    // with that URI; null with `error` set.
    const LilvPlugin* find(const std::string& bundleOrUri, std::string& error);

    const LilvNode* uri(const char* text);
    // Reads the data about `resource` (a preset, say) once per process.
    void loadResource(const LilvNode* resource);
    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID id);
    LV2_URID_Map* mapFeature() { return &map_; }
    LV2_URID_Unmap* unmapFeature() { return &unmap_; }

private:
    Lv2World();
    void loadAll();  // every bundle on LV2_PATH, once
    LilvWorld* world_ = nullptr;
    bool loaded_ = false;
    std::mutex lock_;  // plug-ins may map from any thread
    std::unordered_map<std::string, LV2_URID> ids_;
    std::deque<std::string> names_;  // index id - 1; a deque keeps each text in place
    std::unordered_map<std::string, LilvNode*> nodes_;
    std::unordered_set<std::string> resources_;
    LV2_URID_Map map_{};
    LV2_URID_Unmap unmap_{};
};

// A node that lilv hands over to the caller, freed at the end of its scope.
class OwnedNode {
public:
    explicit OwnedNode(LilvNode* node) : node_(node) {}
    ~OwnedNode() { lilv_node_free(node_); }
    OwnedNode(const OwnedNode&) = delete;
    OwnedNode& operator=(const OwnedNode&) = delete;
    const LilvNode* get() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    std::string text() const;  // a literal's text, a URI's, "" when absent

private:
    LilvNode* node_;
};

// A file URI's path, "" when it is none.
std::string pathOfUri(const LilvNode* uri);

}  // namespace sprinz::tool::lv2
