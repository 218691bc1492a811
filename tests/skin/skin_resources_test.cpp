// Image, colour and font resources and the kinds that make them.
#include <gtest/gtest.h>

#include <string>

#include "memory_source.h"
#include "platform/platform.h"
#include "skin/bitmap_font.h"
#include "skin/colour_resource.h"
#include "skin/font_resource.h"
#include "skin/gdi_font.h"
#include "skin/image_resource.h"
#include "skin/skin.h"
#include "skin/skin_interpreter.h"
#include "ui/canvas/canvas.h"

namespace {

using sprinz_test::MemorySource;

// A picture whose every pixel tells where it came from: opaque, red = x,
// green = y.
std::unique_ptr<sprinz::Image> coordinates(int w, int h) {
    auto image = sprinz::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->row(y)[x] = 0xFF000000u | (x << 16) | (y << 8);
    return image;
}

class SkinResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setModuleHandle(platform::savedInstanceHandle()); }
    sprinz::Canvas canvas{nullptr, 120, 60};
    std::uint32_t at(int x, int y) const { return canvas.pixels()[y * canvas.width() + x]; }
};

TEST_F(SkinResourcesTest, FramesAreReadRowByRow) {
    ASSERT_TRUE(canvas.hasPixels());
    sprinz::ZImageResource bar(coordinates(101, 42), 100, 21, 2);
    EXPECT_EQ(bar.columns(), 1);
    EXPECT_EQ(bar.rows(), 2);
    bar.drawFrame(canvas, 1);
    EXPECT_EQ(at(0, 0), (0u << 16) | (21u << 8));     // frame 1 is the lower half
    EXPECT_EQ(at(99, 20), (99u << 16) | (41u << 8));
    EXPECT_EQ(at(100, 0), 0u);                        // the extra column never shows

    sprinz::ZImageResource grid(coordinates(40, 20), 20, 10, 4);
    canvas.setClip(50, 30, 20, 10);
    grid.drawFrame(canvas, 3);
    canvas.clearClip();
    EXPECT_EQ(at(50, 30), (20u << 16) | (10u << 8));
}

TEST_F(SkinResourcesTest, InconsistentFramesDrawNothing) {
    const struct {
        int frameWidth, frameHeight, count, n;
    } cases[] = {{100, 21, 3, 0}, {0, 21, 2, 0}, {100, 0, 2, 0}, {100, 21, 2, 2}, {100, 21, 2, -1}};
    for (const auto& c : cases) {
        sprinz::ZImageResource r(coordinates(101, 42), c.frameWidth, c.frameHeight, c.count);
        r.drawFrame(canvas, c.n);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) ASSERT_EQ(at(x, y), 0u) << c.frameWidth << " " << c.n;
    }
}

std::unique_ptr<sprinz::Skin> interpret(const std::string& script) {
    MemorySource source(script);
    sprinz::SkinFactory factory(nullptr);
    return sprinz::interpretSkin(&source, factory);
}

TEST_F(SkinResourcesTest, KindsAndTheirChecks) {
    const struct {
        const char* line;
        bool made;
    } cases[] = {
        {"AddResource c RGBColour 256 0 -1", true},
        {"AddResource c RGBColour 1 2", false},
        {"AddResource c rgbcolour 1 2 3", true},
        {"AddResource f DefFont 14 textcol", true},
        {"AddResource f DefFont 0 textcol", false},
        {"AddResource f DefFont 14 nocolour", false},
        {"AddResource f DefFont 14 pic", false},
        {"AddResource f DefFont 14", false},
        {"AddResource p PngResource PNG_FILE TINY 3 2 1", true},
        {"AddResource p PngResource PNG_FILE BROKEN 3 2 1", false},
        {"AddResource p PngResource PNG_FILE MISSING 3 2 1", false},
        {"AddResource p PngResource PNG_FILE TINY 3 2", false},
        {"AddResource s SkinFont missing.txt missing.png", false},
        {"AddResource x Unknown 1", false},
    };
    const std::string prefix =
        "Set Width 1\nAddResource textcol RGBColour 145 152 159\nAddResource pic PngResource PNG_FILE TINY 3 2 1\n";
    for (const auto& c : cases) {
        auto skin = interpret(prefix + c.line + "\n");
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->resources().size(), c.made ? 3u : 2u) << c.line;
    }
    auto skin = interpret(prefix + "AddResource c RGBColour 256 0 -1\nAddResource f DefFont 14 textcol\n");
    const auto* c = static_cast<sprinz::ZColourResource*>(skin->findResource("c"));
    EXPECT_EQ(c->colour().red, 0);
    EXPECT_EQ(c->colour().green, 0);
    EXPECT_EQ(c->colour().blue, 255);
    EXPECT_EQ(c->colour().alpha, 255);
    const auto* f = static_cast<sprinz::ZFontResource*>(skin->findResource("F"));
    EXPECT_STREQ(f->typeName(), "ZFontResource");
    EXPECT_EQ(f->font()->height(), 14);
    EXPECT_EQ(static_cast<sprinz::GdiFont*>(f->font())->colour().green, 152);
}

