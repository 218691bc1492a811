// Platform text on the canvas's device context, with the logical font of a
// skin's platform fonts: where single-line text lands in its box, how it is
// measured and that the drawing rectangle confines it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ink.h"
#include "platform/drawing.h"
#include "ui/canvas/canvas.h"

namespace {

using canvas_test::Ink;
using canvas_test::inkOf;
using platform::TextRect;
namespace fmt = platform::text_format;

platform::LogicalFont skinFont(int size) {
    platform::LogicalFont font;
    font.height = size;
    font.weight = platform::kFontWeightNormal;
    font.charSet = platform::kOemCharSet;
    font.pitchAndFamily = platform::kFamilySwiss;
    return font;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(canvas.hasPixels()); }
    void TearDown() override { useFont(0); }

    void useFont(int size) {
        if (font != nullptr) {
            platform::selectFont(canvas.context(), previous);
            platform::deleteFont(font);
            font = nullptr;
        }
        if (size == 0) return;
        font = platform::createFont(skinFont(size));
        ASSERT_NE(font, nullptr);
        previous = platform::selectFont(canvas.context(), font);
        platform::setTransparentBackground(canvas.context());
        platform::setTextColour(canvas.context(), 255, 255, 255);
    }

    int widthOf(const char* text, unsigned extra = 0) {
        TextRect r{0, 0, 0, 0};
        platform::drawText(canvas.context(), text, &r, fmt::kCalcRect | fmt::kSkinLeft | extra);
        return std::abs(r.right - r.left);
    }

    Ink draw(const char* text, TextRect box, unsigned format) {
        canvas.clearClip();
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), sprinz::Colour{0, 0, 0, 255});
        platform::drawText(canvas.context(), text, &box, format);
        return inkOf(canvas);
    }

    sprinz::Canvas canvas{nullptr, 200, 60};
    platform::FontHandle font = nullptr;
    platform::FontHandle previous = nullptr;
};

struct Placement {
    int size;
    const char* text;
    TextRect box;
};

const Placement kPlacements[] = {
    {12, "ORVA Sprinz", {20, 10, 180, 50}},
    {14, "ORVA Sprinz", {20, 11, 180, 50}},
    {12, "Mix 100 %", {0, 0, 200, 60}},
    {14, "Hi", {50, 5, 91, 26}},
    {12, "ORVA Sprinz", {30, 20, 70, 35}},  // wider than its box
};

std::string describe(const Placement& p) { return std::to_string(p.size) + " '" + p.text + "'"; }

// The cell is centred in the box, so the ink lies in the cell's rows.
void expectInCentredCell(const Ink& ink, const Placement& p) {
    const int cellTop = (p.box.top + p.box.bottom - p.size) / 2;
    EXPECT_GE(ink.top, cellTop) << describe(p);
    EXPECT_LE(ink.bottom, cellTop + p.size) << describe(p);
    const double middle = (ink.top + ink.bottom) / 2.0;
    EXPECT_NEAR(middle, (p.box.top + p.box.bottom) / 2.0, 2.5) << describe(p);
}

TEST_F(TextTest, CentredTextLandsCentred) {
    for (const Placement& p : kPlacements) {
        useFont(p.size);
        const int width = widthOf(p.text);
        const Ink ink = draw(p.text, p.box, fmt::kSkinCentre);
        ASSERT_GT(ink.count, 0) << describe(p);
        const int start = (p.box.left + p.box.right - width) / 2;
        EXPECT_GE(ink.left, start - 1) << describe(p);
        EXPECT_LE(ink.right, start + width + 1) << describe(p);
        EXPECT_NEAR((ink.left + ink.right) / 2.0, (p.box.left + p.box.right) / 2.0, 2.0) << describe(p);
        expectInCentredCell(ink, p);
    }
}

// Glyphs keep a side bearing of a pixel or two from their advance.
constexpr int kBearing = 3;

