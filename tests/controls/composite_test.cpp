// Composite panels: what their skin lines make, where their strips and
// children go, and that the panel routes and captures for its children.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../editor/editor_fixture.h"
#include "controls/composite.h"
#include "controls/drawn_pot.h"
#include "controls/value_display.h"

namespace sprinz::editor_test {
namespace {

std::uint32_t rgb(int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); }

const std::uint32_t kColour1 = rgb(10, 20, 30);
const std::uint32_t kColour2 = rgb(40, 50, 60);

constexpr const char* kResources =
    "AddResource textcol RGBColour 200 200 200\r\n"
    "AddResource font DefFont 14 textcol\r\n"
    "AddResource c1 RGBColour 10 20 30\r\n"
    "AddResource c2 RGBColour 40 50 60\r\n"
    "AddResource c3 RGBColour 70 80 90\r\n"
    "AddResource bigpot PngResource PNG_FILE VP_BIGPOT 42 44 91\r\n"
    "Set Width 240\r\n"
    "Set Height 120\r\n";

const std::string kPanelSkin = std::string(kResources) +
    "AddControl 1  10 10  60 80 ZKnob \"Size\" font c1 c2 c3\r\n"
    "AddControl 1  80 10 150 24 ZDialField \"Mix\" 50 font c1 c2 c3\r\n"
    "AddControl 1  80 50 150 20 ZField \"Pitch\" 60 font c1 c2 c3\r\n";

TEST(CompositeFactory, ArgumentCountsNamesWidthsAndResourceTypes) {
    Plugin plugin;
    TextSource source(kResources);
    SkinFactory factory(&plugin.granular(), builtInControls());
    std::unique_ptr<Skin> skin = interpretSkin(&source, factory);
    ASSERT_NE(skin, nullptr);
    const struct {
        const char* keyword;
        std::vector<const char*> args;
        bool made;
    } cases[] = {
        {"ZKnob", {"Size", "font", "c1", "c2", "c3"}, true},
        {"zknob", {"size", "font", "c1", "c2", "c3"}, true},
        {"ZKnob", {"Size", "font", "c1", "c2"}, false},
        {"ZKnob", {"Size", "font", "c1", "c2", "c3", "c3"}, false},
        {"ZKnob", {"Nothing", "font", "c1", "c2", "c3"}, false},
        {"ZKnob", {"Size", "c1", "c1", "c2", "c3"}, false},
        {"ZKnob", {"Size", "font", "font", "c2", "c3"}, false},
        {"ZKnob", {"Size", "font", "c1", "c2", "bigpot"}, false},
        {"ZDialField", {"Mix", "50", "font", "c1", "c2", "c3"}, true},
        {"ZDialField", {"Mix", "1", "font", "c1", "c2", "c3"}, true},
        {"ZDialField", {"Mix", "0", "font", "c1", "c2", "c3"}, false},
        {"ZDialField", {"Mix", "50", "font", "c1", "c2"}, false},
        {"ZDialField", {"Mix", "50", "nofont", "c1", "c2", "c3"}, false},
        {"ZDialField", {"Mix", "50", "font", "c1", "none", "c3"}, false},
        {"ZField", {"Pitch", "60", "font", "c1", "c2", "c3"}, true},
        {"ZField", {"Pitch", "-4", "font", "c1", "c2", "c3"}, false},
        {"ZField", {"Pitch", "60", "font", "c1", "c2", "c3", "c3"}, false},
        {"ZField", {"Pitchy", "60", "font", "c1", "c2", "c3"}, false},
        {"ZField", {"Pitch", "60", "font", "bigpot", "c2", "c3"}, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Control> made = factory.createControl(
            *skin, c.keyword, SkinArguments{static_cast<int>(c.args.size()), c.args.data()});
        EXPECT_EQ(made != nullptr, c.made) << c.keyword << " " << c.args[0] << " " << c.args[1] << " ("
                                           << c.args.size() << " arguments)";
    }
}

class CompositeTest : public EditorFixture {
protected:
    enum { kKnobIndex, kDialFieldIndex, kFieldIndex };
    void SetUp() override {
        EditorFixture::SetUp();
        openOwnSkin(kPanelSkin);
    }
    CompositeControl& panel(int i) { return *as<CompositeControl>(i); }
};

std::vector<int> corners(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }
// A child's rectangle relative to its panel.
std::vector<int> placeIn(const Control& panel, const Control& child) {
    return {child.x() - panel.x(), child.y() - panel.y(), child.x() - panel.x() + child.width(),
            child.y() - panel.y() + child.height()};
}

TEST_F(CompositeTest, StripsAndChildrenFollowTheLayoutOfEachKeyword) {
    ASSERT_EQ(static_cast<const ZFontResource*>(window->skin()->findResource("font"))->font()->height(), 14);
    using R = std::vector<int>;
    const struct {
        int index;
        std::vector<R> frames;
        std::vector<R> children;
    } cases[] = {
        // 60 x 80, F = 14: caption strip, pot, read-out strip.
        {kKnobIndex,
         {{0, 0, 60, 18}, {2, 2, 58, 16}, {0, 62, 60, 80}, {2, 64, 58, 78}},
         {{2, 2, 58, 16}, {0, 21, 60, 59}, {2, 64, 58, 78}}},
        // 150 x 24, n = 50: caption, read-out, then the dial at the left.
        {kDialFieldIndex,
         {{0, 0, 150, 24}, {24, 2, 74, 22}, {76, 2, 148, 22}},
         {{24, 2, 74, 22}, {76, 2, 148, 22}, {2, 2, 22, 22}}},
        // 150 x 20, n = 60: caption and read-out.
        {kFieldIndex, {{0, 0, 150, 20}, {2, 2, 59, 18}, {61, 2, 148, 18}}, {{2, 2, 59, 18}, {61, 2, 148, 18}}},
    };
    for (const auto& c : cases) {
        CompositeControl& p = panel(c.index);
        std::vector<R> frames, children;
        for (const PixelRect& r : p.frames()) frames.push_back(corners(r));
        for (const auto& child : p.children()) {
            children.push_back(placeIn(p, *child));
            EXPECT_EQ(child->page(), p.page());
            EXPECT_EQ(child->window(), window);
        }
        EXPECT_EQ(frames, c.frames) << c.index;
        EXPECT_EQ(children, c.children) << c.index;
    }
    // The children's kinds, and the captions they show.
    CompositeControl& knob = panel(kKnobIndex);
    EXPECT_EQ(dynamic_cast<CompositeLabel&>(*knob.children()[0]).text(), "Size");
    EXPECT_NE(dynamic_cast<ZDefPot*>(knob.children()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<ZValue*>(knob.children()[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ZDial*>(panel(kDialFieldIndex).children()[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<CompositeLabel&>(*panel(kFieldIndex).children()[0]).text(), "Pitch");
    // On screen: the ZField's outer frame, the gap between its strips, a strip.
    EXPECT_EQ(pixel(80, 50), kColour1);
    EXPECT_EQ(pixel(80 + 60, 55), kColour1);
    EXPECT_EQ(pixel(80 + 2, 52), kColour2);
    EXPECT_EQ(pixel(80 + 147, 67), kColour2);
}

TEST_F(CompositeTest, ThePanelKeepsTheCaptureForItsPotOutsideItsRectangle) {
    press(40, 50);  // the pot's middle
    EXPECT_EQ(window->capturedIndex(), kKnobIndex);
    EXPECT_EQ(panel(kKnobIndex).capturedChild(), 1);
    move(40, 40);   // 10 up: +0.1
    move(40, 100);  // 60 down, below the panel: to 0
    move(40, 90);   // and 10 back up, beside nothing but the panel's edge
    release(300, 300);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.5000", "automate 1 0.6000", "automate 1 0.0000",
                                         "automate 1 0.1000", "end 1"}));
    EXPECT_NEAR(stored(kSize), 0.1, 1e-9);
    EXPECT_EQ(window->capturedIndex(), -1);
    EXPECT_EQ(panel(kKnobIndex).capturedChild(), -1);
}

TEST_F(CompositeTest, LosingTheCaptureEndsTheChildsDrag) {
    press(40, 50);
    move(40, 40);
    platform::setFocus(host.handle());
    EXPECT_EQ(panel(kKnobIndex).capturedChild(), -1);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.5000", "automate 1 0.6000", "end 1"}));
    platform::releaseCapture();
}

TEST_F(CompositeTest, TheReadOutOpensItsBoxTheCaptionDoesNothing) {
    // The ZField's caption: no capture, no host call, no box.
    click(80 + 20, 60);
    EXPECT_EQ(window->capturedIndex(), -1);
    EXPECT_TRUE(RecordingHost::log().empty());
    for (int i : {kKnobIndex, kFieldIndex}) {
        for (const auto& child : panel(i).children())
            if (auto* v = dynamic_cast<ZValue*>(child.get())) {
                EXPECT_EQ(v->entryBox(), nullptr);
            }
    }
    // The knob's read-out strip opens its own box, and asks for no capture.
    press(40, 85);
    EXPECT_EQ(window->capturedIndex(), -1);
    auto* readOut = dynamic_cast<ZValue*>(panel(kKnobIndex).children()[2].get());
    ASSERT_NE(readOut, nullptr);
    ASSERT_NE(readOut->entryBox(), nullptr);
    EXPECT_EQ(platform::focusWindow(), readOut->entryBox()->handle());
    release(40, 85);
    EXPECT_TRUE(RecordingHost::log().empty());
    platform::setFocus(window->handle());
}

TEST_F(CompositeTest, ChildrenRedrawOnlyWhenTheirValueChanges) {
    CompositeControl& field = panel(kDialFieldIndex);
    const Control& dial = *field.children()[2];
    const Control& readOut = *field.children()[1];
    const auto mark = [&](const Control& c) { canvas().pixels()[(c.y() + 1) * canvas().width() + c.x() + 1] = 0x123456; };
    const auto marked = [&](const Control& c) { return pixel(c.x() + 1, c.y() + 1) == 0x123456u; };
    mark(dial);
    mark(readOut);
    plugin.set(kSize, 0.2f);  // another parameter: nothing of the dial field changes
    paint();
    EXPECT_TRUE(marked(dial));
    EXPECT_TRUE(marked(readOut));
    plugin.set(kMix, 0.9f);
    paint();
    EXPECT_FALSE(marked(dial));
    EXPECT_FALSE(marked(readOut));
}

}  // namespace
}  // namespace sprinz::editor_test
