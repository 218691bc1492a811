// What the shared checks over HostedPlugin have in common: opening the
// plug-in under test, buffers for every channel, and noise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosted_commands.h"

namespace sprinz::tool::hosted {

constexpr int kBlock = 512;
constexpr int kRate = 44100;

std::unique_ptr<HostedPlugin> open(const FormatCheckContext& context, std::string& error);
// Opened and activated at `rate` with blocks of up to `block` frames.
std::unique_ptr<HostedPlugin> start(const FormatCheckContext& context, std::string& error, double rate = kRate,
                                    int block = kBlock);

float noise(std::uint32_t& state);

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

// Noise through the plug-in: "" or where its output was not finite.
std::string processNoise(HostedPlugin& plugin, Buffers& buffers, std::uint32_t& state, int frames = kBlock);

// A value within the parameter's range, a fraction of the way up, on a step.
double valueAt(const HostedParameter& p, double fraction);
std::string parameterName(const HostedPlugin& plugin, int index);

CheckResult checkAudio(const FormatCheckContext& context);
CheckResult checkProcessing(const FormatCheckContext& context);
CheckResult checkThreads(const FormatCheckContext& context);
CheckResult checkEditor(const FormatCheckContext& context);

}  // namespace sprinz::tool::hosted
