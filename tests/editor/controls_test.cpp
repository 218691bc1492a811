// The shipped skin's control families under the mouse and the keyboard:
// the pot's drag law and reset, the switch's toggle, the read-out's typed
// entry, what each tells the host, and when each redraws.
#include <gtest/gtest.h>

#include "controls/image_pot.h"
#include "controls/image_switch.h"
#include "controls/value_display.h"
#include "editor_fixture.h"
#include "ui/window/keyboard_hook.h"

namespace sprinz::editor_test {
namespace {

namespace mk = platform::mk;
namespace vk = platform::vk;

class ControlsTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        openEditor();
    }
};

// --- image pot

TEST_F(ControlsTest, PotDragLaw) {
    struct Move {
        int dx, dy;  // from the previous position; up is negative
        bool shift;
        double value;  // stored afterwards
    };
    const struct {
        int parameter;
        Place at;
        float start;
        std::vector<Move> moves;
    } cases[] = {
        {kSize, kSizePot, 0.5f, {{0, -10, false, 0.6}}},
        {kSize, kSizePot, 0.6f, {{0, -150, false, 1.0}, {0, 10, false, 0.9}}},  // stops at the end, back at once
        {kSize, kSizePot, 0.5f, {{0, -100, true, 0.6}}},
        {kSize, kSizePot, 0.5f, {{40, 0, false, 0.6}, {-400, 0, false, 0.0}}},  // right at a quarter of the rate
        {kPitch, {124 + 21, 98 + 22}, 0.5f, {{0, -1, false, 0.51}}},          // 240 steps: 0.01 of the stored value
    };
    for (const auto& c : cases) {
        plugin.set(c.parameter, c.start);
        Place p = c.at;
        press(p.x, p.y);
        for (const Move& m : c.moves) {
            p.x += m.dx;
            p.y += m.dy;
            move(p.x, p.y, m.shift ? mk::kShift : 0);
            EXPECT_NEAR(stored(c.parameter), m.value, 1e-6) << c.parameter << " from " << c.start;
        }
        release(p.x, p.y);
    }
    // The frame follows the stepped value: 0.51 is step 122 of 240.
    paint();
    EXPECT_EQ(as<ZImgPot>(4)->lastFrame(), ZImgPot::frameFor(122.0 / 240.0, 91));
    EXPECT_EQ(as<ZImgPot>(4)->lastFrame(), 46);
}

TEST_F(ControlsTest, PotDragTellsTheHostEveryStepInsideOneEdit) {
    press(kSizePot.x, kSizePot.y);
    move(kSizePot.x, kSizePot.y - 10);
    plugin.set(kMix, 0.0f);  // host automation of another parameter meanwhile
    move(kSizePot.x, kSizePot.y - 20);
    // One paint shows both.
    paint();
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), 63);
    EXPECT_EQ(as<ZImgPot>(1)->lastFrame(), 0);
    release(kSizePot.x, kSizePot.y - 20);
    EXPECT_EQ(RecordingHost::log(),
              (Log{"begin 1", "automate 1 0.5000", "automate 1 0.6000", "automate 1 0.7000", "end 1"}));
}

TEST_F(ControlsTest, PotCtrlClickResetsToTheDefaultWithoutADrag) {
    plugin.set(kSize, 0.8f);
    press(kSizePot.x, kSizePot.y, mk::kControl);
    move(kSizePot.x, kSizePot.y - 20);
    move(kSizePot.x, kSizePot.y - 40, mk::kControl);
    release(kSizePot.x, kSizePot.y - 40);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 1", "automate 1 0.8000", "automate 1 0.5000", "end 1"}));
    EXPECT_NEAR(stored(kSize), 0.5, 1e-9);
}

TEST_F(ControlsTest, PotIgnoresRightClicksAndMovesWithoutAPress) {
    mouse(wm::kRButtonDown, kSizePot.x, kSizePot.y, mk::kRButton);
    move(kSizePot.x, kSizePot.y - 20, mk::kRButton);
    mouse(wm::kRButtonUp, kSizePot.x, kSizePot.y - 20);
    EXPECT_EQ(window->capturedIndex(), -1);
    move(kSizePot.x, kSizePot.y - 10);
    move(kSizePot.x + 5, kSizePot.y - 30);
    EXPECT_TRUE(RecordingHost::log().empty());
    EXPECT_NEAR(stored(kSize), 0.5, 1e-9);
    EXPECT_NE(platform::captureWindow(), window->handle());
}

TEST(PotFrames, TheSteppedValueScaledToTheStripRoundsHalfUp) {
    const struct {
        double stepped;
        int frame;
    } cases[] = {{0.0, 0}, {0.5, 45}, {0.9944, 89}, {0.9945, 90}, {1.0, 90}};
    for (const auto& c : cases) EXPECT_EQ(ZImgPot::frameFor(c.stepped, 91), c.frame) << c.stepped;
}

// --- image switch

