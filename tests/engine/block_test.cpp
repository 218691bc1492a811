// Block processing: the dry/wet mix, bypass, the routing for connected and
// unconnected pins, and what each processing entry writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine_test_support.h"
#include "plugin/entry.h"

namespace {

using engine_test::StereoBuffer;
using sprinz::GranularEffect;

constexpr float kUntouched = 123.0f;

class BlockTest : public ::testing::Test {
protected:
    void TearDown() override { engine_test::HostPins::connectAll(); }
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(BlockTest, MixZeroGivesTheInputExactlyWhileGrainsRun) {
    auto fx = engine_test::makeEffect();
    fx->writeParameter(sprinz::kMix, 0.0);
    auto in = engine_test::noiseInput<float>(44100);
    StereoBuffer<float> out(44100);
    engine_test::processInBlocks(*fx, in, out);
    EXPECT_TRUE(sameBits(out.left, in.left));
    EXPECT_TRUE(sameBits(out.right, in.right));
    int playing = 0;
    for (int i = 0; i < 50; ++i) playing += fx->grain(i).state() == sprinz::GrainState::Playing ? 1 : 0;
    EXPECT_GT(playing, 0);

    auto din = engine_test::noiseInput<double>(4096);
    StereoBuffer<double> dout(4096);
    fx->processDoubleReplacing(din.channels(), dout.channels(), 4096);
    EXPECT_EQ(dout.left, din.left);
    EXPECT_EQ(dout.right, din.right);
}

TEST_F(BlockTest, FullMixRightAfterAResetIsSilence) {
    auto fx = engine_test::makeEffect();
    fx->writeParameter(sprinz::kMix, 1.0);
    fx->writeParameter(sprinz::kSize, 0.0);  // 10 ms: the earliest a grain can sound
    auto in = engine_test::noiseInput<float>(20000);
    StereoBuffer<float> out(20000);
    engine_test::processInBlocks(*fx, in, out);
    ASSERT_NE(out.left.back(), 0.0f);  // the cloud is sounding

    fx->suspend();
    fx->resume();
    // Wait (at least 0) and recording (441) take more than 441 samples.
    StereoBuffer<float> after(441, kUntouched);
    fx->processReplacing(in.channels(), after.channels(), 441);
    for (std::size_t k = 0; k < 441; ++k) {
        ASSERT_EQ(after.left[k], 0.0f) << k;
        ASSERT_EQ(after.right[k], 0.0f) << k;
    }
}

TEST_F(BlockTest, MixIsALinearCrossFade) {
    // The grains do not depend on Mix, so runs from the same seed share
    // their grain sum; Mix 100 shows it alone.
    auto runWithMix = [](double mix) {
        auto fx = engine_test::makeEffect(42);
        fx->writeParameter(sprinz::kMix, mix);
        auto in = engine_test::noiseInput<double>(20000);
        StereoBuffer<double> out(20000);
        fx->processDoubleReplacing(in.channels(), out.channels(), 20000);
        return out;
    };
    const auto in = engine_test::noiseInput<double>(20000);
    const auto wetOnly = runWithMix(1.0);
    for (double mix : {0.3, 0.5, 1.5, -0.2}) {  // beyond 0..1 the law still holds
        SCOPED_TRACE(mix);
        const auto out = runWithMix(mix);
        for (std::size_t k = 0; k < 20000; ++k) {
            ASSERT_NEAR(out.left[k], in.left[k] * (1 - mix) + wetOnly.left[k] * mix, 1e-12) << k;
            ASSERT_NEAR(out.right[k], in.right[k] * (1 - mix) + wetOnly.right[k] * mix, 1e-12) << k;
        }
    }
}

struct Routing {
    bool stereoIn, stereoOut;
};

// The expected outputs for dry samples l, r on each connection.
void expectRouted(const Routing& c, const StereoBuffer<float>& in, const StereoBuffer<float>& out) {
    for (std::size_t k = 0; k < in.left.size(); ++k) {
        const double l = in.left[k], r = in.right[k];
        const float first = static_cast<float>(c.stereoIn ? (c.stereoOut ? l : (l + r) * 0.5) : l);
        const float second = c.stereoOut ? static_cast<float>(c.stereoIn ? r : l) : kUntouched;
        ASSERT_EQ(out.left[k], first) << k;
        ASSERT_EQ(out.right[k], second) << k;
    }
}

const Routing kRoutings[] = {{true, true}, {true, false}, {false, true}, {false, false}};

TEST_F(BlockTest, BypassGivesTheInputForAnyMixOnEveryConnection) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Routing& c : kRoutings) {
        for (double mix : {0.0, 0.5, 1.0, 3.0, nan}) {
            SCOPED_TRACE(testing::Message() << "in " << c.stereoIn << " out " << c.stereoOut << " mix " << mix);
            engine_test::HostPins::secondInput() = c.stereoIn;
            engine_test::HostPins::secondOutput() = c.stereoOut;
            auto fx = engine_test::makeEffect();
            EXPECT_TRUE(fx->setBypass(true));
            fx->writeParameter(sprinz::kMix, mix);
            auto in = engine_test::noiseInput<float>(6000);
            StereoBuffer<float> out(6000, kUntouched);
            engine_test::processInBlocks(*fx, in, out);
            expectRouted(c, in, out);
        }
    }
}

