// Seeded renders pinned by the digest of their output bits: any change to
// what the engine computes, or to the order it computes it in, shows here.
// Each render gives the same bits whatever the block size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "render_cases.h"

namespace {

using engine_test::Change;
using engine_test::Entry;
using engine_test::RenderCase;
using sprinz::GranularEffect;

void program0(GranularEffect& fx) { fx.setProgram(0); }
void program1(GranularEffect& fx) { fx.setProgram(1); }
void program2(GranularEffect& fx) { fx.setProgram(2); }

// Every grain running, every recording 60 ms.
void worstCase(GranularEffect& fx) {
    fx.setProgram(2);
    fx.writeParameter(sprinz::kGrains, 1.0);
    fx.writeParameter(sprinz::kSize, 1.0);
    fx.writeParameter(sprinz::kSizeVar, 0.0);
    fx.writeParameter(sprinz::kHiQual, 1.0);
}
void worstCaseNormalQuality(GranularEffect& fx) {
    worstCase(fx);
    fx.writeParameter(sprinz::kHiQual, 0.0);
}
void wideSpreads(GranularEffect& fx) {
    fx.setProgram(2);
    fx.writeParameter(sprinz::kGrains, 1.0);
    fx.writeParameter(sprinz::kSizeVar, 1.0);
    fx.writeParameter(sprinz::kPitchVar, 1.0);
    fx.writeParameter(sprinz::kGainVar, 1.0);
    fx.writeParameter(sprinz::kHiQual, 1.0);
}
void pitchDown(GranularEffect& fx) {
    wideSpreads(fx);
    fx.writeParameter(sprinz::kPitch, 0.0);
}
void pitchUp(GranularEffect& fx) {
    wideSpreads(fx);
    fx.writeParameter(sprinz::kPitch, 1.0);
    fx.writeParameter(sprinz::kHiQual, 0.0);
}

// Change lists need plain function pointers; the mix steps each get one.
template <int Step>
void mixStep(GranularEffect& fx) {
    fx.writeParameter(sprinz::kMix, Step / 20.0);
}

template <int... Steps>
void addMixSweep(std::vector<Change>& c, std::integer_sequence<int, Steps...>) {
    (c.push_back({1000 + Steps * 1300, &mixStep<Steps>}), ...);
}

std::vector<Change> parameterChanges() {
    std::vector<Change> c = {
        {6000, [](GranularEffect& fx) { fx.writeParameter(sprinz::kGrains, 0.0); }},
        {7777, [](GranularEffect& fx) { fx.writeParameter(sprinz::kHiQual, 0.0); }},
        {15000, [](GranularEffect& fx) { fx.writeParameter(sprinz::kHiQual, 1.0); }},
        {18000, [](GranularEffect& fx) { fx.writeParameter(sprinz::kGrains, 1.0); }},
        {21001, [](GranularEffect& fx) { fx.writeParameter(sprinz::kSize, 0.3); }},
        {24000, [](GranularEffect& fx) { fx.writeParameter(sprinz::kPitchVar, 0.5); }},
    };
    addMixSweep(c, std::make_integer_sequence<int, 21>{});
    std::sort(c.begin(), c.end(), [](const Change& a, const Change& b) { return a.at < b.at; });
    return c;
}

std::vector<Change> bypassChanges() {
    return {{9000, [](GranularEffect& fx) { fx.setBypass(true); }},
            {17000, [](GranularEffect& fx) { fx.setBypass(false); }}};
}

// MinGW's pow differs from glibc's in the last bit for a few exponents; of
// these renders only this one draws such a pitch, and only its doubles keep
// the difference (the floats round it away). Both Windows builds agree.
#if defined(_WIN32)
constexpr std::uint64_t kPitchUpDoubles = 0xf46387020bda3123ull;
#else
constexpr std::uint64_t kPitchUpDoubles = 0xc06cf55e77ba1d88ull;
#endif

struct Golden {
    RenderCase render;
    std::uint64_t doubleDigest, floatDigest, accumulateDigest;
};

const Golden kGolden[] = {
    {{"Devilish", 44100, true, true, program0, {}}, 0xf71c27e183648501ull, 0x9ce26382ced266b9ull, 0xc52c92d3f5906b14ull},
    {{"Helium", 44100, true, true, program1, {}}, 0x0c3691ffd9314c35ull, 0x0ff0b4a30e2aa653ull, 0x28adc33afcc4d364ull},
    {{"Defaults", 44100, true, true, program2, {}}, 0xa9f3053aa455dd7bull, 0x330b828a96fb3a81ull, 0xdb7587126e6cb935ull},
    {{"WorstCase", 44100, true, true, worstCase, {}}, 0x9dfc0d3cbc397034ull, 0x700e94c0d2940b8full, 0xf141c9cb37543b68ull},
    {{"WorstCaseNormalQuality", 44100, true, true, worstCaseNormalQuality, {}}, 0xca1c52b8645e4938ull, 0xc75b2356e1a9997aull, 0x6e910e161fb9c7a0ull},
    {{"PitchDownWideSpreads", 44100, true, true, pitchDown, {}}, 0x500ad9674dd44659ull, 0xaed147f55fafab59ull, 0xa08d49991148e3edull},
    {{"PitchUpWideSpreads", 44100, true, true, pitchUp, {}}, kPitchUpDoubles, 0x0808c83e7da91f38ull, 0x12bf2d56e4792becull},
    {{"ChangesBetweenBlocks", 44100, true, true, worstCase, parameterChanges()}, 0xc4f3627174f31bdaull, 0xa320e43567c6ef99ull, 0x82b87fa6e87eeda8ull},
    {{"Devilish48k", 48000, true, true, program0, {}}, 0x812b508e671d7d44ull, 0x976acc53030c8ceeull, 0x2b02eed1574694d8ull},
    {{"Helium96k", 96000, true, true, program1, {}}, 0x014a803c2c5e3c67ull, 0x6aadb3977ee830b4ull, 0xcf47ae9bb465d2a6ull},
    {{"MonoInput", 44100, false, true, program0, {}}, 0x7ea75ad9f687bfa5ull, 0xaf8fe7ad46f4da7dull, 0x47589f47bcfff72dull},
    {{"MonoOutput", 44100, true, false, program1, {}}, 0xb939913516f539cbull, 0x87aaf7af101fc573ull, 0xc8edb949f64fde29ull},
    {{"MonoInputAndOutput", 44100, false, false, worstCase, {}}, 0xf9d2a2a2084e319dull, 0xcaaeaee43849a000ull, 0xc0c1cedeb90cb59cull},
    {{"BypassOnAndOff", 44100, true, true, program0, bypassChanges()}, 0xd55f531caed27379ull, 0x55a12b6a12fb7503ull, 0x79ad517838b59752ull},
};

TEST(GoldenTest, RendersKeepTheirBitsAtEveryBlockSize) {
    {
        const auto effect = engine_test::makeEffect();
        std::printf("    grains play with the %s kernels\n", effect->pool().kernels().name);
    }
    bool allMatch = true;
    for (const Golden& g : kGolden) {
        const std::uint64_t expected[] = {g.doubleDigest, g.floatDigest, g.accumulateDigest};
        std::uint64_t got[3] = {};
        for (Entry entry : {Entry::Double, Entry::Float, Entry::Accumulate}) {
            const int e = static_cast<int>(entry);
            SCOPED_TRACE(testing::Message() << g.render.name << ", entry " << e);
            got[e] = engine_test::render(g.render, entry, 512);
            EXPECT_EQ(got[e], expected[e]);
            allMatch = allMatch && got[e] == expected[e];
            for (int block : {1, 13, 4096}) EXPECT_EQ(engine_test::render(g.render, entry, block), got[e]) << block;
        }
        std::printf("    %s: 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull\n", g.render.name,
                    got[0], got[1], got[2]);
    }
    EXPECT_TRUE(allMatch) << "the lines above give the digests this build computes";
}

// Every golden render through each kernel form the processor runs: the
// same bits from each.
TEST(GoldenTest, EveryKernelFormGivesTheSameBits) {
    for (const sprinz::GrainKernels* form : engine_test::kernelForms()) {
        const engine_test::KernelChoice choice(form);
        ASSERT_EQ(&engine_test::makeEffect()->pool().kernels(), form);
        for (const Golden& g : kGolden) {
            SCOPED_TRACE(testing::Message() << form->name << ", " << g.render.name);
            EXPECT_EQ(engine_test::render(g.render, Entry::Double, 512), g.doubleDigest);
            EXPECT_EQ(engine_test::render(g.render, Entry::Float, 13), g.floatDigest);
        }
    }
}

// The digests have to be able to tell renders apart.
TEST(GoldenTest, DigestsDifferBySeedAndSetting) {
    const RenderCase a{"a", 44100, true, true, program0, {}};
    const RenderCase b{"b", 44100, true, true, program1, {}};
    const std::uint64_t da = engine_test::render(a, Entry::Double, 512);
    EXPECT_NE(da, engine_test::render(b, Entry::Double, 512));
    EXPECT_NE(da, engine_test::render(a, Entry::Float, 512));
}

}  // namespace
