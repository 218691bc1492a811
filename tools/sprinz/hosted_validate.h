// What the shared checks over HostedPlugin have in common: opening the
// plug-in under test, buffers for every channel, and noise.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosted_audio.h"
#include "hosted_commands.h"

namespace sprinz::tool::hosted {

constexpr int kBlock = 512;
constexpr int kRate = 44100;

std::unique_ptr<HostedPlugin> open(const FormatCheckContext& context, std::string& error);
// Opened and activated at `rate` with blocks of up to `block` frames.
std::unique_ptr<HostedPlugin> start(const FormatCheckContext& context, std::string& error, double rate = kRate,
                                    int block = kBlock);


// A value within the parameter's range, a fraction of the way up, on a step.
double valueAt(const HostedParameter& p, double fraction);
std::string parameterName(const HostedPlugin& plugin, int index);

CheckResult checkAudio(const FormatCheckContext& context);
CheckResult checkProcessing(const FormatCheckContext& context);
CheckResult checkThreads(const FormatCheckContext& context);
CheckResult checkEditor(const FormatCheckContext& context);

}  // namespace sprinz::tool::hosted
