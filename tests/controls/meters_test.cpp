// Meters and peak read-outs: which skin lines make them, the frame and
// segment arithmetic, the segments' places, the decibel text, the click
// that clears a held peak, and redrawing only on change.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "controls/feature_text.h"
#include "controls/image_meter.h"
#include "controls/peak_display.h"
#include "controls/segment_meter.h"
#include "feature_fixture.h"

namespace sprinz::feature_test {
namespace {

struct LineCase {
    const char* line;
    bool makes;
};

void expectLines(FeatureEffect& effect, const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) EXPECT_EQ(makesControl(&effect, c.line), c.makes) << c.line;
}

TEST(MeterLinesTest, ImageMeters) {
    FeatureEffect effect;
    expectLines(effect, {
                            {"ZImgMeter Level 1 0 bigpot", true},
                            {"ZImgMeter LEVEL 0.5 -Inf bigpot", true},  // names in any case
                            {"ZImgMeter NoLong 1 0 bigpot", true},      // a null pointer shows frame 0
                            {"ZImgMeter Level inf 0 bigpot", true},
                            {"ZImgMeter Level 0 0 bigpot", false},  // scale must be above 0
                            {"ZImgMeter Level -1 0 bigpot", false},
                            {"ZImgMeter Level -Inf 0 bigpot", false},
                            {"ZImgMeter Level x 0 bigpot", false},
                            {"ZImgMeter Peak 1 0 bigpot", false},  // a double
                            {"ZImgMeter Missing 1 0 bigpot", false},
                            {"ZImgMeter Level 1 0 red", false},  // a colour, not a picture
                            {"ZImgMeter Level 1 bigpot", false},
                            {"ZImgMeter Level 1 0 bigpot extra", false},
                            {"ZImgFracMeter Fraction bigpot", true},
                            {"ZImgFracMeter NoDouble bigpot", true},
                            {"ZImgFracMeter Level bigpot", false},  // first of the name is a long
                            {"ZImgFracMeter Fraction font", false},
                            {"ZImgFracMeter Fraction", false},
                        });
}

TEST(MeterLinesTest, SegmentMeters) {
    FeatureEffect effect;
    expectLines(effect, {
                            {"ZDefMeter Level LeftToRight grey green red", true},
                            {"ZDefMeter Level Sideways grey green red", true},  // any other word: left to right
                            {"ZDefMeter NoLong LeftToRight grey green red", false},
                            {"ZDefMeter Fraction LeftToRight grey green red", false},
                            {"ZDefMeter Level LeftToRight grey green font", false},
                            {"ZDefMeter Level LeftToRight bigpot green red", false},
                            {"ZDefMeter Level LeftToRight grey green", false},
                            {"ZDefFracMeter Fraction BottomToTop grey green red", true},
                            {"ZDefFracMeter NoDouble BottomToTop grey green red", false},
                            {"ZDefFracMeter Level BottomToTop grey green red", false},
                            {"ZDefFracMeter Fraction BottomToTop grey font red", false},
                            {"ZDefFracMeter Fraction BottomToTop grey green red red", false},
                        });
}

TEST(MeterLinesTest, PeakAndTextReadOuts) {
    FeatureEffect effect;
    expectLines(effect, {
                            {"ZDefPeak Peak grey green red font bigfont", true},
                            {"ZDefPeak NoDouble grey green red font bigfont", false},
                            {"ZDefPeak Level grey green red font bigfont", false},
                            {"ZDefPeak Peak font green red font bigfont", false},
                            {"ZDefPeak Peak grey green red font red", false},
                            {"ZDefPeak Peak grey green red font", false},
                            {"ZTextPeak Peak font bigfont", true},
                            {"ZTextPeak NoDouble font bigfont", false},
                            {"ZTextPeak Status font bigfont", false},
                            {"ZTextPeak Peak font grey", false},
                            {"ZTextPeak Peak font", false},
                            {"ZFeatureText Status font", true},
                            {"ZFeatureText NoText font", false},
                            {"ZFeatureText Peak font", false},
                            {"ZFeatureText Status bigpot", false},
                            {"ZFeatureText Status font font", false},
                        });
}

TEST(ImageMeterTest, FramesFromTheFeaturesValue) {
    FeatureEffect effect;
    const struct {
        double scale, offset;
        std::int32_t value;
        int frame;
    } cases[] = {
        {1, 0, -2, 0},   {1, 0, 500, 90}, {1, 0, 45, 45},
        {0.5, 0, 9, 5},  // 4.5 + 0.5, towards zero
        {1, 0.4, 3, 3},  {1, -0.6, 3, 2},
        {1, HUGE_VAL, 0, 90}, {1, -HUGE_VAL, 5, 0},
        {HUGE_VAL, 0, 0, 0},  // zero times infinity
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZImgMeter::frameFor(c.value, c.scale, c.offset, 91), c.frame)
            << c.value << " x " << c.scale << " + " << c.offset;
    }
    const struct {
        double value;
        int frame;
    } fractions[] = {{0.5, 45}, {0.999, 89}, {1.0, 90}, {1.5, 90}, {-1.0, 0},
                     {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : fractions) EXPECT_EQ(ZImgFracMeter::frameFor(c.value, 91), c.frame) << c.value;
}

class MeterTest : public FeatureFixture {};

TEST_F(MeterTest, ImageMetersDrawTheirFrameOnlyWhenItChanges) {
    open("AddControl 1 10 10 42 44 ZImgMeter Level 1 0 bigpot\r\n"
         "AddControl 1 60 10 42 44 ZImgFracMeter Fraction bigpot\r\n"
         "AddControl 1 110 10 42 44 ZImgMeter NoLong 1 0 bigpot\r\n"
         "AddControl 1 160 10 42 44 ZImgFracMeter NoDouble bigpot\r\n");
    const ZImageResource& pot = strip("bigpot");
    effect.level = 30;
    effect.fraction = 0.5;
    paint();
    EXPECT_EQ(as<ImageMeter>(0)->lastFrame(), 30);
    EXPECT_EQ(as<ImageMeter>(1)->lastFrame(), 45);
    EXPECT_EQ(as<ImageMeter>(2)->lastFrame(), 0);
    EXPECT_EQ(as<ImageMeter>(3)->lastFrame(), 0);
    EXPECT_EQ(pixelsOf(control(0)), editor_test::potPicture(pot, 30, nullptr, 0, 0));

    scribble(control(0));
    scribble(control(1));
    paint();
    EXPECT_TRUE(scribbled(control(0)));
    EXPECT_TRUE(scribbled(control(1)));
    effect.level = 31;
    paint();
    EXPECT_FALSE(scribbled(control(0)));
    EXPECT_TRUE(scribbled(control(1)));
    EXPECT_EQ(pixelsOf(control(0)), editor_test::potPicture(pot, 31, nullptr, 0, 0));
    // Composing the page again draws every meter.
    window->setPage(1);
    paint();
    EXPECT_FALSE(scribbled(control(1)));
}

// Which segments are lit, as 'x' (on colour) and '.' (off colour), read at
// each segment's inside; '?' for anything else.
std::string segmentsShown(const FeatureFixture& f, const SegmentMeter& m, bool vertical) {
    std::string out;
    for (int i = 0; i < m.segments(); ++i) {
        const int x = m.x() + (vertical ? m.width() / 2 : 5 * i + 1);
        const int y = m.y() + (vertical ? 5 * i + 1 : m.height() / 2);
        const std::uint32_t p = f.pixel(x, y);
        out += p == kRed ? 'x' : p == kGreen ? '.' : '?';
    }
    return out;
}

TEST_F(MeterTest, SegmentsLightFromTheirDirection) {
    const struct {
        const char* type;
        const char* feature;
        const char* direction;
        int width, height;
        std::int32_t level;
        double fraction;
        const char* shown;
    } cases[] = {
        {"ZDefMeter", "Level", "LeftToRight", 49, 8, 3, 0, "xxx......."},
        {"ZDefMeter", "Level", "RightToLeft", 49, 8, 3, 0, ".......xxx"},
        {"ZDefMeter", "Level", "righttoleft", 49, 8, 3, 0, ".......xxx"},
        {"ZDefMeter", "Level", "TopToBottom", 8, 49, 3, 0, "xxx......."},
        {"ZDefMeter", "Level", "BottomToTop", 8, 49, 3, 0, ".......xxx"},
        {"ZDefMeter", "Level", "Up", 49, 8, 3, 0, "xxx......."},
        {"ZDefMeter", "Level", "LeftToRight", 48, 8, 3, 0, "xxx......"},  // (48 + 1) / 5 = 9
        {"ZDefMeter", "Level", "LeftToRight", 49, 8, 12, 0, "xxxxxxxxxx"},
        {"ZDefMeter", "Level", "RightToLeft", 49, 8, -1, 0, ".........."},
        {"ZDefFracMeter", "Fraction", "LeftToRight", 49, 8, 0, 0.25, "xxx......."},  // 2.5 + 0.5
        {"ZDefFracMeter", "Fraction", "LeftToRight", 49, 8, 0, 0.24, "xx........"},
        {"ZDefFracMeter", "Fraction", "BottomToTop", 8, 49, 0, 1.7, "xxxxxxxxxx"},
        {"ZDefFracMeter", "Fraction", "LeftToRight", 49, 8, 0, std::nan(""), ".........."},
    };
    for (const auto& c : cases) {
        effect.level = c.level;
        effect.fraction = c.fraction;
        open("AddControl 1 10 10 " + std::to_string(c.width) + " " + std::to_string(c.height) + " " + c.type +
             " " + c.feature + " " + c.direction + " grey green red\r\n");
        const bool vertical = c.height > c.width;
        EXPECT_EQ(segmentsShown(*this, *as<SegmentMeter>(0), vertical), c.shown)
            << c.type << " " << c.direction << " " << c.width << "x" << c.height;
    }
}

TEST_F(MeterTest, ASegmentIsFourPixelsFramedWithTheGapLeftAlone) {
    effect.level = 1;
    open("AddControl 1 10 10 49 8 ZDefMeter Level LeftToRight grey green red\r\n"
         "AddControl 1 100 10 8 49 ZDefMeter Level BottomToTop grey green red\r\n");
    // Along x at y = 10 + 4: segment 0 lit, segment 1 off, the gap between.
    const std::uint32_t across[] = {kGrey, kRed, kRed, kGrey, kBlack, kGrey, kGreen, kGreen, kGrey, kBlack};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pixel(10 + i, 14), across[i]) << i;
    // The frame runs the full other side: rows 10 and 17, not 18.
    EXPECT_EQ(pixel(11, 10), kGrey);
    EXPECT_EQ(pixel(11, 17), kGrey);
    EXPECT_EQ(pixel(11, 18), kBlack);
    EXPECT_EQ(pixel(58, 14), kGrey);  // the last segment ends at the right edge
    // Vertical: segment 9 (lit from the bottom) at rows 55 to 58.
    const std::uint32_t down[] = {kGrey, kRed, kRed, kGrey, kBlack};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pixel(104, 55 + i), down[i]) << i;
    EXPECT_EQ(pixel(104, 51), kGreen);
}