TEST_F(BlockTest, DrySignalFollowsTheOutputTable) {
    for (const Routing& c : kRoutings) {
        SCOPED_TRACE(testing::Message() << "in " << c.stereoIn << " out " << c.stereoOut);
        engine_test::HostPins::secondInput() = c.stereoIn;
        engine_test::HostPins::secondOutput() = c.stereoOut;
        auto fx = engine_test::makeEffect();
        EXPECT_EQ(fx->stereoIn(), c.stereoIn);
        EXPECT_EQ(fx->stereoOut(), c.stereoOut);
        fx->writeParameter(sprinz::kMix, 0.0);
        auto in = engine_test::noiseInput<float>(6000);
        StereoBuffer<float> out(6000, kUntouched);
        engine_test::processInBlocks(*fx, in, out);
        expectRouted(c, in, out);
    }
}

TEST_F(BlockTest, WetSignalFollowsTheOutputTable) {
    // The same seed gives the same grains; the stereo run supplies L and R.
    auto wetRun = [](const Routing& c, StereoBuffer<float>& in, StereoBuffer<float>& out) {
        engine_test::HostPins::secondInput() = c.stereoIn;
        engine_test::HostPins::secondOutput() = c.stereoOut;
        auto fx = engine_test::makeEffect(77);
        fx->writeParameter(sprinz::kMix, 1.0);
        engine_test::processInBlocks(*fx, in, out);
    };
    auto in = engine_test::noiseInput<float>(20000);
    StereoBuffer<float> both(20000);
    wetRun({true, true}, in, both);
    auto monoIn = in;
    monoIn.right = in.left;
    StereoBuffer<float> monoBoth(20000);
    wetRun({true, true}, monoIn, monoBoth);
    ASSERT_NE(both.left, both.right);
    ASSERT_EQ(monoBoth.left, monoBoth.right);

    for (const Routing& c : kRoutings) {
        SCOPED_TRACE(testing::Message() << "in " << c.stereoIn << " out " << c.stereoOut);
        StereoBuffer<float> out(20000, kUntouched);
        wetRun(c, in, out);
        // Without the second input both recordings take the left input.
        const StereoBuffer<float>& ref = c.stereoIn ? both : monoBoth;
        for (std::size_t k = 0; k < 20000; ++k) {
            const double L = ref.left[k], R = ref.right[k];
            if (c.stereoIn && !c.stereoOut) {
                ASSERT_NEAR(out.left[k], (L + R) * 0.5, 1e-6) << k;
            } else {
                ASSERT_EQ(out.left[k], ref.left[k]) << k;
            }
            ASSERT_EQ(out.right[k], c.stereoOut ? ref.right[k] : kUntouched) << k;
        }
    }
}

