// ZTextCommand and ZImgCommand: their skin lines against the effect's
// commands, the command with the modifiers of press and release, a lost
// capture, and their looks.
#include <gtest/gtest.h>

#include "button_fixture.h"
#include "controls/command_button.h"

namespace sprinz::button_test {
namespace {

namespace mk = platform::mk;
namespace wm = platform::wm;

TEST(CommandLines, ArgumentsCommandsAndResources) {
    ButtonEffect effect;
    const struct {
        const char* line;
        int made;
    } cases[] = {
        {"ZTextCommand \"Clear\" \"Clear all\" font grey green blue", 1},
        {"ZTextCommand \"SHUFFLE\" \"Mix\" font grey green blue", 1},
        {"ZTextCommand \"Nothing\" \"Mix\" font grey green blue", 0},
        {"ZTextCommand \"Amount\" \"Mix\" font grey green blue", 0},  // a parameter is no command
        {"ZTextCommand \"Clear\" \"Mix\" font grey green", 0},
        {"ZTextCommand \"Clear\" \"Mix\" font grey green blue red", 0},
        {"ZTextCommand \"Clear\" \"Mix\" grey grey green blue", 0},
        {"ZTextCommand \"Clear\" \"Mix\" font grey green two", 0},
        {"ZImgCommand \"Clear\" two", 1},
        {"ZImgCommand \"shuffle\" two", 1},
        {"ZImgCommand \"Nothing\" two", 0},
        {"ZImgCommand \"Clear\" red", 0},
        {"ZImgCommand \"Clear\" missing", 0},
        {"ZImgCommand \"Clear\"", 0},
        {"ZImgCommand \"Clear\" two two", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controlsMade(&effect, std::string("AddControl 1 10 10 100 21 ") + c.line + "\r\n"), c.made)
            << c.line;
}

TEST(CommandLines, TheGranularEffectHasNoCommands) {
    editor_test::Plugin plugin;
    ASSERT_NE(plugin.effect(), nullptr);
    PluginBase* effect = &plugin.granular();
    EXPECT_TRUE(effect->commands().empty());
    EXPECT_EQ(controlsMade(effect, "AddControl 1 10 10 100 21 ZTextCommand \"Clear\" \"Clear\" font grey green blue\r\n"), 0);
    EXPECT_EQ(controlsMade(effect, "AddControl 1 10 10 100 21 ZImgCommand \"Clear\" two\r\n"), 0);
}

class CommandTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Frame grey, normal green, pressed blue; pictures of 100 x 21.
        open("AddResource one PngResource PNG_FILE VP_HIGHQUAL 100 21 1\r\n"
             "AddControl 1 10 10 60 20 ZTextCommand \"Clear\" \"Clear\" font grey green blue\r\n"
             "AddControl 1 10 40 100 21 ZImgCommand \"Shuffle\" two\r\n"
             "AddControl 1 10 70 100 21 ZImgCommand \"Shuffle\" one\r\n");
    }
    std::vector<std::uint32_t> frame(int n) const {
        return editor_test::potPicture(strip("two"), n, nullptr, 0, 0);
    }
};

TEST_F(CommandTest, TheReleaseRunsTheCommandWithTheModifiersOfBoth) {
    const struct {
        platform::WParam pressKeys, releaseKeys;
        int x, y;
        const char* ran;
    } cases[] = {
        {0, 0, 20, 20, "command 0"},
        {mk::kShift, 0, 20, 20, "command 0 shift"},
        {0, mk::kControl, 20, 20, "command 0 ctrl"},
        {mk::kShift, mk::kControl, 20, 20, "command 0 shift ctrl"},
        {0, 0, 20, 50, "command 1"},
    };
    for (const auto& c : cases) {
        RecordingHost::clear();
        press(c.x, c.y, c.pressKeys);
        EXPECT_TRUE(RecordingHost::log().empty()) << c.ran;  // nothing runs on the press
        move(150, 95);
        release(150, 95, c.releaseKeys);  // wherever the pointer is now
        EXPECT_EQ(RecordingHost::log(), Log{c.ran});
    }
}

TEST_F(CommandTest, ALostCaptureRunsNothing) {
    press(20, 20);
    platform::releaseCapture();
    EXPECT_FALSE(as<ZTextCommand>(0)->pressed());
    mouse(wm::kRButtonDown, 20, 20, mk::kRButton);
    mouse(wm::kRButtonUp, 20, 20);
    release(20, 20);
    EXPECT_TRUE(RecordingHost::log().empty());
}

TEST_F(CommandTest, TheCaptionBoxShowsThePressAndRedrawsForNothingElse) {
    EXPECT_EQ(at(0, 1, 1), kGrey);
    EXPECT_EQ(at(0, 2, 2), kGreen);
    press(20, 20);
    paint();
    EXPECT_EQ(at(0, 2, 2), kBlue);
    EXPECT_EQ(at(0, 1, 1), kGrey);
    release(20, 20);
    paint();
    EXPECT_EQ(at(0, 2, 2), kGreen);
    effect.setParameter(kAmount, 0.9f);
    EXPECT_FALSE(redrawn(0));
    EXPECT_FALSE(redrawn(1));
}

TEST_F(CommandTest, ThePictureShowsFrameOneWhilePressedWhenItHasOne) {
    EXPECT_EQ(pixelsOf(control(1)), frame(0));
    EXPECT_NE(frame(0), frame(1));
    press(20, 50);
    paint();
    EXPECT_EQ(pixelsOf(control(1)), frame(1));
    release(20, 50);
    paint();
    EXPECT_EQ(pixelsOf(control(1)), frame(0));
    // A picture of one frame shows it pressed too.
    press(20, 80);
    paint();
    EXPECT_EQ(pixelsOf(control(2)), frame(0));
    release(20, 80);
}

}  // namespace
}  // namespace sprinz::button_test
