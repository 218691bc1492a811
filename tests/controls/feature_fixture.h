// A small effect that publishes one feature of every kind the display
// controls read, with the data the tests set; an editor of the test's own
// skin for it, opened in a host window of the test, and a factory to make
// single controls from a skin's resources.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../editor/editor_fixture.h"
#include "platform/platform.h"
#include "plugin/history.h"
#include "plugin/plugin_base.h"

namespace sprinz::feature_test {

using editor_test::HostWindow;

class FeatureEffect : public PluginBase {
public:
    FeatureEffect() : PluginBase(nullptr, 1, 0) {
        // The pictures are found in the module that holds the resources.
        platform::setModuleHandle(platform::savedInstanceHandle());
        bank_.build(1);
        addFeature("Peak", "double", &peak);
        addFeature("Level", "long", &level);
        addFeature("Fraction", "double", &fraction);
        addFeature("Status", "char*", &status);
        addFeature("History", "ZHistory", &history);
        addFeature("Small", "ZHistory", &small);
        addFeature("Line1", "double", &line1);
        addFeature("Line2", "double", &line2);
        addFeature("NoLong", "long", nullptr);
        addFeature("NoDouble", "double", nullptr);
        addFeature("NoText", "char*", nullptr);
        addFeature("NoHistory", "ZHistory", nullptr);
        // A second feature of a name already taken is never found.
        addFeature("level", "double", &fraction);
    }
    void resetEngine() override {}
    void processReplacing(float**, float**, vst::Int32) override {}
    void applyParameters(bool) override {}

    double peak = 0.0;
    std::int32_t level = 0;
    double fraction = 0.0;
    const char* status = "";
    ZHistory history{500};
    ZHistory small{10};
    double line1 = 0.0, line2 = 0.0;
};

// Resources every test skin starts with: distinct opaque colours, two fonts
// and a 91-frame picture.
constexpr const char* kResources =
    "AddResource red RGBColour 255 0 0\r\n"
    "AddResource green RGBColour 0 255 0\r\n"
    "AddResource blue RGBColour 0 0 255\r\n"
    "AddResource grey RGBColour 128 128 128\r\n"
    "AddResource white RGBColour 255 255 255\r\n"
    "AddResource font DefFont 12 white\r\n"
    "AddResource bigfont DefFont 14 red\r\n"
    "AddResource bigpot PngResource PNG_FILE VP_BIGPOT 42 44 91\r\n";

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080,
                        kBlack = 0x000000;

// Whether one skin line (keyword and its arguments, as written after the
// rectangle) makes a control for `owner`.
inline bool makesControl(PluginBase* owner, const std::string& line) {
    editor_test::TextSource source(std::string(kResources) + "Set Width 300\r\nSet Height 200\r\n" +
                                   "AddControl 1 0 0 60 40 " + line + "\r\n");
    SkinFactory factory(owner, builtInControls());
    std::unique_ptr<Skin> skin = interpretSkin(&source, factory);
    return skin && skin->controls().size() == 1;
}

class FeatureFixture : public ::testing::Test, public editor_test::WindowDriver {
protected:
    void SetUp() override { ASSERT_NE(host.create(nullptr), nullptr); }
    void TearDown() override {
        if (editor) editor->close();
    }
    // An editor of the resources and these control lines, open and painted;
    // any editor opened before is closed.
    void open(const std::string& lines, int width = 300, int height = 200) {
        if (editor) editor->close();
        editor = editor_test::editorWithSkin(&effect, std::string(kResources) + "Set Width " +
                                                          std::to_string(width) + "\r\nSet Height " +
                                                          std::to_string(height) + "\r\n" + lines);
        ASSERT_NE(editor, nullptr);
        editor->open(host.handle());
        window = editor->skinWindow();
        ASSERT_TRUE(platform::isWindow(window->handle()));
        paint();
    }
    // Paints over a control's rectangle straight on the canvas, so that the
    // next paint shows whether the control drew itself again.
    void scribble(const Control& c) {
        canvas().clearClip();
        canvas().fillRect(c.x(), c.y(), c.width(), c.height(), Colour{1, 2, 3, 255});
    }
    bool scribbled(const Control& c) const {
        for (std::uint32_t p : pixelsOf(c))
            if (p != 0x010203) return false;
        return true;
    }

    FeatureEffect effect;
    HostWindow host;
    std::unique_ptr<PluginEditor> editor;
};

}  // namespace sprinz::feature_test
