#include "hosted_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sprinz::tool::hosted {

std::string numberText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

float noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f) - 0.5f;
}

Buffers::Buffers(const HostedPlugin& plugin, int frames)
    : in_(static_cast<std::size_t>(std::max(plugin.inputChannels(), 0)), std::vector<float>(static_cast<std::size_t>(frames))),
      out_(static_cast<std::size_t>(std::max(plugin.outputChannels(), 0)), std::vector<float>(static_cast<std::size_t>(frames))) {
    for (auto& b : in_) inPtr_.push_back(b.data());
    for (auto& b : out_) outPtr_.push_back(b.data());
}

void Buffers::fillNoise(std::uint32_t& state, int frames) {
    for (auto& b : in_)
        for (int k = 0; k < frames; ++k) b[static_cast<std::size_t>(k)] = noise(state);
}

std::string Buffers::firstNonFinite(int frames) const {
    for (std::size_t c = 0; c < out_.size(); ++c)
        for (int k = 0; k < frames; ++k)
            if (!std::isfinite(out_[c][static_cast<std::size_t>(k)]))
                return "output " + std::to_string(c) + " frame " + std::to_string(k) + " is " +
                       numberText(out_[c][static_cast<std::size_t>(k)]);
    return "";
}

void Buffers::append(std::vector<float>& to, int frames) const {
    for (const auto& b : out_) to.insert(to.end(), b.begin(), b.begin() + frames);
}

std::string processNoise(HostedPlugin& plugin, Buffers& buffers, std::uint32_t& state, int frames,
                         const std::vector<ParameterEvent>& events) {
    buffers.fillNoise(state, frames);
    if (!plugin.process(buffers.in(), buffers.out(), frames, events))
        return "process refused a block of " + std::to_string(frames);
    return buffers.firstNonFinite(frames);
}

std::string processNoiseBlocks(HostedPlugin& plugin, int blocks, int frames, std::uint32_t& state,
                               const std::vector<ParameterEvent>& events) {
    Buffers buffers(plugin, std::max(frames, 1));
    for (int n = 0; n < blocks; ++n) {
        const std::string fault =
            processNoise(plugin, buffers, state, frames, n == 0 ? events : std::vector<ParameterEvent>{});
        if (!fault.empty()) return fault + " (block " + std::to_string(n) + ")";
    }
    return "";
}

}  // namespace sprinz::tool::hosted
