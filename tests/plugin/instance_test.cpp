// The entry, the record and the host state transitions.
#include <gtest/gtest.h>

#include <cmath>

#include "fake_host.h"
#include "plugin/granular_effect.h"

using namespace sprinz_test;

namespace {

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override { FakeHost::instance() = FakeHost(); }
};

sprinz::GranularEffect& effectOf(const Plugin& p) {
    return *static_cast<sprinz::GranularEffect*>(p.effect()->object);
}

TEST_F(InstanceTest, HostThatAnswersNoVersionGetsNoEffect) {
    FakeHost::instance().version = 0;
    EXPECT_EQ(VSTPluginMain(&FakeHost::callback), nullptr);
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
}

TEST_F(InstanceTest, RecordCarriesTheAnnouncedValues) {
    Plugin p;
    const vst::AEffect& e = *p.effect();
    EXPECT_EQ(e.magic, vst::kEffectMagic);
    EXPECT_EQ(e.uniqueID, ('k' << 24) | ('z' << 16) | ('U' << 8) | 'm');
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.numPrograms, 10);
    EXPECT_EQ(e.numParams, 9);
    EXPECT_EQ(e.flags, vst::effFlagsCanReplacing | vst::effFlagsCanDoubleReplacing);
    EXPECT_EQ(e.initialDelay, 0);
    EXPECT_EQ(e.ioRatio, 1.0f);
    EXPECT_EQ(e.version, 1);
    EXPECT_NE(e.processReplacing, nullptr);
    EXPECT_NE(e.processDoubleReplacing, nullptr);
}

TEST_F(InstanceTest, StartsAt44100WithEveryGrainWaiting) {
    Plugin p;
    auto& fx = effectOf(p);
    EXPECT_EQ(fx.getSampleRate(), 44100.0f);
    EXPECT_EQ(fx.getBlockSize(), 1024);
    EXPECT_EQ(p.dispatch(vst::effGetProgram), 0);
    EXPECT_EQ(p.programName(), "Devilish");
    for (int i = 0; i < sprinz::kGrainCount; ++i) {
        EXPECT_EQ(fx.grain(i).state(), sprinz::GrainState::Waiting);
        EXPECT_EQ(fx.grain(i).capacity(), 2646);
    }
    // Creation asked the host for its version, then for both second pins.
    const auto& calls = FakeHost::instance().calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, vst::audioMasterVersion);
    EXPECT_EQ(calls[1].opcode, vst::audioMasterPinConnected);
    EXPECT_EQ(calls[1].index, 1);
    EXPECT_EQ(calls[1].value, 0);
    EXPECT_EQ(calls[2].opcode, vst::audioMasterPinConnected);
    EXPECT_EQ(calls[2].value, 1);
}

TEST_F(InstanceTest, SampleRateResizesTheGrains) {
    Plugin p;
    p.dispatch(vst::effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_EQ(effectOf(p).grain(0).capacity(), 5760);
    EXPECT_EQ(effectOf(p).getSampleRate(), 96000.0f);
}

TEST_F(InstanceTest, HostileSampleRatesKeepUsableBuffers) {
    Plugin p;
    for (float rate : {0.0f, -44100.0f, 1.0f, NAN, INFINITY, 1e12f}) {
        p.dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
        const int capacity = effectOf(p).grain(0).capacity();
        EXPECT_GE(capacity, 60) << rate;
        EXPECT_LE(capacity, 46080) << rate;
    }
}

TEST_F(InstanceTest, SuspendResumeRestartsGrainsAndKeepsProgramAndBypass) {
    Plugin p;
    p.dispatch(vst::effSetProgram, 0, 1);
    p.dispatch(vst::effSetBypass, 0, 1);
    p.dispatch(vst::effMainsChanged, 0, 1);
    std::vector<float> in(4096, 0.5f), out(4096);
    float* ins[2] = {in.data(), in.data()};
    float* outs[2] = {out.data(), out.data()};
    p.effect()->processReplacing(p.effect(), ins, outs, 4096);
    p.dispatch(vst::effMainsChanged, 0, 0);
    p.dispatch(vst::effMainsChanged, 0, 1);
    for (int i = 0; i < sprinz::kGrainCount; ++i) {
        EXPECT_EQ(effectOf(p).grain(i).state(), sprinz::GrainState::Waiting);
        EXPECT_EQ(effectOf(p).grain(i).outLeft(), 0.0);
    }
    EXPECT_EQ(p.dispatch(vst::effGetProgram), 1);
    EXPECT_TRUE(effectOf(p).bypassed());
    // The effect takes no MIDI, so resuming never asks for it.
    for (const HostCall& c : FakeHost::instance().calls) EXPECT_NE(c.opcode, vst::audioMasterWantMidi);
}

TEST_F(InstanceTest, UnconnectedPinsAreReadAtReset) {
    FakeHost::instance().secondInputConnected = false;
    Plugin p;
    EXPECT_FALSE(effectOf(p).stereoIn());
    EXPECT_TRUE(effectOf(p).stereoOut());
    FakeHost::instance().secondOutputConnected = false;
    FakeHost::instance().secondInputConnected = true;
    p.dispatch(vst::effMainsChanged, 0, 0);
    EXPECT_TRUE(effectOf(p).stereoIn());
    EXPECT_FALSE(effectOf(p).stereoOut());
}

TEST_F(InstanceTest, UnknownOpcodesGetTheNeutralAnswer) {
    Plugin p;
    char buffer[256] = {};
    for (vst::Int32 opcode : {9, 16, 17, 18, 20, 21, 22, 25, 28, 30, 31, 32, 33, 34, 36, 41, 42, 43, 46,
                              50, 53, 54, 55, 57, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
                              75, 76, 77, 78, 79, 1000, -1})
        EXPECT_EQ(p.dispatch(opcode, 0, 0, buffer), 0) << opcode;
    // No editor until the skin exists.
    vst::ERect* rect = nullptr;
    EXPECT_EQ(p.dispatch(vst::effEditGetRect, 0, 0, &rect), 0);
    EXPECT_EQ(p.dispatch(vst::effEditOpen, 0, 0, buffer), 0);
}

}  // namespace
