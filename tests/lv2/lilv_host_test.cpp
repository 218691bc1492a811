// The bundle as an LV2 host loads it, through lilv: the Turtle the build
// wrote, the presets against the effect's own programs, and the state
// round trip (with the port values lilv keeps beside it) and refusals.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "format/effect_instance.h"

namespace {

using sprinz::format::EffectInstance;

struct Urids {
    std::map<std::string, LV2_URID> ids;
    std::map<LV2_URID, std::string> uris;
    LV2_URID_Map map{this, &Urids::toId};
    LV2_URID_Unmap unmap{this, &Urids::toUri};
    LV2_Feature mapFeature{LV2_URID__map, &map};
    LV2_Feature unmapFeature{LV2_URID__unmap, &unmap};
    const LV2_Feature* features[3] = {&mapFeature, &unmapFeature, nullptr};
    static LV2_URID toId(LV2_URID_Map_Handle h, const char* uri) {
        auto* self = static_cast<Urids*>(h);
        auto it = self->ids.find(uri);
        if (it != self->ids.end()) return it->second;
        const LV2_URID id = static_cast<LV2_URID>(self->ids.size() + 1);
        self->ids[uri] = id;
        self->uris[id] = uri;
        return id;
    }
    static const char* toUri(LV2_URID_Unmap_Handle h, LV2_URID id) {
        auto* self = static_cast<Urids*>(h);
        auto it = self->uris.find(id);
        return it != self->uris.end() ? it->second.c_str() : nullptr;
    }
};

class Host : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded for the whole run, as hosts keep a plug-in's binary: the
        // runtime linked into it holds blocks (its exception pool) that
        // only look lost once the binary is unloaded.
        static void* const keep = dlopen(SPRINZ_LV2_BUNDLE "/Sprinz.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(keep, nullptr) << dlerror();
        world_ = lilv_world_new();
        LilvNode* bundle = lilv_new_file_uri(world_, nullptr, SPRINZ_LV2_BUNDLE "/");
        lilv_world_load_bundle(world_, bundle);
        lilv_node_free(bundle);
        LilvNode* uri = lilv_new_uri(world_, "urn:orva:sprinz");
        plugin_ = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), uri);
        lilv_node_free(uri);
        ASSERT_NE(plugin_, nullptr) << "no plug-in in " SPRINZ_LV2_BUNDLE;
    }
    void TearDown() override { lilv_world_free(world_); }

    // An instance with its control port values, as a host keeps them.
    struct Instance {
        LilvInstance* lilv = nullptr;
        LilvWorld* world = nullptr;
        const LilvPlugin* plugin = nullptr;
        Urids* urids = nullptr;
        float ports[13] = {};
        float audio[4][64] = {};
        ~Instance() {
            if (lilv != nullptr) lilv_instance_free(lilv);
        }
        unsigned index(const char* symbol) const {
            LilvNode* s = lilv_new_string(world, symbol);
            const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, s);
            lilv_node_free(s);
            return port != nullptr ? lilv_port_get_index(plugin, port) : 0;
        }
        void run() { lilv_instance_run(lilv, 64); }
        LilvState* save() {
            return lilv_state_new_from_instance(plugin, lilv, &urids->map, nullptr, nullptr, nullptr, nullptr,
                                                &getValue, this, 0, nullptr);
        }
        void restore(const LilvState* state) {
            lilv_state_restore(state, lilv, &setValue, this, 0, urids->features);
        }
        static const void* getValue(const char* symbol, void* user, std::uint32_t* size, std::uint32_t* type) {
            auto* self = static_cast<Instance*>(user);
            *size = sizeof(float);
            *type = self->urids->map.map(self->urids->map.handle, LV2_ATOM__Float);
            return &self->ports[self->index(symbol)];
        }
        static void setValue(const char* symbol, void* user, const void* value, std::uint32_t size,
                             std::uint32_t) {
            auto* self = static_cast<Instance*>(user);
            if (size == sizeof(float)) std::memcpy(&self->ports[self->index(symbol)], value, sizeof(float));
        }
    };

    std::unique_ptr<Instance> instantiate() {
        auto i = std::make_unique<Instance>();
        i->world = world_;
        i->plugin = plugin_;
        i->urids = &urids_;
        i->lilv = lilv_plugin_instantiate(plugin_, 44100.0, urids_.features);
        EXPECT_NE(i->lilv, nullptr);
        if (i->lilv == nullptr) return i;
        for (std::uint32_t p = 0; p < lilv_plugin_get_num_ports(plugin_); ++p) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin_, p);
            LilvNode *def = nullptr, *lo = nullptr, *hi = nullptr;
            lilv_port_get_range(plugin_, port, &def, &lo, &hi);
            if (p >= 4) i->ports[p] = lilv_node_as_float(def);
            lilv_node_free(def);
            lilv_node_free(lo);
            lilv_node_free(hi);
            lilv_instance_connect_port(i->lilv, p, p < 4 ? static_cast<void*>(i->audio[p]) : &i->ports[p]);
        }
        lilv_instance_activate(i->lilv);
        return i;
    }

    // The bank property's text in a saved state.
    static std::string bank(const std::string& state) {
        const std::size_t open = state.find("\"\"\"", state.find("urn:orva:sprinz#bank"));
        const std::size_t close = state.find("\"\"\"", open + 3);
        return open != std::string::npos && close != std::string::npos ? state.substr(open, close - open) : "";
    }

    std::string text(const LilvState* state) {
        char* s = lilv_state_to_string(world_, &urids_.map, &urids_.unmap, state, "urn:test:state", nullptr);
        std::string out = s != nullptr ? s : "";
        std::free(s);
        return out;
    }

    LilvWorld* world_ = nullptr;
    const LilvPlugin* plugin_ = nullptr;
    Urids urids_;
};

