// Values no parameter range allows (NaN, infinities, huge numbers) written
// by a host: stored as written, but the engine must stay defined, inside its
// buffers and finite, and recover once sane values return.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/engine_settings.h"
#include "engine/grain.h"
#include "engine_test_support.h"
#include "plugin/entry.h"

namespace {

using engine_test::StereoBuffer;
using sprinz::GranularEffect;
using sprinz::GrainState;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kHostile[] = {kNaN, kInf, -kInf, 1e300, -1e300};

// Runs `seconds` of noise in [-1, 1] and reports the first sample that is
// not finite.
testing::AssertionResult staysFinite(GranularEffect& fx, double seconds, std::uint32_t seed = 7) {
    const std::size_t frames = static_cast<std::size_t>(seconds * 44100);
    auto in = engine_test::noiseInput<float>(frames, seed);
    StereoBuffer<float> out(frames);
    engine_test::processInBlocks(fx, in, out);
    for (std::size_t k = 0; k < frames; ++k)
        if (!std::isfinite(out.left[k]) || !std::isfinite(out.right[k]))
            return testing::AssertionFailure() << "sample " << k << ": " << out.left[k] << ", " << out.right[k];
    return testing::AssertionSuccess();
}

TEST(HostileTest, EachParameterAloneKeepsTheOutputFinite) {
    // From both factory programs, so both quality modes are covered.
    for (int program : {0, 1}) {
        for (int p = 0; p < sprinz::kParameterCount; ++p) {
            for (double v : kHostile) {
                SCOPED_TRACE(testing::Message() << "program " << program << " parameter " << p << " = " << v);
                auto fx = engine_test::makeEffect(static_cast<std::uint64_t>(p * 7 + program));
                fx->setProgram(program);
                fx->writeParameter(p, v);
                EXPECT_TRUE(staysFinite(*fx, 0.25));
            }
        }
    }
}

TEST(HostileTest, MixturesOfHostileAndOrdinaryValuesKeepTheOutputFinite) {
    const double pool[] = {kNaN, kInf, -kInf, 1e300, -1e300, -1.0, 0.0, 0.5, 1.0, 2.0};
    std::uint32_t pick = 99;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        auto fx = engine_test::makeEffect(static_cast<std::uint64_t>(round));
        for (int p = 0; p < sprinz::kParameterCount; ++p) {
            // Every round starts with all nine hostile alike, then mixes.
            pick = pick * 1664525u + 1013904223u;
            const double v = round < 5 ? kHostile[round] : pool[(pick >> 16) % 10];
            fx->writeParameter(p, v);
        }
        EXPECT_TRUE(staysFinite(*fx, 0.25, static_cast<std::uint32_t>(round)));
    }
}

TEST(HostileTest, FloatWritesAndChunksThroughTheRecord) {
    const float fmax = std::numeric_limits<float>::max();
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), fmax, -fmax};
    for (float v : values) {
        SCOPED_TRACE(v);
        sprinz::grain_random::seed(3);
        vst::AEffect* e = VSTPluginMain(&engine_test::hostCallback);
        ASSERT_NE(e, nullptr);
        e->dispatcher(e, vst::effMainsChanged, 0, 1, nullptr, 0.0f);
        for (int p = 0; p < sprinz::kParameterCount; ++p) e->setParameter(e, p, v);
        // The same values as a preset chunk into the next program.
        void* chunk = nullptr;
        const vst::IntPtr size = e->dispatcher(e, vst::effGetChunk, 1, 0, &chunk, 0.0f);
        ASSERT_EQ(size, 97);
        std::vector<unsigned char> copy(static_cast<const unsigned char*>(chunk),
                                        static_cast<const unsigned char*>(chunk) + size);
        e->dispatcher(e, vst::effSetProgram, 0, 3, nullptr, 0.0f);
        EXPECT_EQ(e->dispatcher(e, vst::effSetChunk, 1, size, copy.data(), 0.0f), 97);

        auto in = engine_test::noiseInput<float>(11025);
        StereoBuffer<float> out(11025);
        for (int k = 0; k < 11025; k += 441) {
            float* ins[2] = {in.left.data() + k, in.right.data() + k};
            float* outs[2] = {out.left.data() + k, out.right.data() + k};
            e->processReplacing(e, ins, outs, 441);
        }
        for (std::size_t k = 0; k < out.left.size(); ++k) {
            ASSERT_TRUE(std::isfinite(out.left[k])) << k;
            ASSERT_TRUE(std::isfinite(out.right[k])) << k;
        }
        e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);
    }
}