TEST_F(BlockTest, UnconnectedSecondInputThroughTheRecordFeedsBothChannels) {
    engine_test::HostPins::secondInput() = false;
    sprinz::grain_random::seed(5);
    vst::AEffect* e = VSTPluginMain(&engine_test::hostCallback);
    ASSERT_NE(e, nullptr);
    e->dispatcher(e, vst::effOpen, 0, 0, nullptr, 0.0f);
    e->dispatcher(e, vst::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    e->setParameter(e, sprinz::kMix, 1.0f);
    auto in = engine_test::noiseInput<float>(20000);
    for (float& v : in.right) v = 0.0f;  // whatever the host left there is ignored
    StereoBuffer<float> out(20000);
    for (int k = 0; k < 20000; k += 500) {
        float* ins[2] = {in.left.data() + k, in.right.data() + k};
        float* outs[2] = {out.left.data() + k, out.right.data() + k};
        e->processReplacing(e, ins, outs, 500);
    }
    EXPECT_EQ(out.left, out.right);
    // Both recordings of every grain that recorded took the left input.
    auto* fx = static_cast<GranularEffect*>(static_cast<vst::AudioEffect*>(e->object));
    int recorded = 0;
    for (int i = 0; i < 50; ++i) {
        const sprinz::Grain& g = fx->grain(i);
        if (g.state() != sprinz::GrainState::Delaying && g.state() != sprinz::GrainState::Playing) continue;
        ++recorded;
        const std::vector<double> left = g.recording(0), right = g.recording(1);
        for (int k = 0; k < g.size(); ++k) ASSERT_EQ(right[static_cast<std::size_t>(k)], left[static_cast<std::size_t>(k)]) << i;
    }
    EXPECT_GT(recorded, 0);
    float peak = 0.0f;
    for (float v : out.left) peak = std::fmax(peak, std::fabs(v));
    EXPECT_GT(peak, 0.01f);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
}

TEST_F(BlockTest, AccumulatingEntryAddsAndReplacingEntriesOverwrite) {
    auto in = engine_test::noiseInput<float>(20000);
    auto render = [&](float fill, bool accumulate) {
        auto fx = engine_test::makeEffect(9);  // default mix, 50 %
        StereoBuffer<float> out(20000, fill);
        if (accumulate)
            fx->process(in.channels(), out.channels(), 20000);
        else
            fx->processReplacing(in.channels(), out.channels(), 20000);
        return out;
    };
    const auto clean = render(0.0f, false);
    const auto overwritten = render(kUntouched, false);
    const auto added = render(0.25f, true);
    EXPECT_TRUE(sameBits(overwritten.left, clean.left));
    EXPECT_TRUE(sameBits(overwritten.right, clean.right));
    for (std::size_t k = 0; k < 20000; ++k) {
        ASSERT_NEAR(added.left[k], 0.25f + clean.left[k], 1e-6) << k;
        ASSERT_NEAR(added.right[k], 0.25f + clean.right[k], 1e-6) << k;
    }
}

// Hosts process in place: outputs that are the inputs, crossed over, or
// one buffer for both channels get the bits of separate buffers (the last
// channel written, the right, where both outputs are one).
TEST_F(BlockTest, SharedBuffersGiveTheBitsOfSeparateOnes) {
    const int frames = 6000, block = 100;
    const auto in = engine_test::noiseInput<float>(frames);
    enum class Sharing { None, InPlace, Crossed, OneOutput };
    auto render = [&](Sharing sharing) {
        auto fx = engine_test::makeEffect(9);
        StereoBuffer<float> a = in, b(frames);
        for (int done = 0; done < frames; done += block) {
            float* ins[2] = {a.left.data() + done, a.right.data() + done};
            float* outs[2] = {b.left.data() + done, b.right.data() + done};
            if (sharing == Sharing::InPlace) outs[0] = ins[0], outs[1] = ins[1];
            if (sharing == Sharing::Crossed) outs[0] = ins[1], outs[1] = ins[0];
            if (sharing == Sharing::OneOutput) outs[1] = outs[0];
            fx->processReplacing(ins, outs, block);
        }
        if (sharing == Sharing::Crossed) std::swap(a.left, a.right);
        return sharing == Sharing::None || sharing == Sharing::OneOutput ? b : a;
    };
    const auto separate = render(Sharing::None);
    const auto inPlace = render(Sharing::InPlace), crossed = render(Sharing::Crossed);
    EXPECT_TRUE(sameBits(inPlace.left, separate.left));
    EXPECT_TRUE(sameBits(inPlace.right, separate.right));
    EXPECT_TRUE(sameBits(crossed.left, separate.left));
    EXPECT_TRUE(sameBits(crossed.right, separate.right));
    EXPECT_TRUE(sameBits(render(Sharing::OneOutput).left, separate.right));
}

TEST_F(BlockTest, SinglePrecisionEntryComputesInDouble) {
    // Narrowing the double entry's output must give the float entry's bits.
    auto in = engine_test::noiseInput<float>(30000);
    StereoBuffer<double> din(30000);
    for (std::size_t k = 0; k < 30000; ++k) {
        din.left[k] = in.left[k];
        din.right[k] = in.right[k];
    }
    auto single = engine_test::makeEffect(10);
    single->writeParameter(sprinz::kHiQual, 1.0);
    StereoBuffer<float> out(30000);
    single->processReplacing(in.channels(), out.channels(), 30000);
    auto twice = engine_test::makeEffect(10);
    twice->writeParameter(sprinz::kHiQual, 1.0);
    StereoBuffer<double> dout(30000);
    twice->processDoubleReplacing(din.channels(), dout.channels(), 30000);
    for (std::size_t k = 0; k < 30000; ++k) {
        ASSERT_EQ(out.left[k], static_cast<float>(dout.left[k])) << k;
        ASSERT_EQ(out.right[k], static_cast<float>(dout.right[k])) << k;
    }
}

TEST_F(BlockTest, BypassedGrainsKeepRunningAndTheCloudContinues) {
    auto in = engine_test::noiseInput<float>(30000);
    auto plain = engine_test::makeEffect(12);
    StereoBuffer<float> plainOut(30000);
    engine_test::processInBlocks(*plain, in, plainOut);

    auto bypassed = engine_test::makeEffect(12);
    bypassed->setBypass(true);
    StereoBuffer<float> out(30000);
    float* ins[2] = {in.left.data(), in.right.data()};
    float* outs[2] = {out.left.data(), out.right.data()};
    bypassed->processReplacing(ins, outs, 15000);
    EXPECT_TRUE(bypassed->bypassed());
    for (std::size_t k = 0; k < 15000; ++k) ASSERT_EQ(out.left[k], in.left[k]) << k;
    EXPECT_TRUE(bypassed->setBypass(false));
    ins[0] += 15000, ins[1] += 15000, outs[0] += 15000, outs[1] += 15000;
    bypassed->processReplacing(ins, outs, 15000);
    for (std::size_t k = 15000; k < 30000; ++k) {
        ASSERT_EQ(out.left[k], plainOut.left[k]) << k;
        ASSERT_EQ(out.right[k], plainOut.right[k]) << k;
    }
}

TEST_F(BlockTest, EmptyBlocksChangeNothing) {
    auto fx = engine_test::makeEffect();
    auto in = engine_test::noiseInput<float>(3000);
    StereoBuffer<float> warm(3000);
    fx->processReplacing(in.channels(), warm.channels(), 3000);  // grains mid-cycle
    std::vector<int> countdowns;
    std::vector<double> outs;
    for (int i = 0; i < 50; ++i) {
        countdowns.push_back(fx->grain(i).countdown());
        outs.push_back(fx->grain(i).outLeft());
    }
    StereoBuffer<float> out(16, kUntouched);
    StereoBuffer<double> dout(16, kUntouched);
    for (vst::Int32 frames : {0, -1, -512}) {
        fx->processReplacing(in.channels(), out.channels(), frames);
        fx->process(in.channels(), out.channels(), frames);
        fx->processDoubleReplacing(dout.channels(), dout.channels(), frames);
    }
    for (float v : out.left) EXPECT_EQ(v, kUntouched);
    for (double v : dout.right) EXPECT_EQ(v, kUntouched);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(fx->grain(i).countdown(), countdowns[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(fx->grain(i).outLeft(), outs[static_cast<std::size_t>(i)]) << i;
    }
}

}  // namespace