TEST_F(ControlsTest, SwitchClicksAlternateEachInItsOwnEdit) {
    ZImgSwitch* hiQual = as<ZImgSwitch>(kSwitchIndex);
    ASSERT_NE(hiQual, nullptr);
    EXPECT_EQ(hiQual->lastFrame(), 0);
    const float expected[] = {1.0f, 0.0f, 1.0f};
    float before = 0.0f;
    for (float value : expected) {
        RecordingHost::clear();
        click(kHiQualSwitch.x, kHiQualSwitch.y);
        char old[32], now[32];
        std::snprintf(old, sizeof old, "automate 7 %.4f", before);
        std::snprintf(now, sizeof now, "automate 7 %.4f", value);
        EXPECT_EQ(RecordingHost::log(), (Log{"begin 7", old, now, "end 7"}));
        EXPECT_EQ(plugin.get(kHiQual), value);
        paint();
        EXPECT_EQ(hiQual->lastFrame(), value >= 0.5f ? 1 : 0);
        before = value;
    }
}

TEST_F(ControlsTest, SwitchCtrlClickWritesTheDefaultWhateverTheState) {
    for (float start : {1.0f, 0.0f}) {
        plugin.set(kHiQual, start);
        RecordingHost::clear();
        click(kHiQualSwitch.x, kHiQualSwitch.y, mk::kControl);
        EXPECT_EQ(plugin.get(kHiQual), 0.0f) << start;
        EXPECT_EQ(RecordingHost::log().size(), 4u) << start;
    }
}

TEST_F(ControlsTest, SwitchFlipsOncePerPressHoweverTheMouseMoves) {
    press(kHiQualSwitch.x, kHiQualSwitch.y);
    EXPECT_EQ(plugin.get(kHiQual), 1.0f);
    move(kHiQualSwitch.x + 30, kHiQualSwitch.y);
    move(kHiQualSwitch.x - 200, kHiQualSwitch.y - 100);
    move(kHiQualSwitch.x, kHiQualSwitch.y);
    EXPECT_EQ(plugin.get(kHiQual), 1.0f);
    release(kHiQualSwitch.x, kHiQualSwitch.y);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 7", "automate 7 0.0000", "automate 7 1.0000", "end 7"}));
}

TEST_F(ControlsTest, SwitchIsOnFromASteppedHalf) {
    openOwnSkin(kOwnSkin);  // its switch is bound to Mix, a range of 100 steps
    ZImgSwitch* mix = as<ZImgSwitch>(4);
    ASSERT_NE(mix, nullptr);
    const struct {
        float value;
        int frame;
        float written;
    } cases[] = {{0.5f, 1, 0.0f}, {0.49f, 0, 1.0f}};
    for (const auto& c : cases) {
        plugin.set(kMix, c.value);
        paint();
        EXPECT_EQ(mix->lastFrame(), c.frame) << c.value;
        click(mix->x() + 50, mix->y() + 10);
        EXPECT_EQ(plugin.get(kMix), c.written) << c.value;
    }
}

// --- value read-out

class ReadOutTest : public ControlsTest {
protected:
    // Opens the box of a read-out as a click does.
    platform::WindowHandle openBox(int x, int y) {
        click(x, y);
        const platform::WindowHandle box = platform::focusWindow();
        EXPECT_NE(box, window->handle());
        EXPECT_EQ(platform::parentWindow(box), window->handle());
        return box;
    }
    std::string textOf(platform::WindowHandle box) const {
        char text[300] = {};
        platform::windowText(box, text, sizeof text);
        return text;
    }
    void type(platform::WindowHandle box, const char* text) const {
        for (const char* c = text; *c != '\0'; ++c)
            platform::sendMessage(box, wm::kChar, static_cast<unsigned char>(*c), 1);
    }
    void key(platform::WindowHandle box, unsigned k) const { platform::sendMessage(box, wm::kKeyDown, k, 1); }
};

