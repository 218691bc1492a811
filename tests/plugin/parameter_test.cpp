// Parameter descriptions, conversions, texts and the host's parameter requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fake_host.h"
#include "plugin/granular_effect.h"
#include "plugin/parameter.h"

using namespace sprinz_test;

namespace {

sprinz::GranularEffect& effectOf(const Plugin& p) {
    return *static_cast<sprinz::GranularEffect*>(p.effect()->object);
}

struct Description {
    int index;
    const char* name;
    const char* label;
    const char* defaultDisplay;  // on a "Defaults" program
};

TEST(ParameterTest, NamesLabelsAndDefaults) {
    const Description table[] = {
        {0, "Grains", "", "30"},   {1, "Size", "ms", "35"},      {2, "SizeVar", "ms", "0"},
        {3, "Pitch", "", "0.0"},   {4, "PitchVar", "", "0.0"},   {5, "Gain", "dB", "0.0"},
        {6, "GainVar", "dB", "0.0"}, {7, "Hi Qual", "", "Off"},  {8, "Mix", "%", "50"},
    };
    Plugin p;
    p.dispatch(vst::effSetProgram, 0, 2);
    for (const Description& d : table) {
        EXPECT_EQ(p.text(vst::effGetParamName, d.index), d.name);
        EXPECT_EQ(p.text(vst::effGetParamLabel, d.index), d.label);
        EXPECT_EQ(p.display(d.index), d.defaultDisplay) << d.name;
        EXPECT_EQ(p.dispatch(vst::effCanBeAutomated, d.index), 1);
    }
    EXPECT_FLOAT_EQ(p.get(0), 0.5f);
    EXPECT_STREQ(effectOf(p).parameter(7)->caption(), "High Quality");
    EXPECT_STREQ(effectOf(p).parameter(1)->caption(), "Size");
    EXPECT_EQ(effectOf(p).labelledText(8), "50 %");
}

TEST(ParameterTest, HostGetsBackWhatItWroteWhileTheEngineUsesTheStep) {
    Plugin p;
    p.set(0, 0.37f);
    EXPECT_EQ(p.get(0), 0.37f);
    EXPECT_EQ(p.display(0), "25");
    EXPECT_EQ(effectOf(p).settings().activeGrains(), 25);

    p.set(7, 0.3f);
    EXPECT_EQ(p.display(7), "On");
    EXPECT_FALSE(effectOf(p).settings().highQuality());
    p.set(7, 0.5f);
    EXPECT_TRUE(effectOf(p).settings().highQuality());

    p.set(3, 0.25f);
    EXPECT_EQ(p.display(3), "-6.0");
    EXPECT_DOUBLE_EQ(effectOf(p).settings().pitch(), -6.0);
}

struct TextCase {
    int index;
    const char* text;
    double stored;
};

TEST(ParameterTest, TypedTextIsReadInTheParametersUnits) {
    const TextCase table[] = {
        {1, "45", 0.7},     {1, "1000", 1.0},  {1, "-Inf", 0.0},  {1, "inf", 1.0},
        {1, "abc", 0.0},    {1, "35.5ms", 0.51}, {3, "-6", 0.25}, {8, "75 %", 0.75},
        {7, "ON", 1.0},     {7, "on", 1.0},    {7, "1", 0.0},     {7, "Off", 0.0},
    };
    Plugin p;
    for (const TextCase& c : table) {
        EXPECT_TRUE(p.typeText(c.index, c.text));
        EXPECT_NEAR(effectOf(p).storedValue(c.index), c.stored, 1e-12) << c.text;
    }
    // No text: the answer is still true and nothing changes.
    p.set(1, 0.3f);
    EXPECT_EQ(p.dispatch(vst::effString2Parameter, 1, 0, nullptr), 1);
    EXPECT_EQ(p.get(1), 0.3f);
}

TEST(ParameterTest, ValuesOutsideTheRangeAreStoredUnchanged) {
    Plugin p;
    for (float v : {-3.0f, 7.5f, INFINITY, -INFINITY}) {
        p.set(5, v);
        EXPECT_EQ(p.get(5), v);
    }
    p.set(5, NAN);
    EXPECT_TRUE(std::isnan(p.get(5)));
}

TEST(ParameterTest, InfiniteRealValuesDisplayAsInf) {
    Plugin p;
    p.set(1, INFINITY);
    EXPECT_EQ(p.display(1), "Inf");
    p.set(1, -INFINITY);
    EXPECT_EQ(p.display(1), "-Inf");
}

TEST(ParameterTest, LongDisplayTextsReachTheHostCutWithAnEllipsis) {
    Plugin p;
    p.set(8, 1e30f);  // Mix 1e32 %: a 33-digit text
    const std::string shown = p.display(8);
    EXPECT_EQ(shown.size(), 32u);
    EXPECT_EQ(shown.substr(29), "...");
    EXPECT_EQ(shown.substr(0, 29), effectOf(p).displayText(8).substr(0, 29));
}

TEST(ParameterTest, BadIndicesAndNullTextsChangeNothing) {
    Plugin p;
    const std::string before = p.display(0);
    for (int index : {-1, 9, 100000}) {
        p.set(index, 0.9f);
        EXPECT_EQ(p.get(index), 0.0f);
        EXPECT_EQ(p.text(vst::effGetParamName, index), "");
        EXPECT_EQ(p.text(vst::effGetParamDisplay, index), "");
        EXPECT_EQ(p.dispatch(vst::effString2Parameter, index, 0, const_cast<char*>("5")), 0);
    }
    for (vst::Int32 opcode : {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay,
                              vst::effGetProgramName, vst::effSetProgramName, vst::effGetEffectName,
                              vst::effGetVendorString, vst::effGetProductString, vst::effCanDo,
                              vst::effGetProgramNameIndexed, vst::effGetChunk, vst::effSetChunk})
        EXPECT_EQ(p.dispatch(opcode, 0, 970, nullptr), 0) << opcode;
    EXPECT_EQ(p.display(0), before);
    EXPECT_EQ(p.programName(), "Devilish");
}

TEST(ParameterTest, RangeConversionFollowsTheSteps) {
    sprinz::RangeParameter size;
    size.setRange(10, 60);
    size.setSteps(50);
    EXPECT_DOUBLE_EQ(size.toReal(0.7), 45.0);
    EXPECT_DOUBLE_EQ(size.toReal(0.709), 45.0);
    EXPECT_DOUBLE_EQ(size.toReal(2.0), 110.0);  // not clamped
    EXPECT_DOUBLE_EQ(size.toNormalised(110.0), 1.0);
    EXPECT_DOUBLE_EQ(size.toNormalised(0.0), 0.0);
    EXPECT_DOUBLE_EQ(size.quantise(0.709), 0.7);
    sprinz::RangeParameter free;
    free.setRange(-1, 1);
    EXPECT_DOUBLE_EQ(free.toReal(0.123), -0.754);
}

// A block runs with the set applied last: a change between blocks reaches
// the next one, the blocks after it keep it, and a reset takes the set as
// it stands.
TEST(ParameterTest, EachBlockRunsWithTheLastAppliedSet) {
    Plugin p;
    sprinz::GranularEffect& fx = effectOf(p);
    p.dispatch(vst::effMainsChanged, 0, 1);
    float in[32] = {}, out[2][32];
    float* ins[2] = {in, in};
    float* outs[2] = {out[0], out[1]};
    auto block = [&] { p.effect()->processReplacing(p.effect(), ins, outs, 32); };
    const struct {
        float size, mix;  // normalised
        bool reset;       // effMainsChanged off and on before the blocks
    } steps[] = {{0.0f, 1.0f, false}, {1.0f, 0.25f, false}, {0.5f, 0.5f, true}, {0.5f, 0.5f, false}};
    for (const auto& step : steps) {
        p.set(sprinz::kSize, step.size);
        p.set(sprinz::kMix, step.mix);
        if (step.reset) {
            p.dispatch(vst::effMainsChanged, 0, 0);
            p.dispatch(vst::effMainsChanged, 0, 1);
        }
        for (int k = 0; k < 3; ++k) {
            block();
            EXPECT_EQ(fx.blockSettings().size, fx.realValue(sprinz::kSize));
            EXPECT_EQ(fx.blockSettings().wet, fx.realValue(sprinz::kMix) * 0.01);
        }
    }
}

}  // namespace
