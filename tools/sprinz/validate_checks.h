// The validator's checks. Each runs on its own (in a child process of the
// validator) against a fresh start of the effect and says what it found.
#pragma once

#include <string>
#include <vector>

#include "check_result.h"
#include "validate_host.h"

namespace sprinz::tool {

using CheckFunction = CheckResult (*)(const ValidateTarget& target);

struct CheckEntry {
    const char* name;
    CheckFunction run;
    bool timed;  // runs for --seconds
};

// In the order they run.
const std::vector<CheckEntry>& validateChecks();

CheckResult checkIdentity(const ValidateTarget& target);
CheckResult checkOpenClose(const ValidateTarget& target);
CheckResult checkInstances(const ValidateTarget& target);
CheckResult checkParameters(const ValidateTarget& target);
CheckResult checkHostileCalls(const ValidateTarget& target);
CheckResult checkState(const ValidateTarget& target);
// validate_audio.cpp
CheckResult checkAudio(const ValidateTarget& target);
CheckResult checkProcessing(const ValidateTarget& target);
CheckResult checkBypass(const ValidateTarget& target);
CheckResult checkThreads(const ValidateTarget& target);
// validate_editor.cpp
CheckResult checkEditor(const ValidateTarget& target);

// How many hostile calls one run makes.
constexpr int kHostileCalls = 20000;

// Shared by the checks: noise into every input and one call of the entry
// the effect offers (replacing, else double, else accumulating).
void processNoise(Instance& instance, AudioBuffers& buffers, std::uint32_t& noise, int frames);

// The parameter's name for a fault text: "parameter 3 'Pitch'".
std::string parameterName(Instance& instance, vst::Int32 index);

}  // namespace sprinz::tool
