// sprinz's CLAP backend on the built Sprinz.clap and on a plug-in broken
// on purpose.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clap/clap_plugin.h"

using sprinz::tool::ClapHostedPlugin;
using sprinz::tool::openClapPlugin;

namespace {

std::unique_ptr<ClapHostedPlugin> open(const char* path) {
    std::string error;
    auto plugin = openClapPlugin(path, error);
    EXPECT_TRUE(plugin) << error;
    return std::unique_ptr<ClapHostedPlugin>(static_cast<ClapHostedPlugin*>(plugin.release()));
}

TEST(ClapHost, DescribesSprinz) {
    auto plugin = open(SPRINZ_CLAP_MODULE);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->format(), "CLAP");
    EXPECT_EQ(plugin->identifier(), "com.orva.sprinz");
    EXPECT_EQ(plugin->name(), "Sprinz");
    EXPECT_EQ(plugin->vendor(), "ORVA");
    EXPECT_EQ(plugin->version(), "1.0.0");
    EXPECT_EQ(plugin->inputChannels(), 2);
    EXPECT_EQ(plugin->outputChannels(), 2);
    EXPECT_EQ(plugin->latencyFrames(), 0);
    EXPECT_EQ(plugin->tailFrames(), 14112);  // 0.32 s at 44.1 kHz
    ASSERT_EQ(plugin->parameterCount(), 9);
    EXPECT_EQ(plugin->parameter(0).name, "Grains");
    EXPECT_EQ(plugin->parameter(0).steps, 40);
    EXPECT_TRUE(plugin->parameter(7).toggle);
    EXPECT_EQ(plugin->parameter(8).maximum, 100.0);
    EXPECT_EQ(plugin->valueText(1, 45.0), "45 ms");
    EXPECT_EQ(plugin->textValue(1, "45 ms"), 45.0);
    plugin->setValue(8, 80.0);
    EXPECT_EQ(plugin->value(8), 80.0);
    EXPECT_TRUE(plugin->hasEditor());
    int w = 0, h = 0;
    ASSERT_TRUE(plugin->editorSize(w, h));
    EXPECT_EQ(w, 332);
    EXPECT_EQ(h, 202);
    plugin->closeEditor();
    EXPECT_TRUE(plugin->problems().empty());
}

TEST(ClapHost, StateAndAudioRoundTrip) {
    auto a = open(SPRINZ_CLAP_MODULE);
    ASSERT_TRUE(a);
    a->setValue(1, 20.0);
    const auto saved = a->saveState();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 970u);
    auto b = open(SPRINZ_CLAP_MODULE);
    ASSERT_TRUE(b->restoreState(*saved));
    EXPECT_EQ(b->value(1), 20.0);
    EXPECT_FALSE(b->restoreState(std::vector<std::uint8_t>(saved->begin(), saved->end() - 1)));

    ASSERT_TRUE(b->activate(48000.0, 256));
    double energy = 0.0;
    for (int call = 0; call < 10; ++call) {
        std::vector<float> l(1000), r(1000);
        for (int i = 0; i < 1000; ++i) l[i] = r[i] = std::sin((call * 1000 + i) * 0.05f);
        float* io[2] = {l.data(), r.data()};
        // Longer than one block, with an event in the second: split by the host.
        std::vector<sprinz::tool::ParameterEvent> events;
        if (call == 0) events.push_back({300, 8, 100.0});
        ASSERT_TRUE(b->process(io, io, 1000, events));
        for (float s : l) {
            ASSERT_TRUE(std::isfinite(s));
            energy += s * s;
        }
    }
    EXPECT_EQ(b->value(8), 100.0);
    EXPECT_GT(energy, 0.01);  // the grains have begun
    b->deactivate();
    EXPECT_TRUE(b->problems().empty());
}

TEST(ClapHost, TheBrokenPluginShowsItsFaults) {
    auto plugin = open(SPRINZ_BROKEN_CLAP);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->name(), "Broken");
    const auto text = plugin->valueText(0, 0.25);
    ASSERT_TRUE(text);
    EXPECT_NE(plugin->textValue(0, *text), 0.25);
    ASSERT_TRUE(plugin->activate(44100.0, 64));
    std::vector<float> l(64), r(64);
    float* io[2] = {l.data(), r.data()};
    ASSERT_TRUE(plugin->process(io, io, 64));
    EXPECT_TRUE(std::isnan(l[20]));
    ASSERT_FALSE(plugin->problems().empty());
    EXPECT_NE(plugin->problems()[0].find("audio thread"), std::string::npos);

    std::string error;
    EXPECT_FALSE(openClapPlugin("no-such-file.clap", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