TEST_F(MeterTest, SegmentMetersRedrawOnlyWhenTheLitCountChanges) {
    effect.level = 2;
    open("AddControl 1 10 10 49 8 ZDefMeter Level LeftToRight grey green red\r\n"
         "AddControl 1 10 30 49 8 ZDefFracMeter Fraction LeftToRight grey green red\r\n");
    const Control& meter = control(0);
    const Control& frac = control(1);
    scribble(meter);
    scribble(frac);
    effect.fraction = 0.04;  // still no segment lit
    paint();
    EXPECT_TRUE(scribbled(meter));
    EXPECT_TRUE(scribbled(frac));
    effect.level = 3;
    effect.fraction = 0.06;
    paint();
    EXPECT_EQ(segmentsShown(*this, *as<SegmentMeter>(0), false), "xxx.......");
    EXPECT_EQ(segmentsShown(*this, *as<SegmentMeter>(1), false), "x.........");
    scribble(meter);
    window->setPage(1);
    paint();
    EXPECT_EQ(segmentsShown(*this, *as<SegmentMeter>(0), false), "xxx.......");
}

TEST(PeakReadingTest, DecibelsWithOneDecimalAndOverAboveZero) {
    const struct {
        double amplitude;
        const char* text;
        bool over;
    } cases[] = {
        {0.5, "Peak: -6.0 dB", false}, {1.5, "Peak: 3.5 dB", true},  {1.0, "Peak: 0.0 dB", false},
        {0.0, "Peak: -Inf dB", false}, {HUGE_VAL, "Peak: Inf dB", true}, {1e-6, "Peak: -120.0 dB", false},
    };
    for (const auto& c : cases) {
        const PeakDisplay::Reading r = PeakDisplay::readingFor(c.amplitude);
        EXPECT_STREQ(r.text, c.text) << c.amplitude;
        EXPECT_EQ(r.over, c.over) << c.amplitude;
    }
}

