// The bytes `saveState` hands out for an LV2 plug-in: what a host keeps of
// it in a session. The plug-in's URI, its control input values by symbol
// and the properties its state:interface stored, keys and types by URI.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sprinz::tool::lv2 {

struct StateProperty {
    std::string key;
    std::string type;
    std::uint32_t flags = 0;
    std::vector<std::uint8_t> value;
};

struct SavedState {
    std::string plugin;
    std::vector<std::pair<std::string, float>> ports;
    std::vector<StateProperty> properties;
};

std::vector<std::uint8_t> encodeState(const SavedState& state);
// False, with `why`, for bytes that are not a whole saved state.
bool decodeState(const std::vector<std::uint8_t>& bytes, SavedState& state, std::string& why);

}  // namespace sprinz::tool::lv2