TEST_F(Host, PresetsAreTheFactoryProgramsOnce) {
    LilvNode* presetClass = lilv_new_uri(world_, LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related(plugin_, presetClass);
    lilv_node_free(presetClass);
    auto fx = EffectInstance::create(nullptr, false);
    std::set<std::string> labels;
    LILV_FOREACH (nodes, it, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, it);
        lilv_world_load_resource(world_, preset);
        LilvState* state = lilv_state_new_from_world(world_, &urids_.map, preset);
        ASSERT_NE(state, nullptr);
        const std::string label = lilv_state_get_label(state);
        labels.insert(label);
        int program = -1;
        for (int p = 0; p < fx->programCount() && program < 0; ++p) {
            if (fx->programName(p) == label) program = p;
        }
        ASSERT_GE(program, 0) << label;
        fx->selectProgram(program);
        auto host = instantiate();
        host->restore(state);
        for (int k = 0; k < fx->parameterCount(); ++k)
            EXPECT_EQ(host->ports[4 + k], static_cast<float>(fx->value(k))) << label << " " << k;
        lilv_state_free(state);
    }
    lilv_nodes_free(presets);
    EXPECT_EQ(labels, (std::set<std::string>{"Defaults", "Devilish", "Helium"}));
}

TEST_F(Host, StateRoundTripsThroughLilvAndGarbageIsRefused) {
    auto a = instantiate();
    a->ports[a->index("size")] = 42.0f;
    a->ports[a->index("pitch")] = -6.0f;
    a->run();
    LilvState* saved = a->save();
    ASSERT_NE(saved, nullptr);
    const std::string savedText = text(saved);
    ASSERT_NE(savedText.find("urn:orva:sprinz#bank"), std::string::npos);

    // Through the text a host writes to its session file, into another instance.
    LilvState* loaded = lilv_state_new_from_string(world_, &urids_.map, savedText.c_str());
    ASSERT_NE(loaded, nullptr);
    auto b = instantiate();
    b->restore(loaded);
    b->run();
    LilvState* again = b->save();
    EXPECT_TRUE(lilv_state_equals(saved, again));

    // The bank alone, the host's ports left at their defaults: the restored
    // values stay, since those ports did not move.
    auto d = instantiate();
    lilv_state_restore(loaded, d->lilv, nullptr, nullptr, 0, urids_.features);
    d->run();
    LilvState* bankOnly = d->save();
    EXPECT_EQ(bank(text(bankOnly)), bank(savedText));
    lilv_state_free(bankOnly);

    // The same text with a bank cut short: refused, the instance unchanged.
    std::string cut = savedText;
    const std::size_t open = cut.find("\"\"\"", cut.find("urn:orva:sprinz#bank"));
    const std::size_t close = cut.find("\"\"\"", open + 3);
    ASSERT_NE(close, std::string::npos);
    cut.replace(open + 3, close - open - 3, "AAAAAAAA");
    LilvState* garbage = lilv_state_new_from_string(world_, &urids_.map, cut.c_str());
    ASSERT_NE(garbage, nullptr);
    auto c = instantiate();
    c->run();
    LilvState* before = c->save();
    lilv_state_restore(garbage, c->lilv, nullptr, nullptr, 0, urids_.features);  // the bank alone
    c->run();
    LilvState* after = c->save();
    EXPECT_TRUE(lilv_state_equals(before, after));
    EXPECT_FALSE(lilv_state_equals(before, saved));

    for (LilvState* s : {saved, loaded, again, garbage, before, after}) lilv_state_free(s);
}

}  // namespace
