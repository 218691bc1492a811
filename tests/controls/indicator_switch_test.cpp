// ZDefSwitch and ZDefRadio: their skin lines, the indicator and text box,
// the toggle and the bands, what the host hears and when they redraw.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "controls/indicator_switch.h"

namespace sprinz::button_test {
namespace {

namespace mk = platform::mk;

TEST(IndicatorLines, ArgumentsParametersFontsAndColours) {
    ButtonEffect effect;
    const struct {
        const char* line;
        int made;
    } cases[] = {
        {"ZDefSwitch \"Flag\" font grey red green blue", 1},
        {"ZDefSwitch \"flag\" FONT grey red green blue", 1},
        {"ZDefSwitch \"Flag\" font grey red green", 0},
        {"ZDefSwitch \"Flag\" font grey red green blue blue", 0},
        {"ZDefSwitch \"Other\" font grey red green blue", 0},
        {"ZDefSwitch \"Flag\" grey font red green blue", 0},  // font and colour swapped
        {"ZDefSwitch \"Flag\" font grey red two blue", 0},    // a picture is no colour
        {"ZDefRadio \"Amount\" 2 3 \"Two\" font grey red green blue", 1},
        {"ZDefRadio \"Amount\" 0 0 \"Only\" font grey red green blue", 1},
        {"ZDefRadio \"Amount\" 3 3 \"Last\" font grey red green blue", 1},
        {"ZDefRadio \"Amount\" 4 3 \"Past\" font grey red green blue", 0},  // n below k
        {"ZDefRadio \"Amount\" -1 3 \"Less\" font grey red green blue", 0},
        {"ZDefRadio \"Amount\" 2 3 \"Two\" font grey red green", 0},
        {"ZDefRadio \"Amount\" 2 3 \"Two\" font grey red green blue blue", 0},
        {"ZDefRadio \"Other\" 2 3 \"Two\" font grey red green blue", 0},
        {"ZDefRadio \"Amount\" 2 3 \"Two\" white grey red green blue", 0},
        {"ZDefRadio \"Amount\" 2 3 \"Two\" font grey red green missing", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controlsMade(&effect, std::string("AddControl 1 10 10 120 20 ") + c.line + "\r\n"), c.made)
            << c.line;
}

TEST(RadioBands, EachChoiceOwnsItsShareAndTheLastOneAlsoTheTop) {
    const struct {
        int k, n;
        double v;
        bool owns;
    } cases[] = {
        {2, 3, 0.5, true},  {2, 3, 0.7499, true}, {2, 3, 0.75, false}, {2, 3, 0.4999, false},
        {3, 3, 1.0, true},  {3, 3, 0.75, true},   {2, 3, 1.0, false},  {0, 0, 1.0, true},
        {0, 2, 0.0, true},  {1, 2, 1.0 / 3, true}, {0, 2, 1.0 / 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZDefRadio::bandOwns(c.k, c.n, c.v), c.owns) << c.k << " of " << c.n << " at " << c.v;
    EXPECT_EQ(ZDefRadio::bandCentre(2, 3), 0.625);
}

class IndicatorTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Background grey, cross red, fill green, pressed blue.
        open("AddControl 1 10 10 120 20 ZDefSwitch \"Flag\" font grey red green blue\r\n"
             "AddControl 1 10 40 120 20 ZDefRadio \"Amount\" 2 3 \"Two\" font grey red green blue\r\n"
             "AddControl 1 10 70 120 20 ZDefRadio \"Amount\" 3 3 \"Three\" font grey red green blue\r\n");
    }
};

TEST_F(IndicatorTest, TheTextBoxLiesBesideTheSquareAndTheNameStartsFivePixelsIn) {
    const PixelRect box = IndicatorLook::textBox(120, 20);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, 118);
    EXPECT_EQ(box.bottom, 18);
    EXPECT_EQ(at(0, 20, 2), kGreen);
    EXPECT_EQ(at(0, 117, 17), kGreen);
    EXPECT_EQ(at(0, 19, 10), kGrey);
    EXPECT_EQ(at(0, 118, 10), kGrey);
    EXPECT_EQ(at(0, 60, 1), kGrey);
    EXPECT_EQ(at(0, 60, 18), kGrey);
    // "Flag it", the long name, in white from x = 25.
    bool before = false, after = false;
    for (int y = 2; y < 18; ++y) {
        for (int x = 20; x < 25; ++x) before = before || at(0, x, y) != kGreen;
        for (int x = 25; x < 40; ++x) after = after || at(0, x, y) != kGreen;
    }
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    // A box narrower than its height keeps its ends in order.
    const PixelRect narrow = IndicatorLook::textBox(12, 20);
    EXPECT_EQ(narrow.left, 10);
    EXPECT_EQ(narrow.right, 20);
}

TEST_F(IndicatorTest, ACrossWhenOffADiscWhenOnInThePressedColourWhilePressed) {
    EXPECT_EQ(at(0, 10, 10), kRed);  // off: the cross meets at the centre
    EXPECT_EQ(at(0, 10, 4), kGrey);
    press(20, 20);
    paint();
    EXPECT_EQ(at(0, 10, 10), kBlue);  // on now, disc in the pressed colour
    EXPECT_EQ(at(0, 10, 4), kBlue);   // radius 8 around (10, 10)
    EXPECT_EQ(at(0, 60, 3), kBlue);   // and the text box
    release(20, 20);
    paint();
    EXPECT_EQ(at(0, 10, 4), kGreen);
    EXPECT_EQ(at(0, 60, 3), kGreen);
    EXPECT_EQ(at(0, 2, 2), kGrey);
}

TEST_F(IndicatorTest, TheSwitchTogglesOnPressInsideOneEdit) {
    click(20, 20);
    click(20, 20);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 2", "automate 2 0.0000", "automate 2 1.0000", "end 2", "begin 2",
                                         "automate 2 1.0000", "automate 2 0.0000", "end 2"}));
    effect.setParameter(kFlag, 1.0f);
    RecordingHost::clear();
    click(20, 20, mk::kControl);  // the default, off
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 2", "automate 2 1.0000", "automate 2 0.0000", "end 2"}));
    // A lost capture closes the edit; the release that follows is nobody's.
    RecordingHost::clear();
    press(20, 20);
    platform::releaseCapture();
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 2", "automate 2 0.0000", "automate 2 1.0000", "end 2"}));
    release(20, 20);
    EXPECT_EQ(RecordingHost::log().size(), 4u);
}