TEST_F(TextTest, LeftAndRightTextKeepToTheirEdge) {
    for (const Placement& p : kPlacements) {
        useFont(p.size);
        const int width = widthOf(p.text);
        const Ink left = draw(p.text, p.box, fmt::kSkinLeft);
        EXPECT_GE(left.left, p.box.left) << describe(p);
        EXPECT_LE(left.left, p.box.left + kBearing) << describe(p);
        EXPECT_LE(left.right, p.box.left + width + 1) << describe(p);
        expectInCentredCell(left, p);

        const Ink right = draw(p.text, p.box, fmt::kSkinRight);
        EXPECT_LE(right.right, p.box.right) << describe(p);
        EXPECT_GE(right.right, p.box.right - kBearing) << describe(p);
        EXPECT_GE(right.left, p.box.right - width - 1) << describe(p);
        expectInCentredCell(right, p);
    }
}

TEST_F(TextTest, DrawingRectangleConfinesText) {
    useFont(12);
    const TextRect box{20, 20, 180, 40};
    canvas.fillRect(0, 0, 200, 60, sprinz::Colour{0, 0, 0, 255});
    canvas.setClip(30, 0, 20, 60);
    TextRect drawn = box;
    platform::drawText(canvas.context(), "ORVA Sprinz", &drawn, fmt::kSkinLeft);
    const Ink clipped = inkOf(canvas);
    EXPECT_GT(clipped.count, 0);
    EXPECT_GE(clipped.left, 30);
    EXPECT_LE(clipped.right, 50);

    const Ink whole = draw("ORVA Sprinz", box, fmt::kSkinLeft);  // after clearClip
    EXPECT_LT(whole.left, 30);
    EXPECT_GT(whole.right, 50);
}

TEST_F(TextTest, MeasuresTheFooterText) {
    useFont(12);
    const int footer = widthOf("ORVA Sprinz");
    EXPECT_GT(footer, 40);
    EXPECT_LE(footer, 200);
    // Measuring starts from the rectangle it is given and changes only its size.
    TextRect r{7, 5, 7, 5};
    EXPECT_GT(platform::drawText(canvas.context(), "ORVA Sprinz", &r, fmt::kCalcRect | fmt::kSkinLeft), 0);
    EXPECT_EQ(r.left, 7);
    EXPECT_EQ(r.right - r.left, footer);

    EXPECT_EQ(widthOf(""), 0);
    EXPECT_EQ(widthOf("A&B"), widthOf("AB"));  // an '&' marks a mnemonic and takes no room
    EXPECT_EQ(widthOf("R&&B"), widthOf("R&B", fmt::kNoPrefix));  // "&&" shows one '&'
    EXPECT_GT(widthOf("R&&B"), widthOf("RB"));

    useFont(14);
    EXPECT_GT(widthOf("ORVA Sprinz"), footer);
}

TEST_F(TextTest, TextIsTheTextColourOverAnUntouchedBackground) {
    useFont(14);
    const std::uint32_t background = 0x204060;
    canvas.fillRect(0, 0, 200, 60, sprinz::Colour{0x20, 0x40, 0x60, 255});
    platform::setTextColour(canvas.context(), 250, 200, 10);
    TextRect box{10, 10, 190, 50};
    platform::drawText(canvas.context(), "Hi Qual", &box, fmt::kSkinCentre);
    const Ink ink = inkOf(canvas, background);
    ASSERT_GT(ink.count, 20);
    // Every pixel lies between the background and the text colour; the
    // strongest reaches the colour.
    int strongest = 0;
    for (int i = 0; i < 200 * 60; ++i) {
        const std::uint32_t p = canvas.pixels()[i];
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ASSERT_EQ(p >> 24, 0u);
        ASSERT_TRUE(r >= 0x20 && r <= 250 && g >= 0x40 && g <= 200 && b <= 0x60 && b >= 10) << std::hex << p;
        if (r > strongest) strongest = r;
    }
    EXPECT_GE(strongest, 240);
}

}  // namespace
