// Names, versions, category and the capability answers.
#include <gtest/gtest.h>

#include "fake_host.h"

using namespace sprinz_test;

namespace {

TEST(IdentityTest, NamesAndVersions) {
    Plugin p;
    EXPECT_EQ(p.text(vst::effGetEffectName), "Sprinz");
    EXPECT_EQ(p.dispatch(vst::effGetEffectName, 0, 0, std::string(40, ' ').data()), 1);
    EXPECT_EQ(p.text(vst::effGetVendorString), "ORVA");
    EXPECT_EQ(p.text(vst::effGetProductString), "Sprinz");
    EXPECT_EQ(p.dispatch(vst::effGetVendorVersion), 1000);
    EXPECT_EQ(p.dispatch(vst::effGetPlugCategory), 1);
    EXPECT_EQ(p.dispatch(vst::effGetVstVersion), 2400);
    EXPECT_EQ(p.dispatch(vst::effGetTailSize), 0);
    EXPECT_EQ(p.dispatch(vst::effSetBypass, 0, 1), 1);
}

TEST(IdentityTest, CanDoTable) {
    const struct {
        const char* text;
        vst::IntPtr answer;
    } table[] = {
        {"sendVstEvents", -1},    {"sendVstMidiEvent", -1},   {"sendVstTimeInfo", -1},
        {"receiveVstEvents", -1}, {"receiveVstMidiEvent", -1}, {"receiveVstTimeInfo", -1},
        {"offline", -1},          {"plugAsChannelInsert", 1}, {"plugAsSend", -1},
        {"mixDryWet", -1},        {"noRealTime", 0},          {"multipass", 0},
        {"metapass", 0},          {"1in1out", 1},             {"1in2out", 1},
        {"2in1out", 1},           {"2in2out", 1},             {"2in4out", -1},
        {"4in2out", -1},          {"4in4out", -1},            {"4in8out", -1},
        {"8in4out", -1},          {"8in8out", -1},            {"midiProgramNames", -1},
        {"conformsToWindowRules", 0}, {"bypass", 1},
        // Whole, case-sensitive matches only.
        {"Bypass", 0},            {"bypassed", 0},            {"2in2", 0},
        {"", 0},                  {"somethingElse", 0},
    };
    Plugin p;
    for (const auto& c : table)
        EXPECT_EQ(p.dispatch(vst::effCanDo, 0, 0, const_cast<char*>(c.text)), c.answer) << c.text;
}

}  // namespace
