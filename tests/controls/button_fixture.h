// A small effect for the self-drawn pots, switches and buttons: a plain
// range, a range of four steps, a two-state switch with a long name, and
// two commands; an editor of the test's own skin for it, opened in a host
// window of the test, with the host calls and the commands recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../editor/editor_fixture.h"
#include "plugin/parameter.h"
#include "plugin/plugin_base.h"

namespace sprinz::button_test {

using editor_test::HostWindow;
using editor_test::Log;
using editor_test::RecordingHost;

enum { kAmount, kSteps, kFlag, kParameterCount };

class ButtonEffect : public PluginBase {
public:
    ButtonEffect() : PluginBase(&RecordingHost::callback, 1, kParameterCount) {
        auto amount = std::make_unique<RangeParameter>();
        amount->setName("Amount");
        amount->setPrecision(4);
        amount->setDefault(0.25);
        parameters_[kAmount] = std::move(amount);
        auto steps = std::make_unique<RangeParameter>();
        steps->setName("Steps");
        steps->setRange(0.0, 4.0);
        steps->setSteps(4);
        steps->setDefault(1.0);
        parameters_[kSteps] = std::move(steps);
        auto flag = std::make_unique<SwitchParameter>();
        flag->setName("Flag");
        flag->setLongName("Flag it");
        parameters_[kFlag] = std::move(flag);
        bank_.build(1);
        // The pictures are found in the module that holds the resources.
        platform::setModuleHandle(platform::savedInstanceHandle());
        addCommand("Clear");
        addCommand("Shuffle");
    }
    void resetEngine() override {}
    void processReplacing(float**, float**, vst::Int32) override {}
    void applyParameters(bool) override {
        if (editor != nullptr) editor->update();
    }
    void command(int index, bool shift, bool ctrl) override {
        char line[48];
        std::snprintf(line, sizeof line, "command %d%s%s", index, shift ? " shift" : "", ctrl ? " ctrl" : "");
        RecordingHost::log().push_back(line);
    }

    PluginEditor* editor = nullptr;
};

// Resources every test skin starts with: five distinct opaque colours, a
// font and a two-frame picture.
constexpr const char* kResources =
    "AddResource red RGBColour 255 0 0\r\n"
    "AddResource green RGBColour 0 255 0\r\n"
    "AddResource blue RGBColour 0 0 255\r\n"
    "AddResource grey RGBColour 128 128 128\r\n"
    "AddResource white RGBColour 255 255 255\r\n"
    "AddResource font DefFont 12 white\r\n"
    "AddResource two PngResource PNG_FILE VP_HIGHQUAL 100 21 2\r\n";

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x808080;

// How many controls the resources and the given control lines make.
inline int controlsMade(PluginBase* owner, const std::string& lines) {
    editor_test::TextSource source(std::string(kResources) + "Set Width 200\r\nSet Height 100\r\n" + lines);
    SkinFactory factory(owner, builtInControls());
    std::unique_ptr<Skin> skin = interpretSkin(&source, factory);
    return skin ? static_cast<int>(skin->controls().size()) : 0;
}

class ButtonTest : public ::testing::Test, public editor_test::WindowDriver {
protected:
    void SetUp() override { ASSERT_NE(host.create(nullptr), nullptr); }
    void TearDown() override {
        if (editor) editor->close();
        effect.editor = nullptr;
    }

    // Opens an editor of 200 x 100 with the given control lines, painted
    // once, the host log cleared.
    void open(const std::string& lines) {
        editor = editor_test::editorWithSkin(&effect, std::string(kResources) +
                                                          "Set Width 200\r\nSet Height 100\r\n" + lines);
        ASSERT_NE(editor, nullptr);
        effect.editor = editor.get();
        editor->open(host.handle());
        window = editor->skinWindow();
        ASSERT_NE(window->canvas(), nullptr);
        paint();
        RecordingHost::clear();
    }

    // A pixel of a control's rectangle, in its own coordinates.
    std::uint32_t at(int control, int x, int y) const {
        const Control& c = this->control(control);
        return pixel(c.x() + x, c.y() + y);
    }
    // Marks a pixel of the control inside any frame; a redraw removes it.
    void mark(int control) const {
        const Control& c = this->control(control);
        canvas().fillRect(c.x() + 3, c.y() + 3, 1, 1, Colour{1, 2, 3, 255});
    }
    bool redrawn(int control) {
        mark(control);
        paint();
        return at(control, 3, 3) != 0x010203;
    }

    ButtonEffect effect;
    HostWindow host;
    std::unique_ptr<PluginEditor> editor;
};

}  // namespace sprinz::button_test
