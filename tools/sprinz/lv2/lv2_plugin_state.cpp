// The LV2 backend's presets and state: presets restored through lilv,
// state saved and restored through the plug-in's state:interface.
#include <cstring>

#include <lv2/atom/atom.h>

#include "lv2_plugin.h"
#include "lv2_world.h"

namespace sprinz::tool::lv2 {

namespace {

LV2_State_Status storeProperty(LV2_State_Handle handle, std::uint32_t key, const void* value, std::size_t size,
                               std::uint32_t type, std::uint32_t flags) {
    auto* state = static_cast<SavedState*>(handle);
    Lv2World& world = Lv2World::get();
    const char* keyUri = world.unmap(key);
    const char* typeUri = world.unmap(type);
    if (keyUri == nullptr || typeUri == nullptr || (value == nullptr && size > 0)) return LV2_STATE_ERR_BAD_TYPE;
    StateProperty p;
    p.key = keyUri;
    p.type = typeUri;
    p.flags = flags;
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    p.value.assign(bytes, bytes + size);
    state->properties.push_back(std::move(p));
    return LV2_STATE_SUCCESS;
}

const void* retrieveProperty(LV2_State_Handle handle, std::uint32_t key, std::size_t* size, std::uint32_t* type,
                             std::uint32_t* flags) {
    const auto* state = static_cast<const SavedState*>(handle);
    Lv2World& world = Lv2World::get();
    const char* keyUri = world.unmap(key);
    if (keyUri == nullptr) return nullptr;
    for (const StateProperty& p : state->properties)
        if (p.key == keyUri) {
            if (size != nullptr) *size = p.value.size();
            if (type != nullptr) *type = world.map(p.type.c_str());
            if (flags != nullptr) *flags = p.flags;
            // A plug-in may read a zero-length value's pointer; give it one.
            static const std::uint64_t empty = 0;
            return p.value.empty() ? static_cast<const void*>(&empty) : p.value.data();
        }
    return nullptr;
}

}  // namespace

void Lv2Plugin::setPortBySymbol(const char* symbol, float value) {
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (params_[i].info.id == symbol) values_[i].store(value, std::memory_order_relaxed);
}

void Lv2Plugin::setPortValue(const char* symbol, void* self, const void* value, std::uint32_t size,
                             std::uint32_t type) {
    Lv2World& w = Lv2World::get();
    float v = 0.0f;
    if (size == sizeof(float) && type == w.map(LV2_ATOM__Float)) std::memcpy(&v, value, sizeof v);
    else if (size == sizeof(double) && type == w.map(LV2_ATOM__Double)) {
        double d = 0.0;
        std::memcpy(&d, value, sizeof d);
        v = static_cast<float>(d);
    } else if (size == sizeof(std::int32_t) && (type == w.map(LV2_ATOM__Int) || type == w.map(LV2_ATOM__Bool))) {
        std::int32_t i = 0;
        std::memcpy(&i, value, sizeof i);
        v = static_cast<float>(i);
    } else {
        return;
    }
    static_cast<Lv2Plugin*>(self)->setPortBySymbol(symbol, v);
}

bool Lv2Plugin::selectProgram(int program) {
    if (program < 0 || program >= programCount()) return false;
    Lv2World& w = Lv2World::get();
    LilvNode* uri = lilv_new_uri(w.world(), presets_[static_cast<std::size_t>(program)].first.c_str());
    LilvState* state = lilv_state_new_from_world(w.world(), w.mapFeature(), uri);
    lilv_node_free(uri);
    if (state == nullptr) return false;
    lilv_state_restore(state, instance_, &Lv2Plugin::setPortValue, this, 0, features_.data());
    lilv_state_free(state);
    return true;
}

std::optional<SavedState> Lv2Plugin::saveProperties() {
    SavedState s;
    s.plugin = identifier();
    for (std::size_t i = 0; i < params_.size(); ++i)
        s.ports.emplace_back(params_[i].info.id, values_[i].load(std::memory_order_relaxed));
    if (state_ != nullptr && state_->save != nullptr) {
        const LV2_State_Status status = state_->save(lilv_instance_get_handle(instance_), &storeProperty, &s,
                                                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features_.data());
        if (status != LV2_STATE_SUCCESS) return std::nullopt;
    }
    return s;
}

LV2_State_Status Lv2Plugin::restoreProperties(const SavedState& state) {
    if (state_ == nullptr || state_->restore == nullptr)
        return state.properties.empty() ? LV2_STATE_SUCCESS : LV2_STATE_ERR_NO_PROPERTY;
    return state_->restore(lilv_instance_get_handle(instance_), &retrieveProperty,
                           const_cast<SavedState*>(&state), 0, features_.data());
}

std::optional<std::vector<std::uint8_t>> Lv2Plugin::saveState() {
    std::optional<SavedState> s = saveProperties();
    if (!s) return std::nullopt;
    return encodeState(*s);
}

bool Lv2Plugin::restoreState(const std::vector<std::uint8_t>& bytes) {
    SavedState s;
    std::string why;
    if (!decodeState(bytes, s, why) || s.plugin != identifier()) return false;
    // The plug-in refuses first; only a state it took sets the ports.
    if (restoreProperties(s) != LV2_STATE_SUCCESS) return false;
    for (const auto& port : s.ports) setPortBySymbol(port.first.c_str(), port.second);
    return true;
}

}  // namespace sprinz::tool::lv2
