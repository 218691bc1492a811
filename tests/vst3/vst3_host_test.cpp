// The tool's VST 3 backend on the plug-in module as hosts load it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "format/effect_instance.h"
#include "hosted_plugin.h"
#include "vst3_host_objects.h"

namespace {

using sprinz::tool::HostedPlugin;
using sprinz::tool::openVst3Plugin;
namespace fs = std::filesystem;

class Vst3Host : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(sprinz::tool::vst3host::liveHostObjects(), 0); }
};

std::unique_ptr<HostedPlugin> open(const std::string& path) {
    std::string error;
    auto plugin = openVst3Plugin(path, error);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

TEST_F(Vst3Host, DescribesTheEffectAsItsOwnInstanceDoes) {
    auto plugin = open(SPRINZ_VST3_MODULE);
    ASSERT_TRUE(plugin);
    auto fx = sprinz::format::EffectInstance::create(nullptr, false);
    EXPECT_EQ(plugin->format(), "VST 3");
    EXPECT_EQ(plugin->name(), "Sprinz");
    EXPECT_EQ(plugin->vendor(), "ORVA");
    EXPECT_EQ(plugin->version(), "1.0.0");
    // The canonical text of the class id, the same on every platform.
    EXPECT_EQ(plugin->identifier(), "A30FEAC58B0E3ABA70CB0DE684E13BBE");
    EXPECT_EQ(plugin->inputChannels(), 2);
    EXPECT_EQ(plugin->outputChannels(), 2);
    ASSERT_EQ(plugin->parameterCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const auto p = plugin->parameter(i);
        const auto expected = fx->parameterInfo(i);
        EXPECT_EQ(p.name, expected.name);
        EXPECT_EQ(p.unit, expected.label);
        EXPECT_EQ(p.minimum, expected.minimum);
        EXPECT_EQ(p.maximum, expected.maximum);
        EXPECT_EQ(p.defaultValue, fx->value(i));
        EXPECT_EQ(plugin->valueText(i, expected.maximum), fx->valueText(i, expected.maximum));
        const auto back = plugin->textValue(i, fx->valueText(i, expected.minimum));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(fx->valueText(i, *back), fx->valueText(i, expected.minimum));
    }
    ASSERT_EQ(plugin->programCount(), 10);
    for (int p = 0; p < 10; ++p) EXPECT_EQ(plugin->programName(p), fx->programName(p));
    EXPECT_TRUE(plugin->hasEditor());
    int width = 0, height = 0;
    ASSERT_TRUE(plugin->editorSize(width, height));
    EXPECT_EQ(width, 332);
    EXPECT_EQ(height, 202);
}

TEST_F(Vst3Host, RendersAndRestoresItsState) {
    auto a = open(SPRINZ_VST3_MODULE);
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->selectProgram(3));
    a->setValue(3, -6.0);
    ASSERT_TRUE(a->activate(48000.0, 256));
    std::vector<float> l(256), r(256);
    for (int i = 0; i < 256; ++i) l[i] = r[i] = std::sin(i * 0.03f);
    double energy = 0.0;
    for (int b = 0; b < 40; ++b) {
        const float* in[2] = {l.data(), r.data()};
        std::vector<float> outL(256), outR(256);
        float* out[2] = {outL.data(), outR.data()};
        ASSERT_TRUE(a->process(in, out, 256, {{17, 8, 90.0}}));
        for (int i = 0; i < 256; ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i]));
            energy += outL[i] * outL[i];
        }
    }
    EXPECT_GT(energy, 0.1);
    EXPECT_EQ(a->value(8), 90.0);
    EXPECT_GT(a->tailFrames().value_or(0), 0);
    a->deactivate();
    const auto state = a->saveState();
    ASSERT_TRUE(state.has_value());

    auto b = open(SPRINZ_VST3_MODULE);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->restoreState({1, 2, 3}));
    ASSERT_TRUE(b->restoreState(*state));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b->value(i), a->value(i)) << i;
    EXPECT_EQ(b->value(3), -6.0);
}

TEST_F(Vst3Host, FindsTheBinaryInTheBundle) {
    const fs::path bundle = fs::path(testing::TempDir()) / "vst3-host-test" / "Sprinz.vst3";
    std::error_code ignored;
    fs::remove_all(bundle.parent_path(), ignored);
    const fs::path module(SPRINZ_VST3_MODULE);
#if defined(_WIN32)
    const fs::path arch = sizeof(void*) == 8 ? "x86_64-win" : "x86-win";
#else
    const fs::path arch = "x86_64-linux";
#endif
    fs::create_directories(bundle / "Contents" / arch);
    fs::copy_file(module, bundle / "Contents" / arch / ("Sprinz" + module.extension().string()));
    {
        auto plugin = open(bundle.string() + "/");
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->name(), "Sprinz");
    }
    std::string error;
    EXPECT_EQ(openVst3Plugin((bundle.parent_path() / "None.vst3").string(), error), nullptr);
    EXPECT_FALSE(error.empty());
    // Hosts keep modules loaded; Windows keeps a loaded one from deletion.
    fs::remove_all(bundle.parent_path(), ignored);
}

}  // namespace
