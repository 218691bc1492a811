// The self-drawn pots: which skin lines make one, where the dot and the
// pointer line point, when they redraw, and what the host hears.
#include <gtest/gtest.h>

#include <cmath>

#include "button_fixture.h"
#include "controls/drawn_pot.h"

namespace sprinz::button_test {
namespace {

namespace mk = platform::mk;

TEST(DrawnPotLines, FourArgumentsAParameterAndThreeColours) {
    ButtonEffect effect;
    const struct {
        const char* arguments;
        int made;
    } cases[] = {
        {"\"Amount\" red green blue", 1},
        {"\"amount\" RED green blue", 1},  // names in any case
        {"\"Amount\" red green", 0},
        {"\"Amount\" red green blue grey", 0},
        {"\"Nothing\" red green blue", 0},
        {"\"Amount\" red green font", 0},  // a font is no colour
        {"\"Amount\" two green blue", 0},  // nor a picture
        {"\"Amount\" red missing blue", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controlsMade(&effect, std::string("AddControl 1 10 10 40 40 ZDefPot ") + c.arguments + "\r\n"),
                  c.made)
            << c.arguments;
}

TEST(DrawnPotAngles, TurnClockwiseFromTheLowerLeftThroughTheTop) {
    const double s = std::sqrt(0.5) * 10.0;
    const struct {
        double v, x, y;
    } cases[] = {{0.0, -s, s}, {0.5, 0.0, -10.0}, {1.0, s, s}, {1.0 / 6.0, -10.0, 0.0}, {2.0, s, s}};
    for (const auto& c : cases) {
        const DrawnPot::Point p = DrawnPot::pointAt(20.0, 30.0, c.v, 10.0);
        EXPECT_NEAR(p.x, 20.0 + c.x, 1e-9) << c.v;
        EXPECT_NEAR(p.y, 30.0 + c.y, 1e-9) << c.v;
    }
}

class DrawnPotTest : public ButtonTest {
protected:
    void SetUp() override {
        ButtonTest::SetUp();
        // Pointer red, body green, pressed body blue; a square one and a wide one.
        open("AddControl 1 10 10 40 40 ZDefPot \"Amount\" red green blue\r\n"
             "AddControl 1 80 10 60 40 ZDefPot \"Steps\" red green blue\r\n");
        pot = as<ZDefPot>(0);
        ASSERT_NE(pot, nullptr);
    }
    ZDefPot* pot = nullptr;
};

TEST_F(DrawnPotTest, RingBodyAndDotOfAFortyPixelPot) {
    EXPECT_EQ(pot->radius(), 20.0);
    effect.setParameter(kAmount, 0.5f);
    paint();
    const DrawnPot::Point dot = pot->dotCentre(0.5);
    EXPECT_NEAR(dot.x, 20.0, 1e-9);
    EXPECT_NEAR(dot.y, 20.0 - 12.6, 1e-9);
    EXPECT_EQ(at(0, 20, 7), kRed);     // the dot, straight above the centre
    EXPECT_EQ(at(0, 20, 28), kGreen);  // the body, radius 18
    EXPECT_EQ(at(0, 20, 38), kRed);    // the ring between 18 and 20
    EXPECT_EQ(at(0, 0, 0), 0u);        // outside the ring the page shows
    // At 0 the dot sits lower left and the top is body.
    effect.setParameter(kAmount, 0.0f);
    paint();
    const DrawnPot::Point low = pot->dotCentre(0.0);
    EXPECT_EQ(at(0, static_cast<int>(low.x), static_cast<int>(low.y)), kRed);
    EXPECT_EQ(at(0, 20, 7), kGreen);
}

TEST_F(DrawnPotTest, AWidePotTakesTheShorterSideAndStaysCentred) {
    const DrawnPot& wide = *as<DrawnPot>(1);
    EXPECT_EQ(wide.centreX(), 30.0);
    EXPECT_EQ(wide.centreY(), 20.0);
    EXPECT_EQ(wide.radius(), 20.0);
    EXPECT_EQ(at(1, 30, 38), kRed);
    EXPECT_EQ(at(1, 5, 20), 0u);
}

TEST_F(DrawnPotTest, RedrawsForChangesBeyondAThousandthAndForThePress) {
    effect.setParameter(kAmount, 0.5f);
    paint();
    EXPECT_FALSE(redrawn(0));
    effect.setParameter(kAmount, 0.5005f);
    EXPECT_FALSE(redrawn(0));
    effect.setParameter(kAmount, 0.503f);
    EXPECT_TRUE(redrawn(0));
    // Pressing without moving shows the pressed body; releasing the body.
    press(30, 45);
    EXPECT_TRUE(redrawn(0));
    EXPECT_EQ(at(0, 20, 28), kBlue);
    release(30, 45);
    paint();
    EXPECT_EQ(at(0, 20, 28), kGreen);
}

TEST_F(DrawnPotTest, TheImagePotsGestureWithItsHostCalls) {
    effect.setParameter(kAmount, 0.5f);
    RecordingHost::clear();
    press(30, 30);
    move(30, 20);
    move(30, 10, mk::kShift);  // a tenth of the rate
    release(30, 10);
    EXPECT_EQ(RecordingHost::log(),
              (Log{"begin 0", "automate 0 0.5000", "automate 0 0.6000", "automate 0 0.6100", "end 0"}));
    RecordingHost::clear();
    press(30, 30, mk::kControl);
    move(30, 0);
    release(30, 0);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 0", "automate 0 0.6100", "automate 0 0.2500", "end 0"}));
    // A lost capture ends the drag once.
    RecordingHost::clear();
    press(30, 30);
    platform::releaseCapture();
    move(30, 0);
    release(30, 0);
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 0", "automate 0 0.2500", "end 0"}));
    EXPECT_NEAR(effect.storedValue(kAmount), 0.25, 1e-9);
}

// The dial, as a composite places it: no skin line of its own.
TEST(Dial, ABodyDiscWithAPointerLineFromTheCentre) {
    ButtonEffect effect;
    const Colour pointer{255, 0, 0, 255}, body{0, 255, 0, 255}, pressedBody{0, 0, 255, 255};
    ZDial dial(&effect, kAmount, pointer, body, pressedBody);
    dial.place(1, 0, 0, 40, 40);
    dial.reset();
    Canvas canvas(nullptr, 40, 40);
    auto pixel = [&](int x, int y) { return canvas.pixels()[y * 40 + x] & 0xFFFFFFu; };
    effect.setParameter(kAmount, 0.5f);
    canvas.setClip(0, 0, 40, 40);
    dial.drawFull(canvas);
    dial.paint(canvas);
    EXPECT_EQ(pixel(20, 38), kGreen);  // the body fills the whole radius
    EXPECT_NE(pixel(20, 5), kGreen);   // the line, straight up
    EXPECT_EQ(pixel(2, 2), 0u);       // outside the body
    effect.setParameter(kAmount, 0.0f);
    dial.paint(canvas);
    EXPECT_EQ(pixel(20, 5), kGreen);
    EXPECT_NE(pixel(12, 27), kGreen);  // now towards the lower left
    RecordingHost::clear();
    EXPECT_TRUE(dial.leftDown(false, false, 20, 20));
    dial.paint(canvas);
    EXPECT_EQ(pixel(20, 38), kBlue);
    dial.cancelCapture();
    EXPECT_EQ(RecordingHost::log(), (Log{"begin 0", "automate 0 0.0000", "end 0"}));
}

}  // namespace
}  // namespace sprinz::button_test