TEST(HostileTest, NaNSettingsReadAsZero) {
    sprinz::EngineSettings s;
    s.apply(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN);
    EXPECT_EQ(s.activeGrains(), 0);
    EXPECT_EQ(s.size(), 0.0);
    EXPECT_EQ(s.sizeVariation(), 0.0);
    EXPECT_EQ(s.pitch(), 0.0);
    EXPECT_EQ(s.pitchVariation(), 0.0);
    EXPECT_EQ(s.gain(), 0.0);
    EXPECT_EQ(s.gainVariation(), 0.0);
    EXPECT_FALSE(s.highQuality());
    EXPECT_EQ(s.wet(), 0.0);
    EXPECT_EQ(s.dry(), 1.0);
    // What a grain draws around NaN spreads: grain_test.cpp.
}

TEST(HostileTest, NaNMixLeavesTheInputUnchanged) {
    auto fx = engine_test::makeEffect();
    fx->writeParameter(sprinz::kMix, kNaN);
    auto in = engine_test::noiseInput<float>(20000);
    StereoBuffer<float> out(20000);
    engine_test::processInBlocks(*fx, in, out);
    EXPECT_EQ(std::memcmp(out.left.data(), in.left.data(), 20000 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(out.right.data(), in.right.data(), 20000 * sizeof(float)), 0);
}

// A grain draws its pitch when it begins recording. Values far below the
// range make the playback step vanish; once the host writes sane values
// again the grains must come back rather than play on for hours.
TEST(HostileTest, GrainsRecoverOnceAHostilePitchIsUndone) {
    const struct {
        int parameter;
        double value;
    } cases[] = {{sprinz::kPitch, -kInf}, {sprinz::kPitch, -10.0}, {sprinz::kPitchVar, 1e300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << " = " << c.value);
        auto fx = engine_test::makeEffect(17);
        fx->writeParameter(sprinz::kGrains, 1.0);
        fx->writeParameter(sprinz::kMix, 1.0);
        fx->writeParameter(c.parameter, c.value);
        ASSERT_TRUE(staysFinite(*fx, 0.5));

        fx->writeParameter(sprinz::kPitch, 0.5);
        fx->writeParameter(sprinz::kPitchVar, 0.0);
        // In range a cycle lasts well under half a second; allow three.
        std::vector<bool> cycled(50, false);
        auto in = engine_test::noiseInput<float>(512);
        StereoBuffer<float> out(512);
        for (int block = 0; block < 3 * 44100 / 512; ++block) {
            fx->processReplacing(in.channels(), out.channels(), 512);
            for (int i = 0; i < 50; ++i)
                if (fx->grain(i).state() == GrainState::Waiting) cycled[static_cast<std::size_t>(i)] = true;
        }
        int stuck = 0;
        double ratio = 0.0;
        for (int i = 0; i < 50; ++i) {
            if (cycled[static_cast<std::size_t>(i)]) continue;
            ++stuck;
            ratio = fx->grain(i).ratio();
        }
        EXPECT_EQ(stuck, 0) << "grains still playing at a speed of " << ratio;
        float peak = 0.0f;
        for (float v : out.left) peak = std::fmax(peak, std::fabs(v));
        EXPECT_GT(peak, 0.0f);
    }
}

}  // namespace