TEST_F(SkinResourcesTest, FontColourMustComeFirst) {
    auto skin = interpret("Set Width 1\nAddResource f DefFont 14 later\nAddResource later RGBColour 1 2 3\n");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->resources().size(), 0u);
}

std::unique_ptr<sprinz::BitmapFont> bitmapFont(const std::string& description, int stripWidth = 1000,
                                               int stripHeight = 12) {
    MemorySource source(description);
    return sprinz::BitmapFont::build(&source, coordinates(stripWidth, stripHeight));
}

TEST_F(SkinResourcesTest, BitmapFontDescriptions) {
    const struct {
        const char* description;
        bool valid;
        int widthOfA, widthOfB;
    } cases[] = {
        {"CharHeight 10\nCharWidth 65 9\nCharDefaultWidth 7\n", true, 9, 7},
        {"CharHeight 10\nCharDefaultWidth 7\nCharWidth 65 9\n", true, 9, 7},
        {"CharHeight 10\nCharDefaultWidth 7\nCharWidth 65 9\n# later\nCharWidth 65 5\n", true, 5, 7},
        {"chardefaultwidth 7\ncharheight 12\n", true, 7, 7},
        {"CharHeight 10\nCharDefaultWidth 7\nCharWidth 31 5\n", false, 0, 0},
        {"CharHeight 10\nCharDefaultWidth 7\nCharWidth 127 5\n", false, 0, 0},
        {"CharHeight 10\nCharDefaultWidth 0\n", false, 0, 0},
        {"CharHeight 13\nCharDefaultWidth 7\n", false, 0, 0},  // taller than the strip
        {"CharDefaultWidth 7\n", false, 0, 0},
        {"CharHeight 10\nCharDefaultWidth 7\nBogus 1\n", false, 0, 0},
        {"CharHeight 10 11\nCharDefaultWidth 7\n", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto font = bitmapFont(c.description);
        ASSERT_EQ(font != nullptr, c.valid) << c.description;
        if (!font) continue;
        EXPECT_EQ(font->width('A'), c.widthOfA) << c.description;
        EXPECT_EQ(font->width('B'), c.widthOfB) << c.description;
        EXPECT_EQ(font->offset(0), 0);
        EXPECT_EQ(font->offset(95), 94 * c.widthOfB + c.widthOfA);
    }
    std::string missingOne = "CharHeight 10\n";
    for (int code = 32; code <= 126; ++code)
        if (code != 90) missingOne += "CharWidth " + std::to_string(code) + " 6\n";
    EXPECT_EQ(bitmapFont(missingOne), nullptr);
    EXPECT_NE(bitmapFont(missingOne + "CharWidth 90 6\n"), nullptr);
}

TEST_F(SkinResourcesTest, BitmapFontMeasuresAndDrawsPrintableCharactersOnly) {
    auto font = bitmapFont("CharHeight 10\nCharDefaultWidth 5\nCharWidth 65 8\n", 1000, 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->textWidth(canvas, "AB"), 13);
    EXPECT_EQ(font->textWidth(canvas, "A\tB\xE9"), 13);
    // Centred text wider than its box starts left of it by half the excess.
    font->drawText(canvas, "A\tB", 20, 0, 3, 20, sprinz::kAlignCentre);
    const int x = 20 + (3 - 13) / 2;  // 15
    EXPECT_EQ(at(x, 5), (static_cast<std::uint32_t>(font->offset(65 - 32)) << 16) | (0u << 8));
    EXPECT_EQ(at(x + 8, 5), (static_cast<std::uint32_t>(font->offset(66 - 32)) << 16));  // no gap for the tab
    EXPECT_EQ(at(x + 13, 5), 0u);
    EXPECT_EQ(at(x, 4), 0u);  // (20 - 10) / 2 = 5 rows down
}

TEST_F(SkinResourcesTest, GlyphsPastTheStripAreNotReadFromOutsideIt) {
    auto font = bitmapFont("CharHeight 10\nCharDefaultWidth 20\n", 30, 10);  // the strip holds 1.5 glyphs
    ASSERT_TRUE(font);
    font->drawText(canvas, "~!\"", 0, 0, 100, 10, sprinz::kAlignLeft);  // glyphs far beyond the strip
    EXPECT_EQ(at(0, 0), 0u);                 // '~' starts far past the strip: nothing
    EXPECT_EQ(at(20, 0), 20u << 16);         // '!' is cut at the strip's edge
    EXPECT_EQ(at(29, 9), (29u << 16) | (9u << 8));
    EXPECT_EQ(at(30, 0), 0u);
    EXPECT_EQ(at(40, 0), 0u);                // '"' lies wholly past it
    EXPECT_EQ(at(59, 9), 0u);
}

}  // namespace
