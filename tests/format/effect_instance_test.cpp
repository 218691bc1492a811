// The effect as the format adapters see it, against the VST 2.4 entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "format/effect_instance.h"
#include "plugin/entry.h"

using sprinz::format::EffectInstance;

namespace {

vst::IntPtr VST_CALL quietHost(vst::AEffect*, vst::Int32 opcode, vst::Int32, vst::IntPtr, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

// Noise in, `frames` out per channel, in blocks of `block`.
template <typename Process>
std::vector<float> render(Process process, int frames, int block) {
    std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
    std::uint32_t x = 12345;
    for (int i = 0; i < frames; ++i) {
        x = x * 1664525u + 1013904223u;
        inL[i] = static_cast<float>(static_cast<int>(x >> 8) - (1 << 23)) / (1 << 23);
        inR[i] = inL[i] * 0.5f;
    }
    for (int done = 0; done < frames; done += block) {
        const int n = frames - done < block ? frames - done : block;
        float* in[2] = {inL.data() + done, inR.data() + done};
        float* out[2] = {outL.data() + done, outR.data() + done};
        process(in, out, n);
    }
    outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

TEST(EffectInstance, DescribesTheNineParametersInRealUnits) {
    auto fx = EffectInstance::create(nullptr, false);
    ASSERT_TRUE(fx);
    ASSERT_EQ(fx->parameterCount(), 9);
    struct Expected {
        const char* name;
        const char* label;
        double minimum, maximum, defaultValue;
        bool integer, toggle;
    };
    const Expected expected[] = {
        {"Grains", "", 10, 50, 30, true, false},   {"Size", "ms", 10, 60, 35, true, false},
        {"SizeVar", "ms", 0, 25, 0, true, false},  {"Pitch", "", -12, 12, 0, false, false},
        {"PitchVar", "", 0, 12, 0, false, false},  {"Gain", "dB", -12, 12, 0, false, false},
        {"GainVar", "dB", 0, 12, 0, false, false}, {"Hi Qual", "", 0, 1, 0, true, true},
        {"Mix", "%", 0, 100, 50, true, false},
    };
    for (int i = 0; i < 9; ++i) {
        const auto info = fx->parameterInfo(i);
        EXPECT_EQ(info.name, expected[i].name) << i;
        EXPECT_EQ(info.label, expected[i].label) << i;
        EXPECT_EQ(info.minimum, expected[i].minimum) << i;
        EXPECT_EQ(info.maximum, expected[i].maximum) << i;
        EXPECT_EQ(info.defaultValue, expected[i].defaultValue) << i;
        EXPECT_EQ(info.integer, expected[i].integer) << i;
        EXPECT_EQ(info.toggle, expected[i].toggle) << i;
    }
    EXPECT_EQ(fx->parameterInfo(9).name, "");
}

TEST(EffectInstance, ClampsRealValuesAndIgnoresNaN) {
    auto fx = EffectInstance::create(nullptr, false);
    fx->selectProgram(2);
    fx->setValue(1, 1000.0);
    EXPECT_EQ(fx->value(1), 60.0);
    fx->setValue(1, -5.0);
    EXPECT_EQ(fx->value(1), 10.0);
    fx->setValue(3, -6.0);
    fx->setValue(3, std::nan(""));
    EXPECT_EQ(fx->value(3), -6.0);
    fx->setNormalisedValue(8, 7.0);
    EXPECT_EQ(fx->value(8), 100.0);
    fx->setValue(42, 1.0);  // no such parameter: nothing happens
}

TEST(EffectInstance, TextsReadBackToTheirValues) {
    auto fx = EffectInstance::create(nullptr, false);
    for (int i = 0; i < fx->parameterCount(); ++i) {
        const auto info = fx->parameterInfo(i);
        const int steps = info.steps > 0 ? info.steps : 100;
        for (int k = 0; k <= steps; ++k) {
            const double real = fx->toReal(i, static_cast<double>(k) / steps);
            double back = -1000.0;
            const std::string text = fx->valueText(i, real);
            ASSERT_TRUE(fx->textToValue(i, text.c_str(), back)) << info.name << " " << text;
            EXPECT_EQ(fx->valueText(i, back), text) << info.name;
        }
    }
    EXPECT_EQ(fx->labelledText(1, 45.0), "45 ms");
    EXPECT_EQ(fx->valueText(7, 1.0), "On");
    double v = 0.0;
    EXPECT_FALSE(fx->textToValue(1, nullptr, v));
    EXPECT_FALSE(fx->textToValue(-1, "3", v));
}

TEST(EffectInstance, StateIsTheBankChunkAndWrongSizesAreRefused) {
    auto a = EffectInstance::create(nullptr, false);
    auto b = EffectInstance::create(nullptr, false);
    a->selectProgram(4);
    a->renameProgram("Mine");
    a->setValue(1, 42.0);
    a->selectProgram(1);
    const auto bank = a->saveBank();
    ASSERT_EQ(bank.size(), 970u);
    EXPECT_EQ(a->saveProgram().size(), 97u);

    const auto before = b->saveBank();
    EXPECT_FALSE(b->restoreBank(bank.data(), bank.size() - 1));
    std::vector<unsigned char> longer(bank);
    longer.push_back(0);
    EXPECT_FALSE(b->restoreBank(longer.data(), longer.size()));
    EXPECT_FALSE(b->restoreBank(nullptr, bank.size()));
    EXPECT_EQ(b->saveBank(), before);

    ASSERT_TRUE(b->restoreBank(bank.data(), bank.size()));
    EXPECT_EQ(b->saveBank(), bank);
    EXPECT_EQ(b->programName(4), "Mine");
    b->selectProgram(4);
    EXPECT_EQ(b->value(1), 42.0);
}

TEST(EffectInstance, SeededOutputEqualsTheVstEntryBitForBit) {
    const int frames = 44100, block = 333;
    // The same program and the same real values through both entries.
    EffectInstance::seedRandom(99);
    auto fx = EffectInstance::create(nullptr, false);
    fx->selectProgram(0);
    fx->setValue(3, -4.5);
    fx->setValue(8, 75.0);
    const auto viaInstance =
        render([&](float** in, float** out, int n) { fx->process(in, out, n); }, frames, block);

    sprinz::setRandomSeed(99);
    vst::AEffect* e = VSTPluginMain(&quietHost);
    ASSERT_NE(e, nullptr);
    e->dispatcher(e, vst::effSetProgram, 0, 0, nullptr, 0.0f);
    e->setParameter(e, 3, static_cast<float>((-4.5 + 12.0) / 24.0));
    e->setParameter(e, 8, 0.75f);
    const auto viaVst =
        render([&](float** in, float** out, int n) { e->processReplacing(e, in, out, n); }, frames, block);
    e->dispatcher(e, vst::effClose, 0, 0, nullptr, 0.0f);

    ASSERT_EQ(viaInstance.size(), viaVst.size());
    EXPECT_EQ(std::memcmp(viaInstance.data(), viaVst.data(), viaVst.size() * sizeof(float)), 0);
    double energy = 0.0;
    for (float s : viaInstance) energy += static_cast<double>(s) * s;
    EXPECT_GT(energy, 1.0);
}

TEST(EffectInstance, InPlaceBuffersGiveTheSameOutput) {
    const int frames = 4096;
    std::vector<float> l(frames), r(frames), outL(frames), outR(frames);
    for (int i = 0; i < frames; ++i) l[i] = r[i] = std::sin(i * 0.01f);
    std::vector<float> l2(l), r2(r);
    EffectInstance::seedRandom(7);
    auto a = EffectInstance::create(nullptr, false);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {outL.data(), outR.data()};
    a->process(in, out, frames);
    EffectInstance::seedRandom(7);
    auto b = EffectInstance::create(nullptr, false);
    float* same[2] = {l2.data(), r2.data()};
    b->process(same, same, frames);
    EXPECT_EQ(l2, outL);
    EXPECT_EQ(r2, outR);
}

TEST(EffectInstance, MonoChannelsAndTail) {
    auto fx = EffectInstance::create(nullptr, false);
    fx->setChannels(1, 1);
    EXPECT_EQ(fx->inputChannels(), 1);
    EXPECT_EQ(fx->outputChannels(), 1);
    std::vector<float> in(512, 0.25f), out(512, 9.0f);
    float* i[1] = {in.data()};
    float* o[1] = {out.data()};
    fx->setBypass(true);
    fx->process(i, o, 512);
    EXPECT_EQ(out[100], 0.25f);
    fx->setSampleRate(48000.0);
    EXPECT_EQ(fx->tailFrames(), 15360);
    EXPECT_FALSE(fx->hasEditor());
    EXPECT_FALSE(fx->openEditor(reinterpret_cast<void*>(1)));
}

}  // namespace
