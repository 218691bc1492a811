// What one validator check found: shared by the VST 2.4 checks, the checks
// written once over HostedPlugin, and the checks a backend adds of its own.
#pragma once

#include <string>
#include <utility>

namespace sprinz::tool {

struct CheckResult {
    // Warn: a fault in something hosts rarely rely on (a deprecated entry);
    // it fails the run only with --strict.
    enum class Verdict { Pass, Warn, Fail, Skip };
    Verdict verdict = Verdict::Pass;
    std::string detail;  // a note on a pass, the reason of a skip, warning or failure
};

inline CheckResult passed(std::string note = "") { return {CheckResult::Verdict::Pass, std::move(note)}; }
inline CheckResult warned(std::string why) { return {CheckResult::Verdict::Warn, std::move(why)}; }
inline CheckResult failed(std::string why) { return {CheckResult::Verdict::Fail, std::move(why)}; }
inline CheckResult skipped(std::string why) { return {CheckResult::Verdict::Skip, std::move(why)}; }

}  // namespace sprinz::tool
