// ZTextSwitch and ZTextButton: their skin lines, the frame and the fills,
// the toggle and the momentary press, what the host hears and when they
// redraw.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "controls/button_support.h"
#include "controls/text_switch.h"

namespace sprinz::button_test {
namespace {

namespace mk = platform::mk;

TEST(TextSwitchLines, ArgumentsParametersFontsAndColours) {
    ButtonEffect effect;
    const struct {
        const char* line;
        int made;
    } cases[] = {
        {"ZTextSwitch \"Flag\" \"Go on\" font grey green blue red", 1},
        {"ZTextSwitch \"Flag\" \"Go on\" font grey green blue", 0},
        {"ZTextSwitch \"Flag\" \"Go on\" font grey green blue red red", 0},
        {"ZTextSwitch \"Other\" \"Go on\" font grey green blue red", 0},
        {"ZTextSwitch \"Flag\" \"Go on\" grey grey green blue red", 0},
        {"ZTextSwitch \"Flag\" \"Go on\" font grey green blue font", 0},
        {"ZTextButton \"Amount\" \"Hold\" font grey green blue", 1},
        {"ZTextButton \"Amount\" \"Hold\" font grey green", 0},
        {"ZTextButton \"Amount\" \"Hold\" font grey green blue red", 0},
        {"ZTextButton \"Other\" \"Hold\" font grey green blue", 0},
        {"ZTextButton \"Amount\" \"Hold\" two grey green blue", 0},
        {"ZTextButton \"Amount\" \"Hold\" font grey missing blue", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controlsMade(&effect, std::string("AddControl 1 10 10 60 20 ") + c.line + "\r\n"), c.made)
            << c.line;
}

TEST(InnerRect, TwoPixelsInEndsInOrderOnShortSides) {
    const struct {
        int w, h;
        PixelRect r;
    } cases[] = {{60, 20, {2, 2, 58, 18}}, {3, 10, {1, 2, 2, 8}}, {1, 1, {-1, -1, 2, 2}}, {4, 4, {2, 2, 2, 2}}};
    for (const auto& c : cases) {
        const PixelRect r = innerRect(c.w, c.h);
        EXPECT_EQ(r.left, c.r.left) << c.w << "x" << c.h;
        EXPECT_EQ(r.top, c.r.top) << c.w << "x" << c.h;
        EXPECT_EQ(r.right, c.r.right) << c.w << "x" << c.h;
        EXPECT_EQ(r.bottom, c.r.bottom) << c.w << "x" << c.h;
    }
}

class TextSwitchTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Frame grey, off green, on blue, on and pressed red.
        open("AddControl 1 10 10 60 20 ZTextSwitch \"Flag\" \"Go on\" font grey green blue red\r\n"
             "AddControl 1 10 40 60 20 ZTextButton \"Amount\" \"Hold\" font grey green blue\r\n");
    }
};

TEST_F(TextSwitchTest, TheSwitchFillsItsFrameByStateAndPress) {
    EXPECT_EQ(at(0, 1, 1), kGrey);
    EXPECT_EQ(at(0, 58, 10), kGrey);
    EXPECT_EQ(at(0, 30, 18), kGrey);
    EXPECT_EQ(at(0, 2, 2), kGreen);
    EXPECT_EQ(at(0, 57, 17), kGreen);
    press(15, 15);
    paint();
    EXPECT_EQ(at(0, 2, 2), kRed);  // on and pressed
    release(15, 15);
    paint();
    EXPECT_EQ(at(0, 2, 2), kBlue);
    EXPECT_EQ(at(0, 1, 1), kGrey);
    click(15, 15);
    paint();
    EXPECT_EQ(at(0, 2, 2), kGreen);  // pressed while off shows off
}

TEST_F(TextSwitchTest, TheSwitchTogglesInsideOneEditAndCtrlWritesTheDefault) {
    click(15, 15);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 2", "automate 2 0.0000", "automate 2 1.0000", "end 2"}));
    RecordingHost::clear();
    click(15, 15, mk::kControl);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 2", "automate 2 1.0000", "automate 2 0.0000", "end 2"}));
    RecordingHost::clear();
    press(15, 15);
    platform::releaseCapture();
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 2", "automate 2 0.0000", "automate 2 1.0000", "end 2"}));
}

TEST_F(TextSwitchTest, TheButtonHoldsOneWhilePressedWithoutAnEdit) {
    press(15, 45, mk::kControl);  // Ctrl means nothing here
    EXPECT_EQ(effect.storedValue(kAmount), 1.0);
    move(100, 90);
    EXPECT_EQ(effect.storedValue(kAmount), 1.0);
    paint();
    EXPECT_TRUE(as<ZTextButton>(1)->lit());
    EXPECT_EQ(at(1, 2, 2), kBlue);
    release(100, 90);
    EXPECT_EQ(effect.storedValue(kAmount), 0.0);
    paint();
    EXPECT_EQ(at(1, 2, 2), kGreen);
    EXPECT_EQ(RecordingHost::log(),
              (Log{"automate 0 0.2500", "automate 0 1.0000", "automate 0 1.0000", "automate 0 0.0000"}));
    // A lost capture lets go as a release does, once.
    RecordingHost::clear();
    press(15, 45);
    platform::releaseCapture();
    release(15, 45);
    EXPECT_EQ(effect.storedValue(kAmount), 0.0);
    EXPECT_EQ(RecordingHost::log(),
              (Log{"automate 0 0.0000", "automate 0 1.0000", "automate 0 1.0000", "automate 0 0.0000"}));
}

TEST_F(TextSwitchTest, TheButtonIsLitByAValueFromTheHost) {
    effect.setParameter(kAmount, 0.7f);
    paint();
    EXPECT_TRUE(as<ZTextButton>(1)->lit());
    EXPECT_EQ(at(1, 2, 2), kBlue);
    effect.setParameter(kAmount, 0.49f);
    paint();
    EXPECT_EQ(at(1, 2, 2), kGreen);
}

TEST_F(TextSwitchTest, RedrawOnlyWhenTheStateChangesOrAPressMarksIt) {
    effect.setParameter(kAmount, 0.3f);
    EXPECT_FALSE(redrawn(0));
    EXPECT_FALSE(redrawn(1));
    effect.setParameter(kAmount, 0.6f);
    EXPECT_TRUE(redrawn(1));
    effect.setParameter(kAmount, 0.9f);
    EXPECT_FALSE(redrawn(1));
    effect.setParameter(kFlag, 1.0f);
    EXPECT_TRUE(redrawn(0));
    EXPECT_FALSE(redrawn(0));
    press(15, 15);
    EXPECT_TRUE(redrawn(0));
    release(15, 15);
    EXPECT_TRUE(redrawn(0));
}

}  // namespace
}  // namespace sprinz::button_test