TEST_F(ReadOutTest, AClickOpensTheValueWithoutItsUnitWhollySelected) {
    const platform::WindowHandle box = openBox(kSizeValue.x, kSizeValue.y);
    ASSERT_TRUE(platform::isWindow(box));
    EXPECT_EQ(textOf(box), "35");  // shown as "35 ms"
    std::uint32_t start = 99, end = 99;
    platform::sendMessage(box, platform::em::kGetSel, reinterpret_cast<platform::WParam>(&start),
                          reinterpret_cast<platform::LParam>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
    EXPECT_TRUE(window->suspended());
    EXPECT_EQ(window->capturedIndex(), -1);  // a read-out takes no capture
    EXPECT_TRUE(RecordingHost::log().empty());
    key(box, vk::kEscape);
}

TEST_F(ReadOutTest, EnterAndAClickOnTheBackgroundCommitEscapeDoesNot) {
    const struct {
        const char* typed;
        bool clickAway;  // else a key
        unsigned key;
        double value;
        Log host;
    } cases[] = {
        {"45", false, vk::kReturn, 0.7, {"automate 1 0.5000", "automate 1 0.7000"}},
        {"20", true, 0, 0.2, {"automate 1 0.7000", "automate 1 0.2000"}},
        {"50", false, vk::kEscape, 0.2, {}},
    };
    for (const auto& c : cases) {
        RecordingHost::clear();
        const platform::WindowHandle box = openBox(kSizeValue.x, kSizeValue.y);
        type(box, c.typed);
        if (c.clickAway)
            click(kBackground.x, kBackground.y);
        else
            key(box, c.key);
        EXPECT_FALSE(platform::isWindow(box)) << c.typed;
        EXPECT_FALSE(window->suspended()) << c.typed;
        EXPECT_NEAR(stored(kSize), c.value, 1e-9) << c.typed;
        EXPECT_EQ(RecordingHost::log(), c.host) << c.typed;  // no begin or end around a typed entry
    }
    // The page shows the last committed value.
    paint();
    EXPECT_EQ(as<ZImgPot>(kSizePotIndex)->lastFrame(), 18);
}

TEST_F(ReadOutTest, ClosingTheEditorWithTheBoxOpenLeavesNoHookAndNoSuspendedWindow) {
    const platform::WindowHandle box = openBox(kSizeValue.x, kSizeValue.y);
    closeEditor();
    EXPECT_FALSE(platform::isWindow(box));
    EXPECT_FALSE(keyboardHookInstalled());
    EXPECT_FALSE(window->suspended());
    openEditor();
    const platform::WindowHandle again = openBox(kSizeValue.x, kSizeValue.y);
    EXPECT_EQ(textOf(again), "35");
    key(again, vk::kEscape);
    EXPECT_FALSE(window->suspended());
}

TEST_F(ReadOutTest, ASwitchReadOutTakesOnInAnyCaseAndAnythingElseAsOff) {
    openOwnSkin(kOwnSkin);
    const Control& readOut = control(5);
    const struct {
        const char* shown;
        const char* typed;
        float value;
    } cases[] = {{"Off", "ON", 1.0f}, {"On", "1", 0.0f}};
    for (const auto& c : cases) {
        const platform::WindowHandle box = openBox(readOut.x() + 30, readOut.y() + 7);
        EXPECT_EQ(textOf(box), c.shown);
        type(box, c.typed);
        key(box, vk::kReturn);
        EXPECT_EQ(plugin.get(kHiQual), c.value) << c.typed;
    }
}

// An effect with one continuous parameter, to show changes finer than any
// step of the real effect's parameters.
class FineEffect : public PluginBase {
public:
    FineEffect() : PluginBase(nullptr, 1, 1) {
        auto p = std::make_unique<RangeParameter>();
        p->setName("Fine");
        p->setPrecision(4);
        p->setDefault(0.5);
        parameters_[0] = std::move(p);
        bank_.build(1);
    }
    void resetEngine() override {}
    void processReplacing(float**, float**, vst::Int32) override {}
    void applyParameters(bool) override {
        if (editor != nullptr) editor->update();
    }
    PluginEditor* editor = nullptr;
};

class FineReadOutTest : public ::testing::Test, public WindowDriver {
protected:
    void SetUp() override {
        SPRINZ_EDITOR_NEEDS_DISPLAY();
        ASSERT_NE(host.create(nullptr), nullptr);
        editor = editorWithSkin(&effect,
                                "AddResource textcol RGBColour 255 255 255\r\n"
                                "AddResource font DefFont 14 textcol\r\n"
                                "AddResource bg PngResource PNG_FILE ORVA_BG 332 190 1\r\n"
                                "Set Width 120\r\nSet Height 40\r\nSet PageCount 1\r\n"
                                "Set BackgroundImage bg\r\n"
                                "AddControl 1 20 10 80 16 ZValue \"Fine\" font\r\n");
        ASSERT_NE(editor, nullptr);
        effect.editor = editor.get();
        editor->open(host.editorParent());
        window = editor->skinWindow();
        paint();
    }
    void TearDown() override {
        if (editor) editor->close();
        effect.editor = nullptr;
    }
    std::vector<std::uint32_t> shown() {
        paint();
        return pixelsOf(control(0));
    }

    FineEffect effect;
    HostWindow host;
    std::unique_ptr<PluginEditor> editor;
};

TEST_F(FineReadOutTest, TheTextRedrawsOnlyForChangesBeyondAThousandth) {
    const std::vector<std::uint32_t> half = shown();
    effect.setParameter(0, 0.5005f);
    EXPECT_EQ(effect.labelledText(0), "0.5005");
    EXPECT_EQ(shown(), half);  // still "0.5000"
    // Composed again, the read-out does show the new text.
    window->setPage(1);
    const std::vector<std::uint32_t> fine = shown();
    EXPECT_NE(fine, half);
    effect.setParameter(0, 0.5025f);
    const std::vector<std::uint32_t> moved = shown();
    EXPECT_NE(moved, fine);
    window->setPage(1);
    EXPECT_EQ(shown(), moved);
}

}  // namespace
}  // namespace sprinz::editor_test
