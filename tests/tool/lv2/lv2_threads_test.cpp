// The LV2 host's thread paths in one process, for ThreadSanitizer: the
// validator's threads, editor and UI checks against the fixture bundle, so a
// race between the audio thread and the host's main thread shows.
#include <gtest/gtest.h>

#include "editor_parent.h"
#include "hosted_commands.h"

namespace sprinz::tool {
namespace {

CheckResult run(const std::string& name) {
    FormatCheckContext context{FIXTURE_BUNDLE, 1, 1, &makeEditorParent};
    for (const FormatCheck& c : hostedChecks())
        if (c.name == name) return c.run(context);
    std::string error;
    std::unique_ptr<HostedPlugin> plugin = openHostedPlugin(FIXTURE_BUNDLE, error);
    if (plugin)
        for (const FormatCheck& c : plugin->formatChecks())
            if (c.name == name) return c.run(context);
    return failed("no check " + name + (error.empty() ? "" : ": " + error));
}

class Lv2Threads : public ::testing::TestWithParam<const char*> {};

TEST_P(Lv2Threads, CheckPassesOrIsSkipped) {
    const CheckResult r = run(GetParam());
    EXPECT_TRUE(r.verdict == CheckResult::Verdict::Pass || r.verdict == CheckResult::Verdict::Skip) << r.detail;
}

INSTANTIATE_TEST_SUITE_P(Checks, Lv2Threads, ::testing::Values("threads", "editor", "lv2-ui"));

}  // namespace
}  // namespace sprinz::tool