TEST_F(IndicatorTest, TheRadioWritesItsBandsCentreOrWithCtrlTheDefault) {
    click(20, 50);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 0", "automate 0 0.2500", "automate 0 0.6250", "end 0"}));
    EXPECT_EQ(effect.storedValue(kAmount), 0.625);
    paint();
    EXPECT_TRUE(as<ZDefRadio>(1)->isOn());
    EXPECT_FALSE(as<ZDefRadio>(2)->isOn());
    EXPECT_EQ(at(1, 10, 10), kGreen);  // selected: the disc
    EXPECT_EQ(at(2, 10, 10), kRed);    // not: the cross
    effect.setParameter(kAmount, 1.0f);
    paint();
    EXPECT_EQ(at(2, 10, 10), kGreen);
    RecordingHost::clear();
    click(20, 50, mk::kControl);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 0", "automate 0 1.0000", "automate 0 0.2500", "end 0"}));
}

TEST_F(IndicatorTest, RedrawOnlyWhenTheStateChangesOrAPressMarksIt) {
    EXPECT_FALSE(redrawn(0));
    EXPECT_FALSE(redrawn(1));
    effect.setParameter(kAmount, 0.6f);  // into the band of choice 2
    EXPECT_TRUE(redrawn(1));
    effect.setParameter(kAmount, 0.7f);  // still in it
    EXPECT_FALSE(redrawn(1));
    EXPECT_FALSE(redrawn(0));  // the switch's parameter did not move
    effect.setParameter(kFlag, 1.0f);
    EXPECT_TRUE(redrawn(0));
    press(20, 20);
    EXPECT_TRUE(redrawn(0));
    EXPECT_FALSE(redrawn(0));
    release(20, 20);
    EXPECT_TRUE(redrawn(0));
}

}  // namespace
}  // namespace sprinz::button_test