class PeakTest : public FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        open("AddControl 1 10 10 120 20 ZDefPeak Peak grey green red font bigfont\r\n"
             "AddControl 1 10 40 120 20 ZTextPeak Peak font bigfont\r\n");
    }
    const PeakDisplay& boxed() { return *as<PeakDisplay>(0); }
    const PeakDisplay& plain() { return *as<PeakDisplay>(1); }
};

TEST_F(PeakTest, TheTextFontAndBoxFollowThePeak) {
    const struct {
        double peak;
        const char* text;
        bool over;
        std::uint32_t inside;
    } cases[] = {
        {0.5, "Peak: -6.0 dB", false, kGreen},
        {1.5, "Peak: 3.5 dB", true, kRed},
        {0.0000005, "Peak: -Inf dB", false, kGreen},  // below a millionth is silence
        {std::nan(""), "Peak: -Inf dB", false, kGreen},
    };
    for (const auto& c : cases) {
        effect.peak = 0.25;
        paint();
        effect.peak = c.peak;
        paint();
        for (const PeakDisplay* p : {&boxed(), &plain()}) {
            EXPECT_STREQ(p->shown().text, c.text) << c.peak;
            EXPECT_EQ(p->shown().over, c.over) << c.peak;
        }
        EXPECT_EQ(pixel(10, 10), kGrey) << c.peak;  // the frame, two pixels wide
        EXPECT_EQ(pixel(11, 11), kGrey) << c.peak;
        EXPECT_EQ(pixel(12, 12), c.inside) << c.peak;
        EXPECT_EQ(pixel(127, 27), c.inside) << c.peak;
        EXPECT_EQ(pixel(128, 28), kGrey) << c.peak;
    }
}

