// The button panels: a caption above and below a round button that holds
// its parameter at 1 while pressed (ZKnobButton) or runs a command when
// released (ZKnobCommand); the panel passes the press and its capture on.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "controls/circular_button.h"
#include "controls/composite.h"

namespace sprinz::button_test {
namespace {

// 60 x 80 with a 12-pixel font: the button is (0, 19)-(60, 61) of the
// panel, a disc of radius 21 around (40, 50) of the window.
const std::string kPanels =
    "AddControl 1  10 10 60 80 ZKnobButton \"Amount\" \"Go\" font red green blue\r\n"
    "AddControl 1 100 10 60 80 ZKnobCommand \"shuffle\" \"Mix it\" font red green blue\r\n";

TEST(KnobButtonFactory, ArgumentCountsNamesAndResourceTypes) {
    ButtonEffect effect;
    const struct {
        const char* line;
        int made;
    } cases[] = {
        {"AddControl 1 0 0 60 80 ZKnobButton \"Flag\" \"Go\" font red green blue\r\n", 1},
        {"AddControl 1 0 0 60 80 zknobbutton \"flag\" \"Go\" font red green blue\r\n", 1},
        {"AddControl 1 0 0 60 80 ZKnobButton \"Flag\" \"Go\" font red green\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobButton \"Flag\" \"Go\" font red green blue blue\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobButton \"None\" \"Go\" font red green blue\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobButton \"Flag\" \"Go\" red red green blue\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobButton \"Flag\" \"Go\" font two green blue\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobCommand \"Clear\" \"Go\" font red green blue\r\n", 1},
        {"AddControl 1 0 0 60 80 ZKnobCommand \"SHUFFLE\" \"Go\" font red green blue\r\n", 1},
        {"AddControl 1 0 0 60 80 ZKnobCommand \"Amount\" \"Go\" font red green blue\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobCommand \"Clear\" \"Go\" font red green\r\n", 0},
        {"AddControl 1 0 0 60 80 ZKnobCommand \"Clear\" \"Go\" font red font blue\r\n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(controlsMade(&effect, c.line), c.made) << c.line;
    // An effect without commands gets no command panel.
    editor_test::Plugin sprinz;
    EXPECT_EQ(controlsMade(&sprinz.granular(), "AddControl 1 0 0 60 80 ZKnobCommand \"Clear\" \"Go\" font red green "
                                               "blue\r\n"),
              0);
}

class KnobButtonTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        open(kPanels);
    }
    CompositeControl& panel(int i) { return *as<CompositeControl>(i); }
};

TEST_F(KnobButtonTest, CaptionsAboveAndBelowARoundButtonInTheMiddleStrip) {
    for (int i : {0, 1}) {
        CompositeControl& p = panel(i);
        ASSERT_EQ(p.children().size(), 3u);
        const char* caption = i == 0 ? "Go" : "Mix it";
        EXPECT_EQ(dynamic_cast<CompositeLabel&>(*p.children()[0]).text(), caption);
        EXPECT_EQ(dynamic_cast<CompositeLabel&>(*p.children()[2]).text(), caption);
        const Control& b = *p.children()[1];
        EXPECT_EQ((std::vector<int>{b.x() - p.x(), b.y() - p.y(), b.width(), b.height()}),
                  (std::vector<int>{0, 19, 60, 42}));
        EXPECT_DOUBLE_EQ(dynamic_cast<const CircularButton&>(b).radius(), 21.0);
        // The outer ring, the inner disc unlit, the frame strip above.
        EXPECT_EQ(pixel(p.x() + 30, 31), kRed) << i;
        EXPECT_EQ(pixel(p.x() + 30, 50), kGreen) << i;
        EXPECT_EQ(pixel(p.x() + 1, 11), kRed) << i;
        EXPECT_EQ(pixel(p.x() + 2, 12), kGreen) << i;
    }
}

TEST_F(KnobButtonTest, TheMomentaryButtonHoldsItsParameterAtOneWhilePressed) {
    press(40, 50);
    EXPECT_EQ(window->capturedIndex(), 0);
    EXPECT_EQ(effect.storedValue(kAmount), 1.0);
    paint();
    EXPECT_EQ(pixel(40, 50), kBlue);
    move(300, 300);
    release(300, 300);
    paint();
    EXPECT_EQ(effect.storedValue(kAmount), 0.0);
    EXPECT_EQ(pixel(40, 50), kGreen);
    EXPECT_EQ(RecordingHost::log(), (Log{"automate 0 0.2500", "automate 0 1.0000", "automate 0 1.0000",
                                         "automate 0 0.0000"}));
    EXPECT_EQ(window->capturedIndex(), -1);
    // The host's 0.7 lights it without a press; an unchanged value redraws nothing.
    effect.setParameter(kAmount, 0.7f);
    paint();
    EXPECT_EQ(pixel(40, 50), kBlue);
    canvas().fillRect(40, 50, 1, 1, Colour{1, 2, 3, 255});
    paint();
    EXPECT_EQ(pixel(40, 50), 0x010203u);
}

TEST_F(KnobButtonTest, LosingTheCaptureReleasesTheMomentaryButton) {
    press(40, 50);
    platform::setFocus(host.handle());
    EXPECT_EQ(effect.storedValue(kAmount), 0.0);
    EXPECT_EQ(panel(0).capturedChild(), -1);
    EXPECT_EQ(RecordingHost::log().size(), 4u);
    platform::releaseCapture();
}

TEST_F(KnobButtonTest, TheCommandButtonRunsOnReleaseWithTheFlagsOfPressAndRelease) {
    press(130, 50, platform::mk::kShift);
    paint();
    EXPECT_EQ(pixel(130, 50), kBlue);
    EXPECT_TRUE(RecordingHost::log().empty());
    release(130, 50, platform::mk::kControl);
    paint();
    EXPECT_EQ(pixel(130, 50), kGreen);
    EXPECT_EQ(RecordingHost::log(), (Log{"command 1 shift ctrl"}));
    // A press whose capture is lost runs nothing.
    RecordingHost::clear();
    press(130, 50);
    platform::setFocus(host.handle());
    release(130, 50);
    paint();
    EXPECT_TRUE(RecordingHost::log().empty());
    EXPECT_EQ(pixel(130, 50), kGreen);
    platform::releaseCapture();
}

}  // namespace
}  // namespace sprinz::button_test
