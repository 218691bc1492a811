// Buffers and noise for driving a hosted plug-in: what the shared checks
// and each backend's own checks feed through it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosted_plugin.h"

namespace sprinz::tool::hosted {

// The next value of a noise sequence, from -0.5 to 0.5.
float noise(std::uint32_t& state);

// A number as the reports show it.
std::string numberText(double v);

// Buffers for every input and output channel of a plug-in.
class Buffers {
public:
    Buffers(const HostedPlugin& plugin, int frames);
    const float* const* in() const { return inPtr_.data(); }
    float* const* out() { return outPtr_.data(); }
    float* input(int c) { return in_[static_cast<std::size_t>(c)].data(); }
    float* output(int c) { return out_[static_cast<std::size_t>(c)].data(); }
    int inputs() const { return static_cast<int>(in_.size()); }
    int outputs() const { return static_cast<int>(out_.size()); }
    void fillNoise(std::uint32_t& state, int frames);
    // "" or where an output first holds NaN or infinity.
    std::string firstNonFinite(int frames) const;
    // The outputs, channel after channel, appended to `to`.
    void append(std::vector<float>& to, int frames) const;

private:
    std::vector<std::vector<float>> in_, out_;
    std::vector<const float*> inPtr_;
    std::vector<float*> outPtr_;
};

// Noise through the plug-in, with `events` in the block: "" or what went
// wrong (process refused the block, or where its output was not finite).
std::string processNoise(HostedPlugin& plugin, Buffers& buffers, std::uint32_t& state, int frames,
                         const std::vector<ParameterEvent>& events = {});

// `blocks` blocks of noise, `events` in the first: "" or the first fault
// with the block it happened in.
std::string processNoiseBlocks(HostedPlugin& plugin, int blocks, int frames, std::uint32_t& state,
                               const std::vector<ParameterEvent>& events = {});

}  // namespace sprinz::tool::hosted
