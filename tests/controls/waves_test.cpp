// Wave displays: which skin lines make them, the columns of the history
// with the newest at the right, the spans held inside the wave area, the
// level lines, redrawing only on change, the fast logarithm, and the zoom
// slider with its knob, drag, ends and Ctrl-click.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/wave_display.h"
#include "feature_fixture.h"

namespace sprinz::feature_test {
namespace {

TEST(WaveLinesTest, HistoryRequiredLevelsOptionalColoursAndFontChecked) {
    FeatureEffect effect;
    const struct {
        const char* line;
        bool makes;
    } cases[] = {
        {"ZWave History Line1 Line2 red green blue", true},
        {"ZWave history Missing Level red green blue", true},  // levels missing or a long: unset
        {"ZWave History NoDouble Status red green blue", true},
        {"ZWave NoHistory Line1 Line2 red green blue", false},
        {"ZWave Missing Line1 Line2 red green blue", false},
        {"ZWave Peak Line1 Line2 red green blue", false},
        {"ZWave History Line1 Line2 red green font", false},
        {"ZWave History Line1 Line2 bigpot green blue", false},
        {"ZWave History Line1 Line2 red green", false},
        {"ZZoomWave History Line1 Line2 red green blue font grey white", true},
        {"ZZoomWave History Missing Missing red green blue font grey white", true},
        {"ZZoomWave NoHistory Line1 Line2 red green blue font grey white", false},
        {"ZZoomWave History Line1 Line2 red green blue grey grey white", false},
        {"ZZoomWave History Line1 Line2 red green blue font font white", false},
        {"ZZoomWave History Line1 Line2 red green blue font grey bigpot", false},
        {"ZZoomWave History Line1 Line2 red green blue font grey", false},
    };
    for (const auto& c : cases) EXPECT_EQ(makesControl(&effect, c.line), c.makes) << c.line;
}

TEST(FastLogTest, ExactAtPowersOfTwoAndCloseBetween) {
    const struct {
        double x, log;
        double within;
    } cases[] = {
        {1.0, 0.0, 0.0},       {2.0, 1.0, 0.0},      {0.5, -1.0, 0.0},     {1024.0, 10.0, 0.0},
        {10.0, 3.32366, 5e-6}, {100.0, 6.64819, 5e-6}, {3.0, std::log2(3.0), 0.01},
        {0.0, 0.0, 0.0},       {-4.0, 0.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(fastLog2(c.x), c.log, c.within) << c.x;
}

// Entry k of a history: an outer span from 0 up to a height that tells
// entries apart, and an inner span below the centre.
ZHistory::Entry entryFor(int k) { return ZHistory::Entry{(k % 19 + 1) / 20.0, 0.0, 0.0, -0.5}; }

class WaveTest : public FeatureFixture {
protected:
    // The first row of column x, from the top, in the colour; -1 for none.
    int firstRow(int x, std::uint32_t colour, int top, int bottom) const {
        for (int y = top; y < bottom; ++y)
            if (pixel(x, y) == colour) return y;
        return -1;
    }
};

// A 41-pixel-high wave: centre row 20, scale 20.5.
constexpr int kCentre = 20;
int rowOf(double v) { return kCentre - static_cast<int>(std::round(20.5 * v)); }

TEST_F(WaveTest, TheNewestEntriesFillTheColumnsFromTheRight) {
    for (int k = 0; k < 500; ++k) effect.history.add(entryFor(k));
    open("AddControl 1 0 0 200 41 ZWave History Line1 Line2 red green blue\r\n");
    // Column x shows entry 499 - (199 - x): entries 300 to 499.
    for (int x : {0, 1, 100, 198, 199}) {
        const int k = 300 + x;
        EXPECT_EQ(firstRow(x, kRed, 0, 41), rowOf(entryFor(k).outerUpper)) << x;
        EXPECT_EQ(pixel(x, kCentre - 1), kRed) << x;
        // Inner span from the centre line down to row 30, which it excludes.
        EXPECT_EQ(pixel(x, kCentre), kBlue) << x;  // the centre line over both
        EXPECT_EQ(pixel(x, 21), kGreen) << x;
        EXPECT_EQ(pixel(x, rowOf(-0.5) - 1), kGreen) << x;
        EXPECT_EQ(pixel(x, rowOf(-0.5)), kBlack) << x;
    }
}

TEST_F(WaveTest, AWriteIndexOfZeroTakesTheNewestFromTheLastSlot) {
    for (int k = 0; k < 10; ++k) effect.small.add(entryFor(k));
    ASSERT_EQ(effect.small.writeIndex(), 0);
    open("AddControl 1 0 0 50 41 ZWave Small Line1 Line2 red green blue\r\n");
    EXPECT_EQ(firstRow(49, kRed, 0, 41), rowOf(entryFor(9).outerUpper));
    EXPECT_EQ(firstRow(40, kRed, 0, 41), rowOf(entryFor(0).outerUpper));
    EXPECT_EQ(firstRow(39, kRed, 0, 41), -1);  // ten entries, ten columns
}

TEST_F(WaveTest, SpansStayInsideTheWaveArea) {
    effect.small.add(ZHistory::Entry{2.0, -3.0, 0.0, 0.0});
    open("AddControl 1 0 0 50 41 ZWave Small Line1 Line2 red green blue\r\n"
         "AddControl 1 0 60 241 57 ZZoomWave Small Line1 Line2 red green blue font grey white\r\n");
    EXPECT_EQ(firstRow(49, kRed, 0, 41), 0);
    EXPECT_EQ(pixel(49, 40), kRed);  // down to the wave height, excluded
    // The zoom wave's area ends above its 16-pixel strip: rows 60 to 100.
    EXPECT_EQ(firstRow(240, kRed, 60, 117), 60);
    EXPECT_EQ(pixel(240, 100), kRed);
    EXPECT_EQ(pixel(240, 101), kBlack);
}

TEST_F(WaveTest, LevelLinesAroundTheCentre) {
    const struct {
        const char* line1;
        double value;
        std::vector<int> rows;  // line rows besides the centre
    } cases[] = {
        {"Line1", 0.5, {10, 30}},  // nearest(10.25) = 10
        {"Line1", 1.5, {}},        // above 1: none
        {"Line1", -0.1, {}},
        {"Missing", 0.5, {}},  // reads as 0: on the centre line
    };
    for (const auto& c : cases) {
        effect.line1 = c.value;
        open(std::string("AddControl 1 0 0 50 41 ZWave Small ") + c.line1 + " Line2 red green blue\r\n");
        std::vector<int> rows;
        for (int y = 0; y < 41; ++y)
            if (y != kCentre && pixel(0, y) == kBlue) rows.push_back(y);
        EXPECT_EQ(rows, c.rows) << c.line1 << " " << c.value;
        EXPECT_EQ(pixel(0, kCentre), kBlue);
    }
}

TEST_F(WaveTest, RedrawsForNewEntriesAndLevelChangesBeyondAThousandth) {
    effect.line2 = 0.3;
    open("AddControl 1 0 0 50 41 ZWave Small Line1 Line2 red green blue\r\n");
    const Control& wave = control(0);
    scribble(wave);
    effect.line2 = 0.3009;
    paint();
    EXPECT_TRUE(scribbled(wave));
    effect.line2 = 0.302;
    paint();
    EXPECT_FALSE(scribbled(wave));
    scribble(wave);
    paint();
    EXPECT_TRUE(scribbled(wave));
    effect.small.add(entryFor(3));
    paint();
    EXPECT_FALSE(scribbled(wave));
}

class ZoomWaveTest : public WaveTest {
protected:
    // 241 wide: a track of 200. The strip is rows 41 to 56 of 57.
    void SetUp() override {
        WaveTest::SetUp();
        open("AddControl 1 0 0 241 57 ZZoomWave Small Line1 Line2 red green blue font grey white\r\n");
        zoom = as<ZZoomWave>(0);
    }
    ZZoomWave* zoom = nullptr;
};

TEST_F(ZoomWaveTest, TheKnobSitsWhereTheZoomPutsIt) {
    EXPECT_FLOAT_EQ(zoom->zoomFactor(), 1.0f);
    EXPECT_STREQ(zoom->label(), "1.00x");
    EXPECT_EQ(zoom->knob().left, 101);
    const struct {
        float zoom;
        int left;
        const char* label;
    } cases[] = {{0.1f, 1, "0.10x"}, {10.0f, 201, "10.00x"}, {1.0f, 101, "1.00x"}};
    for (const auto& c : cases) {
        zoom->setZoom(c.zoom);
        EXPECT_EQ(zoom->knob().left, c.left) << c.zoom;
        EXPECT_EQ(zoom->knob().right, c.left + 39) << c.zoom;
        EXPECT_EQ(zoom->knob().top, 42);
        EXPECT_EQ(zoom->knob().bottom, 56);
        EXPECT_STREQ(zoom->label(), c.label);
    }
    paint();
    EXPECT_EQ(pixel(101, 42), kGrey);
    EXPECT_EQ(pixel(139, 55), kGrey);
    EXPECT_EQ(pixel(100, 42), kBlack);
    EXPECT_EQ(pixel(140, 42), kBlack);
    EXPECT_EQ(pixel(101, 56), kBlack);
}

TEST_F(ZoomWaveTest, DraggingFollowsThePointerAndStopsAtTheEnds) {
    press(120, 48);  // the knob's centre to x = 120: zoom 1
    EXPECT_EQ(window->capturedIndex(), 0);
    EXPECT_EQ(zoom->sliderState(), ZZoomWave::kDragging);
    EXPECT_NEAR(zoom->zoomFactor(), 1.0f, 1e-6);
    paint();
    EXPECT_EQ(pixel(101, 42), 0xFFFFFFu);  // active while held
    const struct {
        int x, y;
        float zoom;
    } moves[] = {{170, 10, 3.16228f}, {-50, 48, 0.1f}, {20, 48, 0.1f}, {500, 0, 10.0f}, {220, 48, 10.0f}};
    for (const auto& m : moves) {
        move(m.x, m.y);
        EXPECT_NEAR(zoom->zoomFactor(), m.zoom, 1e-4) << m.x;
    }
    release(0, 0);
    EXPECT_EQ(zoom->sliderState(), ZZoomWave::kIdle);
    EXPECT_EQ(window->capturedIndex(), -1);
    move(120, 48);  // no longer held
    EXPECT_FLOAT_EQ(zoom->zoomFactor(), 10.0f);
    paint();
    EXPECT_EQ(pixel(201, 42), kGrey);
}

TEST_F(ZoomWaveTest, CtrlClickReturnsToOneAndTheWaveAreaIgnoresPresses) {
    zoom->setZoom(5.0f);
    press(30, 48, platform::mk::kControl);
    EXPECT_EQ(zoom->sliderState(), ZZoomWave::kResetByCtrl);
    EXPECT_FLOAT_EQ(zoom->zoomFactor(), 1.0f);
    move(200, 48);  // a reset is no drag
    EXPECT_FLOAT_EQ(zoom->zoomFactor(), 1.0f);
    release(200, 48);
    EXPECT_EQ(zoom->sliderState(), ZZoomWave::kIdle);
    EXPECT_EQ(window->capturedIndex(), -1);
    for (int y : {0, 40}) {  // above the strip
        press(30, y);
        EXPECT_EQ(window->capturedIndex(), -1) << y;
        EXPECT_FLOAT_EQ(zoom->zoomFactor(), 1.0f) << y;
        release(30, y);
    }
    // Right and bottom edges belong to the control but not to the strip.
    press(241, 48);
    EXPECT_EQ(window->capturedIndex(), -1);
    release(241, 48);
    press(30, 57);
    EXPECT_EQ(window->capturedIndex(), -1);
    release(30, 57);
}

TEST_F(ZoomWaveTest, LosingTheCaptureStopsTheDrag) {
    press(120, 48);
    platform::releaseCapture();
    EXPECT_EQ(zoom->sliderState(), ZZoomWave::kIdle);
    move(200, 48);
    EXPECT_NEAR(zoom->zoomFactor(), 1.0f, 1e-6);
}

TEST_F(ZoomWaveTest, TheZoomScalesSpansAndLevelLines) {
    effect.small.add(ZHistory::Entry{0.25, 0.0, 0.0, 0.0});
    effect.line1 = 0.2;
    const struct {
        float zoom;
        int top;                // of the outer span in the last column
        std::vector<int> rows;  // level lines besides the centre
    } cases[] = {
        {1.0f, 20 - 5, {16, 24}},  // nearest(0.25 x 20.5) = 5, nearest(0.2 x 20.5) = 4
        {2.0f, 20 - 10, {12, 28}},
        {4.0f, 0, {4, 36}},  // the span held at the top
        {5.0f, 0, {}},       // m = nearest(20.5) = 21 is not below the scale
    };
    for (const auto& c : cases) {
        zoom->setZoom(c.zoom);
        paint();
        EXPECT_EQ(firstRow(240, kRed, 0, 41), c.top) << c.zoom;
        std::vector<int> rows;
        for (int y = 0; y < 41; ++y)
            if (y != kCentre && pixel(0, y) == kBlue) rows.push_back(y);
        EXPECT_EQ(rows, c.rows) << c.zoom;
    }
}

}  // namespace
}  // namespace sprinz::feature_test