TEST_F(PeakTest, AClickClearsTheHeldPeakWithoutTakingTheMouse) {
    effect.peak = 0.5;
    paint();
    for (int y : {20, 50}) {
        effect.peak = 0.5;
        paint();
        press(30, y);
        EXPECT_EQ(effect.peak, 0.0);
        EXPECT_EQ(window->capturedIndex(), -1);
        release(30, y);
        paint();
        EXPECT_STREQ(boxed().shown().text, "Peak: -Inf dB");
        EXPECT_STREQ(plain().shown().text, "Peak: -Inf dB");
    }
}

TEST_F(PeakTest, RedrawsOnlyForChangesBeyondAThousandth) {
    effect.peak = 0.5;
    paint();
    scribble(control(0));
    scribble(control(1));
    effect.peak = 0.5009;
    paint();
    EXPECT_TRUE(scribbled(control(0)));
    EXPECT_TRUE(scribbled(control(1)));
    effect.peak = 0.5011;
    paint();
    EXPECT_FALSE(scribbled(control(0)));
    EXPECT_FALSE(scribbled(control(1)));
}

TEST_F(MeterTest, FeatureTextShowsAtMostSixtyThreeCharactersAndRedrawsOnChange) {
    effect.status = "Hello";
    open("AddControl 1 10 10 200 20 ZFeatureText Status font\r\n");
    const auto& text = *as<ZFeatureText>(0);
    EXPECT_STREQ(text.lastText(), "Hello");
    scribble(text);
    char buffer[] = "Hello";
    effect.status = buffer;  // the same text at another place
    paint();
    EXPECT_TRUE(scribbled(text));
    buffer[0] = 'J';
    paint();
    EXPECT_FALSE(scribbled(text));
    EXPECT_STREQ(text.lastText(), "Jello");
    const std::string longText(70, 'a');
    effect.status = longText.c_str();
    paint();
    EXPECT_EQ(std::string(text.lastText()), std::string(63, 'a'));
    effect.status = nullptr;
    paint();
    EXPECT_STREQ(text.lastText(), "");
}

}  // namespace
}  // namespace sprinz::feature_test
